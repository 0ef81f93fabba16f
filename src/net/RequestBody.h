#pragma once
/// RequestBody: what a request's body is made from, taken by value because the IO worker writes it
/// later. Absent: no body is sent. A text is sent as it is, without quotes. A plain JSON map or list
/// is printed by the JSON printer; any other value (records, lists of records, lists of text) is
/// written by the object mapper. A value that cannot be written (NaN, text that is not UTF-8) makes
/// Serialize throw JsonError, which fails the request before any attempt.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/json/JsonMapper.h"

namespace zb {

class RequestBody {
public:
    RequestBody() = default;
    RequestBody(std::nullptr_t) {}
    RequestBody(std::string text) : _write([text = std::move(text)] { return text; }) {}
    RequestBody(const char* text) : RequestBody(std::string(text)) {}

    /// A body written as JSON from a copy of `value`.
    template <class T>
        requires(!std::is_convertible_v<T, std::string>)
    static RequestBody Json(T value)
    {
        RequestBody body;
        body._write = [shared = std::make_shared<const T>(std::move(value))] { return WriteJson(*shared); };
        return body;
    }

    bool IsAbsent() const { return !_write; }
    std::string Serialize() const { return _write(); }

private:
    std::function<std::string()> _write;
};

} // namespace zb
