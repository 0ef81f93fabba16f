// Peers that try to crash or stall a link user on loopback: floods of discovery questions, made-up
// peers, silent connections, pipelined requests, a peer that stops reading and one that
// connects twice. Each attack is bounded in count, and afterwards the link still answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "localnet/FrameBytes.h"
#include "localnet/LinkFixture.h"
#include "support/Seeds.h"

namespace zb {
namespace {

using test::LinkTest;

/// True when the other side has closed the connection, false while it stays open as far as a read
/// that waits `ms` can tell. Bytes that are there are read and dropped on the way.
bool ClosedByOtherSide(net::Socket& socket, int ms)
{
    socket.SetReceiveTimeout(std::chrono::milliseconds(ms));
    std::vector<uint8_t> buffer(64 * 1024);
    try {
        for (;;)
            if (socket.Receive(buffer) == 0)
                return true;
    } catch (const net::SocketError& e) {
        return e.ErrorCode() != net::SocketError::TimedOut;
    }
}

/// "echo" of `payload` (JSON text bytes) as a request frame.
std::vector<uint8_t> EchoRequest(int id, const std::string& jsonBytes)
{
    return test::FrameBytes("json", "obj", "dbn_request",
                            R"({"_buffer":[)" + jsonBytes + R"(],"_error":"","_id":)" + std::to_string(id) +
                                R"(,"_topic":"echo","_isDone":false,"_serializerData":"json"})");
}

/// "ping" as JSON text is the bytes 34 112 105 110 103 34.
constexpr const char* kPing = "34,112,105,110,103,34";

/// A peer made of bare sockets that registers with a link user by the discovery exchange.
class BarePeer {
public:
    explicit BarePeer(int linkPort, std::string guid = "0f0e0d0c-0b0a-4908-8706-050403020100")
        : _linkPort(linkPort), _guid(std::move(guid))
    {
        _udp = net::Socket::Create(net::Socket::Kind::Udp);
        _udp->Bind({net::IPv4Address::Loopback(), 0});
        _port = _udp->LocalEndPoint()->port;
        _udp->SetReceiveTimeout(std::chrono::milliseconds(1));
    }
    std::vector<uint8_t> Discovery(int step, const std::string& guid) const
    {
        return test::FrameBytes("json", "obj", "broadcast",
                                R"({"_machineName":"bare","_guid":")" + guid + R"(","_msg":"KWB I AM HERE!",)" +
                                    R"("_listenPort":)" + std::to_string(_port) + R"(,"_isEditor":false,"_step":)" +
                                    std::to_string(step) + "}");
    }
    const std::string& Guid() const { return _guid; }
    void SendDiscovery(int step) { SendDiscovery(step, _guid); }
    void SendDiscovery(int step, const std::string& guid)
    {
        _udp->SendTo(Discovery(step, guid), {net::IPv4Address::Loopback(), _linkPort});
    }
    /// Every datagram that has arrived; counts those that carry `text`.
    int CountDatagrams(const std::string& text)
    {
        std::vector<uint8_t> buffer(1500);
        net::IPEndPoint from;
        int found = 0;
        try {
            for (;;) {
                const size_t n = _udp->ReceiveFrom(buffer, from);
                found += std::string(buffer.begin(), buffer.begin() + long(n)).find(text) != std::string::npos;
            }
        } catch (const net::SocketError&) {
        }
        return found;
    }
    std::shared_ptr<net::Socket> Connect(uint8_t greeting = 0) const
    {
        auto tcp = net::Socket::Create(net::Socket::Kind::Tcp);
        tcp->Connect({net::IPv4Address::Loopback(), _linkPort}, std::chrono::milliseconds(5000));
        tcp->Send(std::span<const uint8_t>(&greeting, 1));
        return tcp;
    }

private:
    int _linkPort;
    std::string _guid;
    std::shared_ptr<net::Socket> _udp;
    int _port = 0;
};

/// Reads what a connection brings and keeps it; counts the texts in it.
struct Stream {
    std::shared_ptr<net::Socket> socket;
    std::string bytes;

