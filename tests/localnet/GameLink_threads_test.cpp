// The running game's link, spoken to by a peer made of bare sockets and bytes written by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "localnet/DebugNetwork.h"
#include "localnet/FrameBytes.h"
#include "support/GameDriver.h"

namespace zb {
namespace {

using SteadyClock = std::chrono::steady_clock;

class BarePeer {
public:
    BarePeer()
    {
        _udp = net::Socket::Create(net::Socket::Kind::Udp);
        _udp->Bind({net::IPv4Address::Loopback(), 0});
        _port = _udp->LocalEndPoint()->port;
        _udp->SetReceiveTimeout(std::chrono::milliseconds(20));
    }

    std::string Discovery(int step, const char* msg) const
    {
        return std::string(R"({"_machineName":"bare","_guid":"0f0e0d0c-0b0a-4908-8706-050403020100","_msg":")") + msg +
               R"(","_listenPort":)" + std::to_string(_port) + R"(,"_isEditor":false,"_step":)" + std::to_string(step) +
               "}";
    }
    void SendDiscovery(int step, const char* msg)
    {
        _udp->SendTo(test::FrameBytes("json", "obj", "broadcast", Discovery(step, msg)),
                     {net::IPv4Address::Loopback(), DebugNetwork::PORT});
    }
    /// One datagram, or nothing within a moment.
    std::string ReceiveDatagram()
    {
        std::vector<uint8_t> buffer(1500);
        net::IPEndPoint from;
        try {
            const size_t n = _udp->ReceiveFrom(buffer, from);
            return std::string(buffer.begin(), buffer.begin() + long(n));
        } catch (const net::SocketError&) {
            return {};
        }
    }
    void Connect()
    {
        _tcp = net::Socket::Create(net::Socket::Kind::Tcp);
        _tcp->Connect({net::IPv4Address::Loopback(), DebugNetwork::PORT}, std::chrono::milliseconds(5000));
        _tcp->SetReceiveTimeout(std::chrono::milliseconds(20));
        const uint8_t greeting = 0;
        _tcp->Send(std::span<const uint8_t>(&greeting, 1));
    }
    void SendRequest(int id, bool byteByByte)
    {
        // "ping" as JSON text is the bytes 34 112 105 110 103 34.
        const auto frame =
            test::FrameBytes("json", "obj", "dbn_request",
                             R"({"_buffer":[34,112,105,110,103,34],"_error":"","_id":)" + std::to_string(id) +
                                 R"(,"_topic":"echo","_isDone":false,"_serializerData":"json"})");
        if (!byteByByte) {
            _tcp->Send(frame);
            return;
        }
        for (uint8_t b : frame) {
            _tcp->Send(std::span<const uint8_t>(&b, 1));
            std::this_thread::yield();
        }
    }
    std::string ReceiveStream()
    {
        std::vector<uint8_t> buffer(1500);
        try {
            const size_t n = _tcp->Receive(buffer);
            _stream.append(buffer.begin(), buffer.begin() + long(n));
        } catch (const net::SocketError&) {
        }
        return _stream;
    }

private:
    std::shared_ptr<net::Socket> _udp, _tcp;
    int _port = 0;
    std::string _stream;
};

/// Steps the game until the condition holds or 20 seconds of real time pass.
bool PlayUntil(test::GameDriver& game, const std::function<bool()>& done)
{
    const auto deadline = SteadyClock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (SteadyClock::now() > deadline)
            return false;
        game.Step();
    }
    return true;
}

/// The game listens on the link's own port, as every run does: the suite GameLink runs one at a time.
TEST(GameLink, AnswersEchoFromABarePeerAlsoOneByteAtATime)
{
    test::GameDriver::Options options;
    options.localNetwork = LocalNetOptions{};
    test::GameDriver game(options);
    BarePeer peer;

    peer.SendDiscovery(0, "KWB ARE YOU THERE?");
    std::string answer;
    ASSERT_TRUE(PlayUntil(game, [&] {
        answer = peer.ReceiveDatagram();
        return answer.find("\"_step\":1") != std::string::npos;
    }));
    EXPECT_EQ(answer.substr(0, 4), "KWBN");
    EXPECT_NE(answer.find("KWB I AM HERE!"), std::string::npos);

    peer.SendDiscovery(2, "KWB I AM HERE!");
    auto service = DebugNetwork::Inst();
    ASSERT_TRUE(service);
    ASSERT_TRUE(PlayUntil(game, [&] { return service->PostOffice()->HasClients(); }));

    peer.Connect();
    ASSERT_TRUE(PlayUntil(game, [&] { return service->IsConnectedToAnyClient(); }));
    for (int id : {7, 8}) {
        peer.SendRequest(id, id == 8);
        const std::string idText = "\"_id\":" + std::to_string(id);
        std::string reply;
        ASSERT_TRUE(PlayUntil(game, [&] {
            reply = peer.ReceiveStream();
            return reply.find(idText) != std::string::npos &&
                   reply.find("_serializerData", reply.find(idText)) != std::string::npos;
        }));
        EXPECT_EQ(reply.substr(0, 4), "KWBN");
        EXPECT_NE(reply.find("dbn_reply"), std::string::npos);
        EXPECT_NE(reply.find(R"("_buffer":[34,112,105,110,103,34],"_error":"")"), std::string::npos) << reply;
    }
}

} // namespace
} // namespace zb
