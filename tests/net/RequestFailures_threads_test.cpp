// The two failures of the request road that no server reply can show: one in the routine's first
// step, and one while the body of an error reply is read. Each still sets the error and completes,
// with the callback called once.
#include <gtest/gtest.h>

#include <thread>

#include "NetFixture.h"
#include "net/AwsNetworkRequest.h"
#include "platform/net/Socket.h"

namespace zb {
namespace {

using test::NetTest;

struct Nothing {
    static constexpr const char* kTypeName = "Nothing";
    template <class V>
    static void Describe(V&)
    {}
};

/// A request whose configuration, the first step, throws.
class UnconfigurableRequest final : public NetworkRequest<Nothing> {
public:
    explicit UnconfigurableRequest(Callback onComplete)
        : NetworkRequest<Nothing>(RequestMethods::GET, "http://127.0.0.1:9/", {}, std::move(onComplete), {},
                                  std::make_shared<RetryPolicy>(0, 5, 0.5f), false)
    {}
    void Configure() override { throw std::runtime_error("no configuration for this request"); }
};

TEST_F(NetTest, AFailureInTheFirstStepSetsTheErrorAndCompletes)
{
    StartServer();
    int calls = 0;
    auto request = std::make_shared<UnconfigurableRequest>([&](NetworkResponse<Nothing>&) { ++calls; });
    HttpWebRequestProcessor processor(client);
    auto handle = processor.ExecuteRequest(request);
    Wait(handle);
    EXPECT_EQ(calls, 1);
    auto response = request->Response;
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->message, "no configuration for this request");
    EXPECT_EQ(response->status, 0);
    EXPECT_TRUE(client->SentSoFar().empty());
}

TEST_F(NetTest, AnErrorReplyCutShortInItsBodySetsTheErrorAndCompletes)
{
    StartServer();
    // A server that answers 500 with a body announced longer than it is, then closes.
    auto listener = net::Socket::Create(net::Socket::Kind::Tcp);
    listener->Bind({net::IPv4Address::Loopback(), 0});
    listener->Listen(4);
    const int port = listener->LocalEndPoint()->port;
    std::thread server([listener] {
        try {
            auto connection = listener->Accept();
            std::vector<uint8_t> buffer(4096);
            std::string request;
            while (request.find("\r\n\r\n") == std::string::npos) {
                const size_t n = connection->Receive(buffer);
                if (n == 0)
                    return;
                request.append(buffer.begin(), buffer.begin() + long(n));
            }
            const std::string reply = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 100\r\n\r\nshort";
            connection->Send(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(reply.data()), reply.size()));
            connection->Shutdown();
        } catch (const net::SocketError&) {
        }
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/zipquell/";
    NetworkMgr::Inst()->_configuration._prodBaseUrl = base;
    int calls = 0;
    auto handle = AwsNetworkRequest<Nothing>::Get(
        "cut", [&](NetworkResponse<Nothing>&) { ++calls; }, {}, std::make_shared<RetryPolicy>(2, 5, 0.5f));
    Wait(handle);
    server.join();
    EXPECT_EQ(calls, 1);
    auto response = handle.Result<std::shared_ptr<NetworkResponse<Nothing>>>();
    ASSERT_TRUE(response->error);
    EXPECT_EQ(response->error->message, "Could not access " + base + "cut?" + StandardQuery());
    EXPECT_EQ(response->status, 0);
    EXPECT_EQ(client->SentSoFar().size(), 1u); // not repeated
}

} // namespace
} // namespace zb
