#pragma once
/// The request processors of the network manager. HttpWebRequestProcessor runs each request as one
/// routine: configured on the calling thread, then on the IO worker prepared and attempted under its
/// retry policy (waits included, on the installed clock), then completed on the main thread. With the
/// one IO worker, requests go out one after another in the order they were issued.
///
/// An attempt ends in one of three ways:
///   a reply below 400      the body is decoded; done
///   an error reply (>=400) "Could not access " + URL + "  The response body follows:\n" + body; done
///   no reply              "Could not access " + URL; repeated while the policy allows
///   anything else         "Could not access " + URL, status 0; done
/// Whatever fails, the response carries the error and the completion callback runs once.
#include <memory>
#include <string>

#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "net/NetworkRequest.h"
#include "platform/http/HttpClient.h"

namespace zb {

class IRequestProcessor {
public:
    virtual ~IRequestProcessor() = default;
    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
    virtual void SetProxyToCurrentSystemProxy() = 0;
    virtual CoroutineHandle ExecuteRequest(std::shared_ptr<NetworkRequestBase> request) = 0;
};

class HttpWebRequestProcessor final : public IRequestProcessor {
public:
    explicit HttpWebRequestProcessor(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

    /// Certificate checks are on in every exchange of the client; nothing to install.
    void Initialize() override {}
    void Shutdown() override {}
    /// Never takes over a system proxy: connections always go straight to the server.
    void SetProxyToCurrentSystemProxy() override {}
    CoroutineHandle ExecuteRequest(std::shared_ptr<NetworkRequestBase> request) override;

    /// Nothing sets it; requests never go through a proxy.
    std::string proxyUrl;

    /// The clock time at which the IO worker's current retry wait ends, or NaN when it waits for
    /// none; lets whoever steps a virtual clock move it straight to the end of the wait.
    static double WaitingUntil();
    /// How many requests are between their start and the end of their completion on the main
    /// thread: the queued, the one in its exchange or in a retry wait, and those whose reply waits
    /// for the main thread. With WaitingUntil it tells whoever steps a virtual clock whether a reply
    /// is still due in real time.
    static int UnderWay();

private:
    static Routine ProcessRequest(std::shared_ptr<NetworkRequestBase> request, std::shared_ptr<HttpClient> client);
    static bool Prepare(NetworkRequestBase& request);
    static void Attempt(NetworkRequestBase& request, HttpClient& client);
    /// Blocks the worker until `seconds` have passed on the installed clock or the client shuts down.
    static void WaitOnClock(double seconds, const HttpClient& client);

    std::shared_ptr<HttpClient> _client;
};

} // namespace zb
