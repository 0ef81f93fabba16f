#include "net/NetworkRequest.h"

#include <stdexcept>

#include "net/NetworkMgr.h"

namespace zb {

NetworkRequestBase::NetworkRequestBase(std::string requestMethod, std::string url, RequestBody postObject,
                                       std::optional<QueryParameters> queryParameters,
                                       std::shared_ptr<const RetryPolicy> retryPolicy, bool compressPayload)
{
    if (!NetworkMgr::IsRunning())
        throw std::logic_error("NetworkMgr must be running before issuing a NetworkRequest!");
    RequestMethod = std::move(requestMethod);
    baseUrl = std::move(url);
    this->postObject = std::move(postObject);
    this->queryParameters = std::move(queryParameters);
    this->retryPolicy = retryPolicy ? std::move(retryPolicy) : NetworkMgr::DefaultRetryPolicy();
    CompressPayload = compressPayload;
}

std::string NetworkRequestBase::BuildQueryString() const
{
    return queryParameters ? queryParameters->ToQueryString() : std::string();
}

void NetworkRequestBase::Fail()
{
    ++failures;
    Succeeded = false;
}

void NetworkRequestBase::Succeed()
{
    failures = 0;
    Succeeded = true;
}

void NetworkRequestBase::PrepareEndpointUrl()
{
    EndpointUrl = baseUrl.value_or("") + BuildQueryString();
}

void NetworkRequestBase::PrepareHeaders()
{
    headers = {{"Content-Type", "application/json"}};
}

void NetworkRequestBase::SerializePostBody()
{
    if (postObject.IsAbsent())
        PostBody.reset();
    else
        PostBody = postObject.Serialize(); // a value that cannot be written fails the preparation
}

} // namespace zb