    void Read()
    {
        socket->SetReceiveTimeout(std::chrono::milliseconds(1));
        std::vector<uint8_t> buffer(64 * 1024);
        try {
            for (;;) {
                const size_t n = socket->Receive(buffer);
                if (n == 0)
                    return;
                bytes.append(buffer.begin(), buffer.begin() + long(n));
            }
        } catch (const net::SocketError&) {
        }
    }
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
            ++count;
        return count;
    }
};

class Attack : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        port = test::FreePort();
        service = Service("alpha", port, port);
        po = service->PostOffice();
    }
    /// Registers the bare peer and connects it; the connection it greeted on.
    Stream Register(BarePeer& peer)
    {
        // A connection is told apart by its address alone, so the peer must be the one known there
        // before it connects; made-up peers on the same address may have come first.
        const auto known = [&] {
            const auto clients = po->GetClients();
            return std::any_of(clients.begin(), clients.end(), [&](const auto& c) { return c->GUID() == peer.Guid(); });
        };
        EXPECT_TRUE(Pump([&] {
            if (!known())
                peer.SendDiscovery(2);
            return known();
        }));
        Stream stream{peer.Connect(), {}};
        EXPECT_TRUE(Pump([&] { return service->IsConnectedToAnyClient(); }));
        return stream;
    }
    /// Sends an echo request and pumps until its reply came back whole; true when it was answered
    /// with the text and no error.
    bool Echoes(Stream& stream, int id)
    {
        stream.socket->Send(EchoRequest(id, kPing));
        const std::string mark = "\"_id\":" + std::to_string(id) + ",";
        const bool replied = Pump([&] {
            stream.Read();
            const size_t at = stream.bytes.find(mark);
            return at != std::string::npos && stream.bytes.find("_serializerData", at) != std::string::npos;
        });
        return replied && stream.Count(std::string("[") + kPing + "],\"_error\":\"\"," + mark) == 1;
    }

    int port = 0;
    std::shared_ptr<DebugNetwork> service;
    std::shared_ptr<PostOffice> po;
};

TEST_F(Attack, AFloodOfDiscoveryQuestionsWaitsInABoundedQueue)
{
    BarePeer flood(port);
    size_t most = 0;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 500; ++i)
            flood.SendDiscovery(0, "flood-guid");
        Step(0.01);
        most = std::max(most, po->WaitingSends());
        flood.CountDatagrams("");
    }
    ASSERT_TRUE(Pump([&] {
        most = std::max(most, po->WaitingSends());
        flood.CountDatagrams("");
        return po->WaitingSends() == 0 && po->IsReadyToSendUnreliableData();
    }));
    EXPECT_LE(most, kMaxWaitingSends);
    EXPECT_TRUE(log.Contains("datagrams wait to be sent; further ones are dropped"));

    // Discovery still answers (a question may still meet a full queue, so it is asked again).
    BarePeer late(port, "late-guid");
    int answers = 0;
    EXPECT_TRUE(Pump([&] {
        late.SendDiscovery(0);
        return (answers += late.CountDatagrams("\"_step\":1")) > 0;
    }));
}

TEST_F(Attack, MadeUpPeersAreHeldUpToABoundAndRealOnesStillConnect)
{
    BarePeer fake(port);
    // In batches, each until its last one is in: a datagram or two of a batch may be lost.
    const auto registered = [&](const std::string& guid) {
        const auto clients = po->GetClients();
        return std::any_of(clients.begin(), clients.end(), [&](const auto& c) { return c->GUID() == guid; });
    };
    for (int batch = 0; batch < 30; ++batch) {
        for (int i = 100 * batch; i < 100 * batch + 100; ++i)
            fake.SendDiscovery(2, "fake-" + std::to_string(i));
        const std::string last = "fake-" + std::to_string(100 * batch + 99);
        ASSERT_TRUE(Pump([&] {
            if (!registered(last))
                fake.SendDiscovery(2, last);
            return registered(last);
        }));
    }
    const auto clients = po->GetClients();
    EXPECT_EQ(clients.size(), kMaxUnconnectedPeers);
    // The oldest went first: those held are the newest, but for a few that a lost datagram let in.
    const auto old = std::count_if(clients.begin(), clients.end(), [](const auto& c) {
        return std::stoi(c->GUID().substr(5)) < 3000 - int(kMaxUnconnectedPeers) - 30;
    });
    EXPECT_EQ(old, 0);
    EXPECT_TRUE(log.Contains("peers never connected; the oldest of them are let go"));

    BarePeer real(port, "real-guid");
    Stream stream = Register(real);
    EXPECT_TRUE(Echoes(stream, 1));
    // A peer that connected stays while more made-up ones come.
    for (int i = 0; i < 2 * int(kMaxUnconnectedPeers); ++i)
        fake.SendDiscovery(2, "more-" + std::to_string(i));
    const std::string last = "more-" + std::to_string(2 * kMaxUnconnectedPeers - 1);
    ASSERT_TRUE(Pump([&] {
        if (!registered(last))
            fake.SendDiscovery(2, last);
        return registered(last);
    }));
    EXPECT_EQ(po->GetClients().size(), kMaxUnconnectedPeers + 1);
    EXPECT_EQ(po->GetClients().front()->GUID(), "real-guid");
}

