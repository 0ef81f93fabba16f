#pragma once
/// HttpClient: one synchronous HTTP exchange at a time, for the request road and the image loader.
///
/// Contract of every implementation:
/// - http and https only; anything else fails without an exchange (`HttpOutcome::Failed`).
/// - https checks the server's certificate chain and host name; a refusal is `NoReply`.
/// - Proxy settings of the environment are ignored: connections go straight to the host.
/// - A reply body longer than `maxBodyBytes` is cut off and the exchange is `Failed`.
/// - `timeoutSeconds` bounds the whole exchange on the installed Clock, so a virtual clock drives it.
/// - `Shutdown()` (any thread) ends a running exchange at once and makes later ones fail, so that
///   quitting never waits out a time-out.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zb {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    /// Sent in this order; a name given twice sends both.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Absent: no body. Present but empty: an empty body.
    std::optional<std::string> body;
    double timeoutSeconds = 30;
};

enum class HttpOutcome {
    Reply,   ///< a reply was read in full: `status` and `body` are set
    NoReply, ///< no reply: refused, unreachable, timed out, certificate refused, cancelled
    Failed   ///< anything else: a URL that gives no request, a cut or oversized body
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    int status = 0;    ///< the reply's status; 0 when none was read
    std::string body;  ///< the reply body as received
    std::string error; ///< why the exchange failed; empty for a reply
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// Runs one exchange and blocks until it has ended. Thread-safe; exchanges run one at a time.
    virtual HttpResult Send(const HttpRequest& request) = 0;
    /// Ends the running exchange and refuses later ones (NoReply, "cancelled").
    virtual void Shutdown() = 0;
    virtual bool IsShutDown() const = 0;
};

struct HttpClientOptions {
    size_t maxBodyBytes = 16 << 20;
    /// Empty: the system's trusted roots. A PEM file: trust only these (tests of https).
    std::string caFile;
};

/// libcurl behind HttpClient; keeps its connections open between exchanges.
std::unique_ptr<HttpClient> MakeCurlHttpClient(HttpClientOptions options = {});

} // namespace zb
