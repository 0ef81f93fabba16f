#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "net/LoopbackServer.h"
#include "platform/http/HttpClient.h"

namespace zb {
namespace {

using test::LoopbackServer;

HttpRequest Get(std::string url, double timeoutSeconds = 30)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

/// A loopback port that nothing listens on: bound once, then closed.
int ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

HttpClientOptions Options(size_t maxBodyBytes, std::string caFile = {})
{
    HttpClientOptions options;
    options.maxBodyBytes = maxBodyBytes;
    options.caFile = std::move(caFile);
    return options;
}

TEST(CurlHttpClient, SendsMethodHeadersAndBody)
{
    LoopbackServer loopback;
    std::string seen;
    loopback.server().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        seen = req.method + " " + req.get_header_value("Content-Type") + " " + req.get_header_value("Authorization") +
               " " + req.body;
        res.set_content("{\"ok\":1}", "application/json");
    });
    loopback.Start();
    auto client = MakeCurlHttpClient();
    HttpRequest post = Get(loopback.Origin() + "/echo");
    post.method = "POST";
    post.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer "}};
    post.body = "{\"a\":1}";
    const HttpResult r = client->Send(post);
    EXPECT_EQ(r.outcome, HttpOutcome::Reply);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "{\"ok\":1}");
    EXPECT_EQ(seen, "POST application/json Bearer {\"a\":1}");
}

TEST(CurlHttpClient, ErrorStatusIsAReply)
{
    LoopbackServer loopback;
    loopback.server().Get("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    loopback.Start();
    const HttpResult r = MakeCurlHttpClient()->Send(Get(loopback.Origin() + "/fail"));
    EXPECT_EQ(r.outcome, HttpOutcome::Reply);
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body, "oops");
}

TEST(CurlHttpClient, FailureKinds)
{
    LoopbackServer loopback;
    loopback.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'x'), "text/plain");
    });
    loopback.Start();
    const int freePort = ClosedPort();
    auto client = MakeCurlHttpClient(Options(1024));
    struct Case {
        std::string url;
        HttpOutcome outcome;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(freePort) + "/refused", HttpOutcome::NoReply},
        {loopback.Origin() + "/big", HttpOutcome::Failed},
        {"ftp://127.0.0.1/file", HttpOutcome::Failed},
        {"file:///etc/hostname", HttpOutcome::Failed},
        {"not a url", HttpOutcome::Failed},
    };
    for (const Case& c : cases) {
        const HttpResult r = client->Send(Get(c.url));
        EXPECT_EQ(r.outcome, c.outcome) << c.url << ": " << r.error;
        EXPECT_FALSE(r.error.empty()) << c.url;
        EXPECT_TRUE(r.body.empty()) << c.url;
    }
}

TEST(CurlHttpClient, IgnoresProxyVariables)
{
    LoopbackServer loopback;
    loopback.server().Get(
        "/direct", [](const httplib::Request&, httplib::Response& res) { res.set_content("direct", "text/plain"); });
    loopback.Start();
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
    const HttpResult r = MakeCurlHttpClient()->Send(Get(loopback.Origin() + "/direct"));
    unsetenv("http_proxy");
    unsetenv("ALL_PROXY");
    EXPECT_EQ(r.body, "direct");
}

TEST(CurlHttpClient, ReusesTheConnection)
{
    LoopbackServer loopback;
    std::set<std::string> peers;
    std::mutex mutex;
    loopback.server().Get("/n", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        peers.insert(req.remote_addr + ":" + std::to_string(req.remote_port));
        res.set_content("n", "text/plain");
    });
    loopback.Start();
    auto client = MakeCurlHttpClient();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(client->Send(Get(loopback.Origin() + "/n")).status, 200);
    EXPECT_EQ(peers.size(), 1u); // one client port: one connection
}

TEST(CurlHttpClient, RefusesASelfSignedCertificateAndAcceptsItWhenTrusted)
{
    LoopbackServer loopback(LoopbackServer::Scheme::Https);
    loopback.server().Get(
        "/tls", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    loopback.Start();
    const HttpResult refused = MakeCurlHttpClient()->Send(Get(loopback.Origin() + "/tls"));
    EXPECT_EQ(refused.outcome, HttpOutcome::NoReply) << refused.error;
    EXPECT_EQ(refused.status, 0);
    const HttpResult trusted = MakeCurlHttpClient(Options(1 << 20, loopback.CertificateFile().string()))
                                   ->Send(Get(loopback.Origin() + "/tls"));
    EXPECT_EQ(trusted.outcome, HttpOutcome::Reply) << trusted.error;
    EXPECT_EQ(trusted.body, "secure");
    // The certificate names 127.0.0.1, not "localhost": the host name check refuses it there.
    const HttpResult wrongHost = MakeCurlHttpClient(Options(1 << 20, loopback.CertificateFile().string()))
                                     ->Send(Get("https://localhost:" + std::to_string(loopback.Port()) + "/tls"));
    EXPECT_NE(wrongHost.outcome, HttpOutcome::Reply);
}

TEST(CurlHttpClient, ShutdownEndsAStalledExchange)
{
    std::atomic<bool> release{false}; // outlives the server, whose handler may still be polling it
    LoopbackServer loopback;
    loopback.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        while (!release)
            std::this_thread::yield();
        res.set_content("late", "text/plain");
    });
    loopback.Start();
    auto client = MakeCurlHttpClient();
    std::atomic<bool> sent{false};
    HttpResult result;
    std::thread worker([&] {
        sent = true;
        result = client->Send(Get(loopback.Origin() + "/stall", 3600));
    });
    while (!sent)
        std::this_thread::yield();
    client->Shutdown();
    worker.join();
    release = true;
    EXPECT_EQ(result.outcome, HttpOutcome::NoReply);
    EXPECT_EQ(result.error, "cancelled");
    EXPECT_EQ(client->Send(Get(loopback.Origin() + "/stall")).error, "cancelled");
}

} // namespace
} // namespace zb