TEST_F(Attack, SilentConnectionsDelayNoGreetedPeer)
{
    BarePeer peer(port);
    peer.SendDiscovery(2);
    ASSERT_TRUE(Pump([&] { return po->HasClients(); }));
    std::vector<std::shared_ptr<net::Socket>> silent;
    for (int i = 0; i < 100; ++i) {
        silent.push_back(net::Socket::Create(net::Socket::Kind::Tcp));
        silent.back()->Connect({net::IPv4Address::Loopback(), port}, std::chrono::milliseconds(5000));
    }
    Stream stream{peer.Connect(), {}};
    ASSERT_TRUE(Pump([&] { return service->IsConnectedToAnyClient(); }, 4));
    EXPECT_TRUE(Echoes(stream, 1));
    // The newest silent connections are still waiting for their greeting; the oldest made room.
    EXPECT_FALSE(ClosedByOtherSide(*silent.back(), 1));
    EXPECT_TRUE(ClosedByOtherSide(*silent.front(), 1000));
}

TEST_F(Attack, PipelinedRequestsBeyondTheBoundAreRefusedAtOnce)
{
    BarePeer peer(port);
    Stream stream = Register(peer);
    std::vector<uint8_t> burst;
    for (int id = 0; id < 2000; ++id) {
        const auto frame = EchoRequest(id, kPing);
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    stream.socket->Send(burst);
    ASSERT_TRUE(Pump([&] {
        stream.Read();
        return stream.Count("too many requests at once") > 0 && stream.Count("dbn_reply") >= kMaxRequestsInFlight;
    }));
    EXPECT_TRUE(log.Contains("requests at once; the further ones are refused"));
    // Once the burst has been dealt with, the peer is served again.
    bool served = false;
    for (int id = 5000; id < 5020 && !served; ++id)
        served = Echoes(stream, id);
    EXPECT_TRUE(served);
    EXPECT_EQ(po->GetClients().front()->ClientState(), ClientState::Connected);
}

/// The frames at the start of `bytes`, as far as they are whole: how many, and where the rest begins.
std::pair<int, size_t> WholeFrames(const std::string& bytes)
{
    const auto at = [&](size_t i) { return uint8_t(bytes[i]); };
    int frames = 0;
    size_t pos = 0;
    for (;;) {
        size_t p = pos;
        if (bytes.size() < p + 8 || bytes.compare(p, 4, "KWBN") != 0)
            return {frames, pos};
        const size_t payload = size_t(at(p + 4)) << 24 | size_t(at(p + 5)) << 16 | size_t(at(p + 6)) << 8 | at(p + 7);
        p += 8;
        for (int text = 0; text < 3; ++text) {
            if (bytes.size() < p + 2)
                return {frames, pos};
            p += 2 + (size_t(at(p)) << 8 | at(p + 1));
        }
        if (bytes.size() < p + payload)
            return {frames, pos};
        pos = p + payload;
        ++frames;
    }
}

TEST_F(Attack, APeerThatStopsReadingLosesItsConnectionAndNoFrameIsGarbled)
{
    BarePeer peer(port);
    Stream stream = Register(peer);
    // Echoes of 60,000 bytes each, far more than the sockets hold, while the peer reads nothing.
    std::string big = "34";
    for (int i = 0; i < 60000; ++i)
        big += ",97";
    big += ",34";
    for (int id = 0; id < 100; ++id)
        stream.socket->Send(EchoRequest(id, big));
    ASSERT_TRUE(Pump([&] { return !service->IsConnectedToAnyClient(); }, 30));
    stream.Read();
    const auto [frames, rest] = WholeFrames(stream.bytes);
    EXPECT_GT(frames, 0);
    // What follows the whole frames is at most the start of one that was cut by the close.
    EXPECT_EQ(WholeFrames(stream.bytes.substr(rest)).first, 0);
    EXPECT_LT(stream.bytes.size() - rest, 60000u * 4 + 200);
}

TEST_F(Attack, ALoopWhoseConnectionWasReplacedChangesNothingWhenItEnds)
{
    BarePeer peer(port);
    Stream first = Register(peer);
    Stream second{peer.Connect(), {}};
    // The first connection is closed when the second takes over.
    ASSERT_TRUE(Pump([&] { return ClosedByOtherSide(*first.socket, 1); }));
    Steps(20);
    EXPECT_TRUE(service->IsConnectedToAnyClient());
    EXPECT_TRUE(Echoes(second, 1));
    EXPECT_EQ(po->GetClients().front()->ClientState(), ClientState::Connected);
}

/// The attacks above mixed in a random order with garbage and reconnections. After every step
/// each queue is within its bound and the made-up peers are at most their bound; at the end a
/// peer that plays by the rules is still served.
TEST_F(Attack, RandomMixturesKeepEveryBoundAndTheLinkServing)
{
    const auto [first, last] = zb::test::SeedsFrom("ZB_ATTACK_SEEDS", 1, 3);
    for (uint64_t seed = first; seed <= last; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 chance(seed);
        const auto pick = [&](int n) { return int(chance() % uint64_t(n)); };
        BarePeer attacker(port, "attacker-" + std::to_string(seed));
        attacker.SendDiscovery(2);
        std::vector<Stream> open;
        int fake = 0;
        for (int step = 0; step < 30; ++step) {
            switch (pick(6)) {
            case 0:
                for (int i = pick(2000); i > 0; --i)
                    attacker.SendDiscovery(0);
                break;
            case 1:
                for (int i = pick(400); i > 0; --i)
                    attacker.SendDiscovery(2, "made-up-" + std::to_string(seed) + "-" + std::to_string(fake++));
                break;
            case 2: {
                auto silent = net::Socket::Create(net::Socket::Kind::Tcp);
                silent->Connect({net::IPv4Address::Loopback(), port}, std::chrono::milliseconds(5000));
                open.push_back({silent, {}});
                break;
            }
            case 3: {
                attacker.SendDiscovery(2);
                open.push_back({attacker.Connect(), {}});
                std::vector<uint8_t> burst;
                for (int id = pick(300); id > 0; --id) {
                    const auto frame = EchoRequest(id, kPing);
                    burst.insert(burst.end(), frame.begin(), frame.end());
                }
                if (!burst.empty())
                    try {
                        open.back().socket->Send(burst);
                    } catch (const net::SocketError&) {
                    }
                break;
            }
            case 4:
                if (!open.empty()) {
                    std::vector<uint8_t> garbage(size_t(4 + pick(3000)));
                    for (auto& b : garbage)
                        b = uint8_t(pick(256));
                    if (pick(2))
                        std::copy_n("KWBN", 4, garbage.begin());
                    try {
                        open[size_t(pick(int(open.size())))].socket->Send(garbage);
                    } catch (const net::SocketError&) {
                    }
                }
                break;
            default:
                if (!open.empty())
                    open.erase(open.begin() + pick(int(open.size())));
                break;
            }
            for (int frame = pick(5); frame >= 0; --frame) {
                Step(0.02);
                for (auto& stream : open)
                    stream.Read();
                attacker.CountDatagrams("");
            }
            ASSERT_LE(po->WaitingSends(), kMaxWaitingSends) << "step " << step;
            size_t unconnected = 0;
            for (const auto& client : po->GetClients()) {
                auto peer = std::dynamic_pointer_cast<Client>(client);
                ASSERT_LE(peer->WaitingSends(), kMaxWaitingSends) << "step " << step;
                unconnected += !peer->EverConnected();
            }
            ASSERT_LE(unconnected, kMaxUnconnectedPeers) << "step " << step;
        }
        open.clear();
        BarePeer fair(port, "fair-" + std::to_string(seed));
        fair.SendDiscovery(2);
        ASSERT_TRUE(Pump([&] {
            const auto clients = po->GetClients();
            return std::any_of(clients.begin(), clients.end(),
                               [&](const auto& c) { return c->GUID() == "fair-" + std::to_string(seed); });
        }));
        Stream stream{fair.Connect(), {}};
        bool served = false;
        for (int id = 9000; id < 9020 && !served; ++id)
            served = Echoes(stream, id);
        EXPECT_TRUE(served);
    }
}

} // namespace
} // namespace zb
