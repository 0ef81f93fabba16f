#pragma once
/// AwsNetworkRequest<T>: a request to the game server, the form that every game call uses.
///
///   auto request = AwsNetworkRequest<PlayerModel>::Get("inventory/player");
///   co_yield request;
///   auto response = ResponseOf<PlayerModel>(request);
///   if (response->Success()) ... response->result ...
///
/// The URL is the production base URL + the endpoint key + the caller's query followed by "userId"
/// (the device id) and "gameId" (the schema); the headers are "Content-Type: application/json" and
/// "Authorization: Bearer " with an empty token. The handle carries the response from the start;
/// the callback runs on the main thread before the handle completes. Once issued, a request never
/// throws to its caller; a callback that throws ends the request's routine with that error.
#include <memory>
#include <stdexcept>

#include "datastore/DeviceID.h"
#include "framework/routines/CoroutineHandle.h"
#include "net/NetworkMgr.h"
#include "net/NetworkRequest.h"

namespace zb {

class AwsConfig;

template <class T>
class AwsNetworkRequest : public NetworkRequest<T> {
public:
    using Callback = typename NetworkRequest<T>::Callback;

    AwsNetworkRequest(std::string requestMethod, std::string urlKey, RequestBody postObject, Callback onComplete,
                      std::optional<QueryParameters> queryParameters, std::shared_ptr<const RetryPolicy> retryPolicy,
                      bool compressPayload)
        : NetworkRequest<T>(std::move(requestMethod), urlKey, std::move(postObject), std::move(onComplete),
                            std::move(queryParameters), std::move(retryPolicy), compressPayload),
          path(std::move(urlKey))
    {}

    std::string access_token; ///< nothing sets it: the bearer token is empty
    std::string path;
    std::shared_ptr<AwsConfig> config; ///< nothing sets or reads it

    static CoroutineHandle Get(std::string url, Callback onComplete = nullptr,
                               std::optional<QueryParameters> queryParameters = {},
                               std::shared_ptr<const RetryPolicy> retryPolicy = nullptr)
    {
        return Run(RequestMethods::GET, std::move(url), {}, std::move(onComplete), std::move(queryParameters),
                   std::move(retryPolicy), false);
    }
    static CoroutineHandle Post(std::string url, RequestBody postObject = {}, Callback onComplete = nullptr,
                                std::optional<QueryParameters> queryParameters = {},
                                std::shared_ptr<const RetryPolicy> retryPolicy = nullptr, bool compressPayload = false)
    {
        return Run(RequestMethods::POST, std::move(url), std::move(postObject), std::move(onComplete),
                   std::move(queryParameters), std::move(retryPolicy), compressPayload);
    }
    static CoroutineHandle Put(std::string url, RequestBody postObject = {}, Callback onComplete = nullptr,
                               std::optional<QueryParameters> queryParameters = {},
                               std::shared_ptr<const RetryPolicy> retryPolicy = nullptr, bool compressPayload = false)
    {
        return Run(RequestMethods::PUT, std::move(url), std::move(postObject), std::move(onComplete),
                   std::move(queryParameters), std::move(retryPolicy), compressPayload);
    }
    static CoroutineHandle Delete(std::string url, Callback onComplete = nullptr,
                                  std::optional<QueryParameters> queryParameters = {},
                                  std::shared_ptr<const RetryPolicy> retryPolicy = nullptr)
    {
        return Run(RequestMethods::DELETE, std::move(url), {}, std::move(onComplete), std::move(queryParameters),
                   std::move(retryPolicy), false);
    }

    void Configure() override
    {
        const NetworkConfig& settings = NetworkMgr::Inst()->_configuration;
        this->baseUrl = settings._prodBaseUrl;
        if (!this->queryParameters)
            this->queryParameters.emplace();
        this->queryParameters->Set("userId", DeviceID::Get());
        this->queryParameters->Set("gameId", settings._schema);
    }

    void PrepareEndpointUrl() override
    {
        if (!this->baseUrl || this->baseUrl->empty())
            throw std::runtime_error("Keyword not found in aws index: " + path);
        this->EndpointUrl = *this->baseUrl + path + this->BuildQueryString();
    }

    void PrepareHeaders() override
    {
        NetworkRequest<T>::PrepareHeaders();
        this->headers.emplace_back("Authorization", "Bearer " + access_token);
    }

    /// Logs a failure with the reply's body, then calls the callback without catching.
    void HandleResponse() override
    {
        if (!this->Response->Success())
            Log::Error("net", "{} ({})\n{}", this->Response->error->message, this->Response->error->inner,
                       this->Response->rawResponse);
        if (this->onComplete) {
            Callback callback = this->onComplete;
            callback(*this->Response);
        }
    }

private:
    static CoroutineHandle Run(const char* method, std::string url, RequestBody body, Callback onComplete,
                               std::optional<QueryParameters> query, std::shared_ptr<const RetryPolicy> policy,
                               bool compressPayload)
    {
        auto request =
            std::make_shared<AwsNetworkRequest<T>>(method, std::move(url), std::move(body), std::move(onComplete),
                                                   std::move(query), std::move(policy), compressPayload);
        return NetworkMgr::Inst()->ExecuteRequest(std::move(request));
    }
};

/// The response that a request's handle carries (never null for a handle of a request).
template <class T>
std::shared_ptr<NetworkResponse<T>> ResponseOf(const CoroutineHandle& handle)
{
    return handle.Result<std::shared_ptr<NetworkResponse<T>>>();
}

template <class T>
void NetworkRequest<T>::Get(std::string url, Callback onComplete, std::optional<QueryParameters> query,
                            std::shared_ptr<const RetryPolicy> policy)
{
    NetworkMgr::Inst()->ExecuteRequest(std::make_shared<NetworkRequest<T>>(RequestMethods::GET, std::move(url),
                                                                           RequestBody{}, std::move(onComplete),
                                                                           std::move(query), std::move(policy), false));
}

template <class T>
void NetworkRequest<T>::Post(std::string url, RequestBody body, Callback onComplete,
                             std::optional<QueryParameters> query, std::shared_ptr<const RetryPolicy> policy,
                             bool compressPayload)
{
    NetworkMgr::Inst()->ExecuteRequest(std::make_shared<NetworkRequest<T>>(
        RequestMethods::POST, std::move(url), std::move(body), std::move(onComplete), std::move(query),
        std::move(policy), compressPayload));
}

template <class T>
void NetworkRequest<T>::Put(std::string url, RequestBody body, Callback onComplete,
                            std::optional<QueryParameters> query, std::shared_ptr<const RetryPolicy> policy,
                            bool compressPayload)
{
    NetworkMgr::Inst()->ExecuteRequest(
        std::make_shared<NetworkRequest<T>>(RequestMethods::PUT, std::move(url), std::move(body), std::move(onComplete),
                                            std::move(query), std::move(policy), compressPayload));
}

template <class T>
void NetworkRequest<T>::Delete(std::string url, Callback onComplete, std::optional<QueryParameters> query,
                               std::shared_ptr<const RetryPolicy> policy)
{
    NetworkMgr::Inst()->ExecuteRequest(std::make_shared<NetworkRequest<T>>(RequestMethods::DELETE, std::move(url),
                                                                           RequestBody{}, std::move(onComplete),
                                                                           std::move(query), std::move(policy), false));
}

} // namespace zb
