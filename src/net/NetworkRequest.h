#pragma once
/// NetworkRequest<T>: one HTTP call, built on the calling thread, prepared and attempted on the IO
/// worker, completed on the main thread. The request processor calls its steps in this order:
///
///   RequestConfiguration, Configure                  calling thread, when the request starts
///   PrepareEndpointUrl, SerializePostBody, PrepareHeaders      IO worker, once
///   per attempt: EndpointUrl, Headers, Timeout, RequestMethod, PostBody; then Succeed or Fail
///   between attempts: Succeeded, CanRetry, RetryDelay
///   HandleResponse                                    main thread, last
///
/// The phases follow one another, so the request needs no lock. `failures` counts attempts that got
/// no reply since the last Succeed. AwsNetworkRequest<T> (AwsNetworkRequest.h) is the game-server
/// form that every game call uses.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/NetworkResponse.h"
#include "net/QueryParameters.h"
#include "net/RequestBody.h"
#include "net/RetryPolicy.h"
#include "platform/Log.h"

namespace zb {

/// The constants of the request methods.
struct RequestMethods {
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
    static constexpr const char* PUT = "PUT";
    static constexpr const char* DELETE = "DELETE";
};

using Headers = std::vector<std::pair<std::string, std::string>>;

/// What the processor sees of a request, whatever its result type.
class NetworkRequestBase {
public:
    NetworkRequestBase(std::string requestMethod, std::string url, RequestBody postObject,
                       std::optional<QueryParameters> queryParameters, std::shared_ptr<const RetryPolicy> retryPolicy,
                       bool compressPayload);
    virtual ~NetworkRequestBase() = default;

    std::optional<std::string> baseUrl;
    RequestBody postObject;
    std::optional<QueryParameters> queryParameters;
    std::shared_ptr<const RetryPolicy> retryPolicy;
    std::string EndpointUrl;
    std::string RequestMethod;
    std::optional<std::string> PostBody;
    bool CompressPayload = false; ///< kept; bodies are always sent uncompressed
    bool Succeeded = false;
    Headers headers;
    bool IsDone = false;
    int32_t failures = 0;

    bool CanRetry() const { return retryPolicy->CanRetry(failures); }
    int32_t Timeout() const { return retryPolicy->GetTimeout(failures); }
    int32_t RetryDelay() const { return retryPolicy->GetRetryDelay(failures); }

    virtual std::string BuildQueryString() const;
    virtual void Fail();
    virtual void Succeed();
    /// Whether the request waits for the remote configuration before it starts; none does.
    virtual bool RequestConfiguration() { return false; }
    virtual void Configure() {}
    virtual void PrepareEndpointUrl();
    virtual void PrepareHeaders();
    virtual void SerializePostBody();
    /// Main thread, last step: logging and the completion callback.
    virtual void HandleResponse() = 0;

    virtual NetworkResponseBase& ResponseBase() = 0;
    /// The response as the routine's return value: a std::shared_ptr<NetworkResponse<T>>.
    virtual std::any ResponseAny() const = 0;
};

template <class T>
class NetworkRequest : public NetworkRequestBase {
public:
    using Callback = std::function<void(NetworkResponse<T>&)>;

    /// Throws std::logic_error when no network manager runs.
    NetworkRequest(std::string requestMethod, std::string url, RequestBody postObject, Callback onComplete,
                   std::optional<QueryParameters> queryParameters, std::shared_ptr<const RetryPolicy> retryPolicy,
                   bool compressPayload)
        : NetworkRequestBase(std::move(requestMethod), std::move(url), std::move(postObject),
                             std::move(queryParameters), std::move(retryPolicy), compressPayload),
          onComplete(std::move(onComplete))
    {}

    Callback onComplete;
    std::shared_ptr<NetworkResponse<T>> Response = std::make_shared<NetworkResponse<T>>();

    /// Base form: logs a failure, calls the callback (its error is logged and goes no further),
    /// then marks the request done.
    void HandleResponse() override
    {
        LogFailure();
        if (onComplete) {
            try {
                Callback callback = onComplete;
                callback(*Response);
            } catch (...) {
                Log::CurrentException("net", "a request's completion callback");
            }
        }
        IsDone = true;
    }

    NetworkResponseBase& ResponseBase() override { return *Response; }
    std::any ResponseAny() const override { return Response; }

    // The plain forms: a complete URL without query, no handle; the result reaches only onComplete.
    static void Get(std::string url, Callback onComplete, std::optional<QueryParameters> query = {},
                    std::shared_ptr<const RetryPolicy> policy = nullptr);
    static void Post(std::string url, RequestBody body, Callback onComplete, std::optional<QueryParameters> query = {},
                     std::shared_ptr<const RetryPolicy> policy = nullptr, bool compressPayload = false);
    static void Put(std::string url, RequestBody body, Callback onComplete, std::optional<QueryParameters> query = {},
                    std::shared_ptr<const RetryPolicy> policy = nullptr, bool compressPayload = false);
    static void Delete(std::string url, Callback onComplete, std::optional<QueryParameters> query = {},
                       std::shared_ptr<const RetryPolicy> policy = nullptr);

protected:
    void LogFailure() const
    {
        if (!Response->Success())
            Log::Error("net", "{} ({})", Response->error->message, Response->error->inner);
    }
};

} // namespace zb
