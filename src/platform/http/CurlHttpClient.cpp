/*
 * Runs each exchange on one libcurl easy handle driven through a multi handle, which keeps the
 * waiting loop in this code, where it can watch the clock and the shutdown flag. Send() holds a
 * mutex while Configure() sets up the handle, Perform() drives it and Finish() turns the result
 * code into an HttpResult. Shutdown() does not take that mutex, so it can end an exchange that
 * another thread is running. libcurl holds pointers to the request body, the sink and the header
 * list, so these must live until Perform() has returned.
 */
#include <atomic>
#include <mutex>
#include <stdexcept>

#include <curl/curl.h>

#include "platform/Clock.h"
#include "platform/http/HttpClient.h"

namespace zb {
namespace {

/// curl_global_init is not thread-safe; the first client does it once for the process.
void InitCurlOnce()
{
    static std::once_flag once;
    // If the initialisation throws, call_once leaves the flag unset and the next client tries
    // again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl did not initialise");
    });
}

struct BodySink {
    std::string* body;
    size_t limit;
    // Tells Finish() that the limit stopped the transfer; libcurl's code alone only says that a
    // write failed.
    bool overflow = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    // With a limit of 10 and 8 bytes held, 2 more fit but 3 more stop the transfer. Checking
    // before the append keeps the body within the limit.
    if (sink->body->size() + bytes > sink->limit) {
        sink->overflow = true;
        return 0; // makes libcurl stop with CURLE_WRITE_ERROR
    }
    sink->body->append(data, bytes);
    return bytes;
}

// Picks the codes that can mean that no reply came. Finish() also looks at the status, since a
// time-out or receive error can strike in the middle of a body too.
bool IsNoReply(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_ABORTED_BY_CALLBACK:
        return true;
    default:
        return false;
    }
}

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpClientOptions options) : _options(std::move(options))
    {
        InitCurlOnce();
        _multi = curl_multi_init();
        _easy = curl_easy_init();
        if (!_multi || !_easy)
            throw std::runtime_error("libcurl could not make a handle");
    }

    ~CurlHttpClient() override
    {
        curl_easy_cleanup(_easy);
        curl_multi_cleanup(_multi);
    }

    HttpResult Send(const HttpRequest& request) override
    {
        std::lock_guard lock(_sendMutex);
        // Tested under the lock, so a caller that queued behind a cancelled exchange does not
        // start its own.
        if (_shutDown)
            return {HttpOutcome::NoReply, 0, {}, "cancelled"};
        HttpResult result;
        BodySink sink{&result.body, _options.maxBodyBytes};
        curl_slist* headers = Configure(request, sink);
        const CURLcode code = Perform(request.timeoutSeconds);
        // libcurl does not copy the list, so it is freed only after the transfer; the reset in the
        // next Configure() drops the handle's old pointer to it.
        curl_slist_free_all(headers);
        return Finish(code, sink, std::move(result));
    }

    void Shutdown() override
    {
        // Set before the wake-up, so that the woken loop finds the flag.
        _shutDown = true;
        curl_multi_wakeup(_multi);
    }

    bool IsShutDown() const override { return _shutDown; }

private:
    curl_slist* Configure(const HttpRequest& request, BodySink& sink)
    {
        curl_easy_reset(_easy); // keeps the connection cache of the multi handle
        curl_easy_setopt(_easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(_easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(_easy, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(_easy, CURLOPT_PROXY, ""); // no proxy, whatever the environment says
        curl_easy_setopt(_easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!_options.caFile.empty())
            curl_easy_setopt(_easy, CURLOPT_CAINFO, _options.caFile.c_str());
        // Keeps libcurl from using signals for its time-outs, which does not go well with several
        // threads.
        curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(_easy, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(_easy, CURLOPT_WRITEDATA, &sink);
        // A POST or PUT without a body still says so ("Content-Length: 0"); without it a server
        // waits for a body that never comes.
        static const std::string noBody;
        const bool sendsBody = request.body || request.method == "POST" || request.method == "PUT";
        if (sendsBody) {
            const std::string& body = request.body ? *request.body : noBody;
            // An explicit size lets the body contain zero bytes. The bytes themselves are not
            // copied, which is why noBody is static.
            curl_easy_setopt(_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
            curl_easy_setopt(_easy, CURLOPT_POSTFIELDS, body.data());
        }
        // The handle already sends POST with a body and GET without. Other cases replace the
        // method name: a PUT, or a GET that carries a body, is a POST under another name.
        if (request.method != (sendsBody ? "POST" : "GET"))
            curl_easy_setopt(_easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // An empty Expect header stops libcurl from announcing a larger body and waiting for "100
        // Continue" before sending it.
        curl_slist* headers = curl_slist_append(nullptr, "Expect:");
        for (const auto& [name, value] : request.headers)
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
        curl_easy_setopt(_easy, CURLOPT_HTTPHEADER, headers);
        return headers;
    }

    /// Drives the exchange, checking the deadline on the installed clock and the shutdown flag.
    CURLcode Perform(double timeoutSeconds)
    {
        const double deadline = Clock::Current().SteadySeconds() + timeoutSeconds;
        curl_multi_add_handle(_multi, _easy);
        CURLcode code = CURLE_OK;
        for (bool done = false; !done;) {
            int running = 0;
            if (curl_multi_perform(_multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            // Finished transfers are collected before the flag and the deadline are tested, so a
            // reply completed in this round is kept even if time is up.
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    code = message->data.result;
                    done = true;
                }
            }
            if (done)
                break;
            if (_shutDown) {
                code = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            if (Clock::Current().SteadySeconds() >= deadline) {
                code = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            // Waits 10 ms at most, because the installed clock can pass the deadline without any
            // socket activity.
            curl_multi_poll(_multi, nullptr, 0, 10, nullptr);
        }
        // Reached after a break as well: removal abandons an unfinished transfer and frees the
        // handle for the next exchange.
        curl_multi_remove_handle(_multi, _easy);
        return code;
    }

    HttpResult Finish(CURLcode code, const BodySink& sink, HttpResult result)
    {
        long status = 0;
        // A time-out before any status gives NoReply with status 0; one in the middle of a 200
        // reply's body gives Failed with status 200.
        curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK) {
            result.outcome = HttpOutcome::Reply;
            result.status = int(status);
            return result;
        }
        result.body.clear();
        if (sink.overflow) {
            result.outcome = HttpOutcome::Failed;
            result.status = int(status);
            result.error = "the reply body is longer than " + std::to_string(sink.limit) + " bytes";
            return result;
        }
        if (code == CURLE_ABORTED_BY_CALLBACK) {
            result.outcome = HttpOutcome::NoReply;
            result.error = "cancelled";
            return result;
        }
        // A reply whose body was cut short (status read, body not) is a failure while reading.
        result.outcome = IsNoReply(code) && status == 0 ? HttpOutcome::NoReply : HttpOutcome::Failed;
        result.status = int(status);
        result.error = curl_easy_strerror(code);
        return result;
    }

    HttpClientOptions _options;
    CURLM* _multi = nullptr;
    CURL* _easy = nullptr;
    std::mutex _sendMutex;
    std::atomic<bool> _shutDown{false};
};

} // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(HttpClientOptions options)
{
    return std::make_unique<CurlHttpClient>(std::move(options));
}

} // namespace zb
