#pragma once
/// NetworkResponse<T>: what one game-server request brought back. It succeeded exactly when it has
/// no error. `status` is the reply's HTTP status, 0 when no reply was read or the body could not be
/// decoded. `result` is the decoded body (null when there is none); `rawResponse` the body as it
/// came, also that of an error reply.
///
/// Decoding by result type: std::string takes the body as it is; JsonObject and JsonArray are the
/// plain reader's (any other JSON, or text that is not JSON, is a decoding failure); any other T is
/// filled by the JSON object mapper.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/json/JsonMapper.h"

namespace zb {

/// A failure: the message that callers and the log see, and the cause below it.
struct RequestError {
    std::string message;
    std::string inner;
};

namespace net_detail {
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
} // namespace net_detail

/// The literal name of a result type, for messages: a record's kTypeName, "string", "JsonObject",
/// "JsonArray", or "List<" + name + ">".
template <class T>
std::string TypeNameOf()
{
    if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, JsonObject>)
        return "JsonObject";
    else if constexpr (std::is_same_v<T, JsonArray>)
        return "JsonArray";
    else if constexpr (net_detail::IsList<T>::value)
        return "List<" + TypeNameOf<typename T::value_type>() + ">";
    else
        return T::kTypeName;
}

/// The part of a response that does not depend on its result type.
struct NetworkResponseBase {
    int32_t status = 0;
    std::optional<RequestError> error;
    std::string rawResponse;

    virtual ~NetworkResponseBase() = default;
    bool Success() const { return !error; }
    /// Sets rawResponse and decodes the body; a failure sets error and status 0.
    virtual void DeserializeResponse(std::string responseBody) = 0;
};

template <class T>
struct NetworkResponse final : NetworkResponseBase {
    std::shared_ptr<T> result;

    void DeserializeResponse(std::string responseBody) override
    {
        rawResponse = std::move(responseBody);
        try {
            result = Decode(rawResponse);
        } catch (const JsonError& e) {
            status = 0;
            error = RequestError{"Could not deserialize to type: " + TypeNameOf<T>() + "\n response: " + rawResponse,
                                 e.what()};
        }
    }

private:
    static std::shared_ptr<T> Decode(const std::string& body)
    {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::make_shared<std::string>(body);
        } else if constexpr (std::is_same_v<T, JsonObject>) {
            return std::make_shared<JsonObject>(Json::Parse(body).AsObject());
        } else if constexpr (std::is_same_v<T, JsonArray>) {
            return std::make_shared<JsonArray>(Json::Parse(body).AsArray());
        } else {
            auto decoded = std::make_shared<T>();
            FromJson(Json::Parse(body), *decoded);
            return decoded;
        }
    }
};

} // namespace zb
