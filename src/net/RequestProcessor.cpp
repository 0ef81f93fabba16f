/*
 * Runs each request as one routine that hops from the calling thread to the IO worker and back to
 * the main thread. Prepare and Attempt write their outcome into the request's response, and the
 * Succeeded flag with the failure count steers the retry loop between them. Errors are turned into
 * response data rather than thrown onward, so the routine reaches HandleResponse on failure as
 * well. Two atomics publish the worker's progress to other threads.
 */
#include "net/RequestProcessor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "framework/routines/CoroutineMgr.h"
#include "framework/routines/ThreadSwitch.h"
#include "net/NetConfigMgr.h"
#include "platform/Clock.h"

namespace zb {
namespace {

std::atomic<double> g_waitingUntil{std::numeric_limits<double>::quiet_NaN()};
std::atomic<int> g_underWay{0};

/// Counts a request under way from its switch to the IO worker until its reply has been handled on
/// the main thread, or until its routine ends unfinished (a quit stops it).
class UnderWayMark {
public:
    UnderWayMark() { ++g_underWay; }
    ~UnderWayMark() { --g_underWay; }
    UnderWayMark(const UnderWayMark&) = delete;
    UnderWayMark& operator=(const UnderWayMark&) = delete;
};

// Rethrows the exception being handled to read its text, so it may be called only from inside a
// catch block; elsewhere the bare throw would terminate the program.
std::string CurrentMessage()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

/// A failure before any attempt: no attempt is made and the callback still runs.
void FailBeforeSending(NetworkRequestBase& request, std::string message)
{
    NetworkResponseBase& response = request.ResponseBase();
    response.status = 0;
    response.error = RequestError{std::move(message), {}};
    // Succeed here means settled, not successful: the error stays set, so the response's Success()
    // is false.
    request.Succeed();
}

} // namespace

CoroutineHandle HttpWebRequestProcessor::ExecuteRequest(std::shared_ptr<NetworkRequestBase> request)
{
    // The routine gets its own share of the client, so it does not depend on this processor
    // staying alive.
    return CoroutineMgr::StartCoroutine(ProcessRequest(std::move(request), _client), 0);
}

Routine HttpWebRequestProcessor::ProcessRequest(std::shared_ptr<NetworkRequestBase> request,
                                                std::shared_ptr<HttpClient> client)
{
    // Hands out the shared response before it is filled; the caller sees the results in the same
    // object once the routine ends.
    CoroutineMgr::SetReturnValueAny(request->ResponseAny());
    bool configured = true;
    try {
        if (request->RequestConfiguration())
            while (NetConfigMgr::Inst().Status == NetConfigMgr::NetConfigStatus::UPDATING)
                co_yield 0.1f;
        request->Configure();
    } catch (...) {
        FailBeforeSending(*request, CurrentMessage());
        // A flag instead of an early return, so that a failed configuration still travels the
        // normal path to HandleResponse on the main thread.
        configured = false;
    }
    // Lives in the coroutine's frame, so the count drops both on a normal end and when the
    // suspended routine is destroyed.
    UnderWayMark underWay;
    co_yield SwitchToBackgroundThread(0, JobMgr::IO);

    if (configured && Prepare(*request)) {
        Attempt(*request, *client); // the first attempt is always made
        while (!request->Succeeded && request->CanRetry()) {
            const float wait = float(request->RetryDelay()) / 1000.0f;
            if (wait > 0)
                WaitOnClock(wait, *client);
            Attempt(*request, *client);
        }
    }

    co_yield SwitchToMainThread();
    request->HandleResponse();
}

bool HttpWebRequestProcessor::Prepare(NetworkRequestBase& request)
{
    try {
        request.PrepareEndpointUrl();
        request.SerializePostBody();
        request.PrepareHeaders();
        return true;
    } catch (...) {
        FailBeforeSending(request, CurrentMessage());
        return false;
    }
}

void HttpWebRequestProcessor::Attempt(NetworkRequestBase& request, HttpClient& client)
{
    HttpRequest http;
    http.url = request.EndpointUrl;
    http.headers = request.headers;
    http.timeoutSeconds = double(request.Timeout()) / 1000.0;
    http.method = request.RequestMethod;
    http.body = request.PostBody;
    HttpResult result = client.Send(http);

    NetworkResponseBase& response = request.ResponseBase();
    const std::string failure = "Could not access " + request.EndpointUrl;
    switch (result.outcome) {
    case HttpOutcome::Reply:
        // Set before decoding, because a decoding failure resets the status to 0 and that must be
        // the last word.
        response.status = result.status;
        if (result.status < 400) {
            response.error.reset();
            response.DeserializeResponse(std::move(result.body));
        } else {
            response.rawResponse = result.body;
            response.error = RequestError{failure + "  The response body follows:\n" + result.body,
                                          "HTTP status " + std::to_string(result.status)};
        }
        request.Succeed();
        break;
    // The one outcome that calls Fail and so leaves the request open to another attempt.
    case HttpOutcome::NoReply:
        response.error = RequestError{failure, result.error};
        request.Fail();
        break;
    case HttpOutcome::Failed:
        response.error = RequestError{failure, result.error};
        response.status = 0;
        request.Succeed();
        break;
    }
}

int HttpWebRequestProcessor::UnderWay()
{
    return g_underWay.load();
}

double HttpWebRequestProcessor::WaitingUntil()
{
    return g_waitingUntil.load();
}

void HttpWebRequestProcessor::WaitOnClock(double seconds, const HttpClient& client)
{
    const double until = Clock::Current().SteadySeconds() + seconds;
    g_waitingUntil = until;
    while (!client.IsShutDown()) {
        const double left = until - Clock::Current().SteadySeconds();
        if (left <= 0)
            break;
        // Sleeps at most one millisecond at a time, so a clock moved by hand or a shutdown is
        // noticed promptly.
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, 0.001)));
    }
    g_waitingUntil = std::numeric_limits<double>::quiet_NaN();
}

} // namespace zb
