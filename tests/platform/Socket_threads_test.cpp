/*
 * Tests the socket wrapper with real sockets on the loopback address: address parsing, waking
 * blocked calls, TCP streams, datagram limits, bind errors and the default network scope. Calls
 * that could block each other run on a second thread through std::async, and the futures bring
 * back their results. Expected failures go through ErrorOf, which turns a thrown SocketError into
 * a number to compare.
 */
#include "platform/net/Socket.h"

#include <gtest/gtest.h>

#include <future>

namespace zb::net {
namespace {

std::shared_ptr<Socket> Listener(int& port)
{
    auto s = Socket::Create(Socket::Kind::Tcp);
    s->Bind({IPv4Address::Loopback(), 0});
    s->Listen(4);
    // Port 0 lets the system pick a free port, so the number is known only after Bind and is
    // handed back for a client to connect to.
    port = s->LocalEndPoint()->port;
    return s;
}

/// The code of the SocketError that `f` throws, or 0.
template <class F>
int ErrorOf(F&& f)
{
    // Only SocketError becomes a number; any other exception passes through and fails the test.
    try {
        f();
    } catch (const SocketError& e) {
        return e.ErrorCode();
    }
    return 0;
}

TEST(Socket, AddressesParseStrictly)
{
    EXPECT_EQ(IPv4Address::Parse("192.168.50.3")->ToString(), "192.168.50.3");
    // Empty text, too few and too many parts, a part above 255, a letter, and an empty part in the
    // middle.
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.x", "1..2.3"})
        EXPECT_FALSE(IPv4Address::Parse(bad)) << bad;
    EXPECT_EQ((IPEndPoint{IPv4Address::Loopback(), 55558}).ToString(), "127.0.0.1:55558");
}

TEST(Socket, ShutdownWakesBlockedCallsOnOtherThreads)
{
    int port = 0;
    auto listener = Listener(port);
    auto accepting = std::async(std::launch::async, [&] { return ErrorOf([&] { listener->Accept(); }); });

    auto udp = Socket::Create(Socket::Kind::Udp);
    udp->Bind({IPv4Address::Loopback(), 0});
    auto receiving = std::async(std::launch::async, [&] {
        std::vector<uint8_t> buffer(16);
        IPEndPoint from;
        return ErrorOf([&] { udp->ReceiveFrom(buffer, from); });
    });
    // The other threads may not have reached their blocking calls yet. The result is the same
    // either way, because a call made after Shutdown is interrupted too, as the last check shows.
    listener->Shutdown();
    udp->Shutdown();
    EXPECT_EQ(accepting.get(), SocketError::Interrupted);
    EXPECT_EQ(receiving.get(), SocketError::Interrupted);
    EXPECT_EQ(ErrorOf([&] { listener->Accept(); }), SocketError::Interrupted);
}

TEST(Socket, StreamsCarryEveryByteAndAClosedPeerReadsAsZero)
{
    int port = 0;
    auto listener = Listener(port);
    auto client = Socket::Create(Socket::Kind::Tcp);
    client->Connect({IPv4Address::Loopback(), port}, std::chrono::milliseconds(2000));
    auto server = listener->Accept();
    EXPECT_TRUE(server->IsConnected());

    const std::vector<uint8_t> big(3 << 20, 0x5A); // more than the kernel buffers at once
    // Sending needs its own thread: Send would otherwise block on full buffers while nobody reads.
    auto sending = std::async(std::launch::async, [&] { client->Send(big); });
    size_t total = 0;
    std::vector<uint8_t> buffer(65536);
    // Receive returns whatever has arrived, up to 65536 bytes, so the pieces are added up until
    // all 3,145,728 bytes are in.
    while (total < big.size())
        total += server->Receive(buffer);
    // get() rethrows an exception from the sending thread, so a failed Send is not lost.
    sending.get();
    EXPECT_EQ(total, big.size());

    client->Shutdown();
    client.reset();
    EXPECT_EQ(server->Receive(buffer), 0u);
    // Writing to a closed connection fails with an error, not a signal.
    EXPECT_NE(ErrorOf([&] {
                  // The first sends may still be accepted by the kernel before it learns that the
                  // peer is gone, so several are tried.
                  for (int i = 0; i < 100; ++i)
                      server->Send(big);
              }),
              0);
}

TEST(Socket, DatagramsLongerThanTheBufferAreRefusedAndTakenAPortIsNamed)
{
    auto a = Socket::Create(Socket::Kind::Udp);
    a->Bind({IPv4Address::Loopback(), 0});
    const IPEndPoint at{IPv4Address::Loopback(), a->LocalEndPoint()->port};
    auto b = Socket::Create(Socket::Kind::Udp);
    b->SendTo(std::vector<uint8_t>(2000, 1), at);
    b->SendTo(std::vector<uint8_t>(3, 2), at);
    std::vector<uint8_t> buffer(1500);
    IPEndPoint from;
    // 2000 bytes do not fit in 1500. The long datagram is reported and used up, so the next call
    // gets the 3-byte one.
    EXPECT_EQ(ErrorOf([&] { a->ReceiveFrom(buffer, from); }), SocketError::MessageTooLong);
    EXPECT_EQ(a->ReceiveFrom(buffer, from), 3u);

    auto taken = Socket::Create(Socket::Kind::Udp);
    EXPECT_EQ(ErrorOf([&] { taken->Bind(at); }), SocketError::AddressInUse);
    // This address belongs to a range reserved for documentation, so no local interface is
    // expected to carry it.
    EXPECT_EQ(ErrorOf([&] { taken->Bind({*IPv4Address::Parse("203.0.113.7"), 0}); }), SocketError::AddressNotAvailable);
}

TEST(Socket, TheDefaultScopeStaysOnLoopback)
{
    // The checks below hold only while local network access is off, so the test stops here if it
    // is on.
    ASSERT_FALSE(NetworkScope::LocalNetworkAllowed());
    EXPECT_EQ(NetworkScope::LocalAddresses(), std::vector<IPv4Address>{IPv4Address::Loopback()});
    EXPECT_EQ(NetworkScope::DatagramBindAddress(), IPv4Address::Loopback());
    EXPECT_EQ(NetworkScope::SendTarget(IPv4Address::Broadcast()), IPv4Address::Loopback());
}

} // namespace
} // namespace zb::net
