/*
 * Runs DebugNetwork services against each other, or against frames and datagrams built by hand,
 * and checks discovery, connection, request and reply, timeout and shutdown. The paired tests keep
 * one order: the fixture makes two services with crossed ports, Link waits for discovery and then
 * connects A to B, and a request sent after that leaves its outcome in a Reply. Waiting for the
 * services goes through Pump, which polls a condition, while the timeout is reached by stepping
 * time. The tests with a single service put frames into StartDeserialize or send to its port
 * directly, and the shared log shows what was dropped.
 */
#include <gtest/gtest.h>

#include "localnet/FrameBytes.h"
#include "localnet/LinkFixture.h"

namespace zb {
namespace {

using test::LinkTest;

// Null means no peer yet, but also more than one. A peer registered twice therefore makes the wait
// in Link fail instead of letting a test go on with an arbitrary one.
std::shared_ptr<IClient> OnlyPeer(DebugNetwork& service)
{
    auto clients = service.PostOffice()->GetClients();
    return clients.size() == 1 ? clients[0] : nullptr;
}

// Polled before discovery is over, so a missing peer has to count as not connected.
bool Connected(DebugNetwork& service)
{
    auto peer = OnlyPeer(service);
    return peer && peer->ClientState() == ClientState::Connected;
}

// Collects what a request's callback delivered. The counter tells "not answered yet" (0) from
// "answered twice" (2), which the other fields could not show.
struct Reply {
    int calls = 0;
    std::shared_ptr<IClient> client;
    Value data;
    std::string error;
    DebugNetwork::ClientCallback Callback()
    {
        // The lambda holds the address of this Reply. It must stay in place while the callback can
        // still run; a copy of the Reply would not receive the results.
        return [this](const std::shared_ptr<IClient>& c, const Value& d, const std::string& e) {
            ++calls;
            client = c;
            data = d;
            error = e;
        };
    }
};

class PostOfficeTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        portA = test::FreePort();
        portB = test::FreePort();
        // The ports are crossed: what is first for one service is second for the other, so each of
        // them looks where the other one is.
        a = Service("alpha", portA, portB);
        b = Service("bravo", portB, portA);
    }
    /// Both find each other and A connects to B.
    void Link()
    {
        // gtest's ASSERT macros return from the function they stand in and need it to return void.
        // That is why Link returns nothing and Echo, which returns bool, tests its Pump with a
        // plain if.
        ASSERT_TRUE(Pump([&] { return OnlyPeer(*a) && OnlyPeer(*b); }));
        EXPECT_EQ(OnlyPeer(*a)->Name(), "bravo");
        EXPECT_EQ(OnlyPeer(*b)->Name(), "alpha");
        // Only A asks for the connection. The two ends reach Connected separately, so the wait
        // below covers both before a test sends over the link.
        a->PostOffice()->Connect(OnlyPeer(*a));
        ASSERT_TRUE(Pump([&] { return Connected(*a) && Connected(*b); }));
    }
    /// "echo" from A to B; true when the text came back.
    bool Echo(const std::string& text)
    {
        Reply reply;
        auto handle =
            a->SendToClient(OnlyPeer(*a), "echo", Value(text), &TypeRegistry::Get().StringType(), reply.Callback());
        if (!Pump([&] { return handle.IsDone(); }))
            return false;
        // The result is fetched once the handle reports done, not before.
        auto record = handle.Result<std::shared_ptr<DebugNetwork::Data>>();
        EXPECT_TRUE(record->_isDone);
        EXPECT_EQ(reply.calls, 1);
        EXPECT_EQ(reply.client, OnlyPeer(*a));
        EXPECT_EQ(reply.error, "");
        // The return value covers the text alone. The expectations above report a wrong peer, an
        // error or a second callback on their own, even when the text matches.
        return reply.data == Value(text);
    }

    int portA = 0, portB = 0;
    std::shared_ptr<DebugNetwork> a, b;
};

TEST_F(PostOfficeTest, FindConnectEchoSuspendAndResume)
{
    Link();
    EXPECT_TRUE(a->IsConnectedToAnyClient());
    EXPECT_TRUE(Echo("ping"));
    EXPECT_TRUE(Echo(std::string(5000, 'x'))); // several reads and a frame across them

    // Connecting a connected peer leaves it connected.
    a->PostOffice()->Connect(OnlyPeer(*a));
    EXPECT_EQ(OnlyPeer(*a)->ClientState(), ClientState::Connected);

    // The two checks that follow have no Pump in between, so Suspend must have gone inactive and
    // marked the peer disconnected by the time it returns.
    a->Suspend();
    EXPECT_FALSE(a->PostOffice()->IsActive());
    EXPECT_EQ(OnlyPeer(*a)->ClientState(), ClientState::Disconnected);
    a->Resume();
    EXPECT_TRUE(a->PostOffice()->UdpSocket()); // the port was free again at once
    // No Connect is called here. After Resume the link has to come back without help, and on both
    // sides, before the echo can work.
    ASSERT_TRUE(Pump([&] { return Connected(*a) && Connected(*b); }));
    EXPECT_TRUE(Echo("again"));
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(PostOfficeTest, AnUnansweredRequestTimesOutAfterThirtySeconds)
{
    Link();
    int served = 0;
    // The handler counts the call and sends no answer, which leaves the request open on A's side.
    b->RegisterServerCallback<std::string>(
        "silent", [&](const std::shared_ptr<DebugNetwork::Handle>&, const Value&) { ++served; });
    Reply reply;
    auto handle =
        a->SendToClient(OnlyPeer(*a), "silent", Value("?"), &TypeRegistry::Get().StringType(), reply.Callback());
    // Waits until B has really received the request. The timeout below is then that of an
    // unanswered request, not of one that was never delivered.
    ASSERT_TRUE(Pump([&] { return served == 1; }));
    // 28 steps of one second stay short of the limit, and the three that follow make 31. The limit
    // is bracketed without depending on the exact frame in which it expires.
    Steps(28, 1.0);
    EXPECT_EQ(reply.calls, 0);
    Steps(3, 1.0);
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.error, "network timeout");
    EXPECT_TRUE(reply.data.IsNull());
}

TEST_F(PostOfficeTest, ARequestForAnUnknownServerTopicIsAnsweredWithTheError)
{
    Link();
    Reply reply;
    // No handler has this name, yet the request must end with an answer. The error text reaches
    // the caller through the reply and also stands in the log.
    auto handle = a->SendToClient(OnlyPeer(*a), "nobody", Value(), nullptr, reply.Callback());
    ASSERT_TRUE(Pump([&] { return handle.IsDone(); }));
    EXPECT_EQ(reply.error, "failed to find the server callback: nobody");
    EXPECT_TRUE(reply.data.IsNull());
    EXPECT_TRUE(log.Contains("failed to find the server callback: nobody"));
}

TEST_F(PostOfficeTest, DisconnectIsReportedWithoutErrorAndAgainWhenTheLoopEnds)
{
    Link();
    std::vector<bool> reports;
    // Subscribed before Disconnect is called, so that the first report cannot be missed.
    a->PostOffice()->_onDisconnected +=
        [&](const std::shared_ptr<IClient>&, const IError& e) { reports.push_back(e.IsError()); };
    a->PostOffice()->Disconnect(OnlyPeer(*a));
    // One Disconnect gives two reports. The first must carry no error; the test makes no claim
    // about the flag of the second.
    ASSERT_TRUE(Pump([&] { return reports.size() == 2; }));
    EXPECT_FALSE(reports[0]);
    EXPECT_FALSE(a->IsConnectedToAnyClient());
}

TEST_F(LinkTest, AReplyCountsOnlyFromThePeerThatWasAsked)
{
    const int port = test::FreePort();
    auto service = Service("alpha", port, port);
    auto& registry = service->PostOffice()->GetClientMgr();
    bool isNew = false;
    // There is no second service here. Both peers are entered by hand with different names, ids
    // and loopback addresses, so that the registry keeps them as two clients.
    auto asked = registry.AddOrUpdateClient(isNew, "asked", "G1", false, 1, *net::IPv4Address::Parse("127.0.0.2"));
    auto other = registry.AddOrUpdateClient(isNew, "other", "G2", false, 1, *net::IPv4Address::Parse("127.0.0.3"));
    Reply reply;
    auto handle = service->SendToClient(asked, "echo", Value("q"), &TypeRegistry::Get().StringType(), reply.Callback());

    // Hands a finished reply frame to the post office as if it had come from the given peer. Its
    // _id of 0 has to match the one request this service has sent; another request sent before it
    // would call for a different id. The buffer is the payload that the test expects back as "a".
    const auto answer = [&](const std::shared_ptr<Client>& from) {
        auto frame = std::make_shared<NetworkData>();
        const Bytes bytes = test::FrameBytes(
            "json", "obj", "dbn_reply",
            R"({"_buffer":[34,97,34],"_error":"","_id":0,"_topic":"echo","_isDone":false,"_serializerData":"json"})");
        frame->ReceiveData(bytes, 0);
        service->PostOffice()->StartDeserialize(frame, from);
    };
    // The request opens once its payload is encoded; until then an answer finds no request.
    const auto refused = [&] { return log.Contains("a reply from a peer that was not asked is dropped"); };
    // Set one second back so that the first poll already sends an answer.
    auto lastTry = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    ASSERT_TRUE(Pump([&] {
        if (refused())
            return true;
        // An answer that comes before the request opens does not produce the expected message, so
        // it is repeated. The gap of 5 ms keeps the polling from flooding the post office with
        // frames.
        if (std::chrono::steady_clock::now() - lastTry > std::chrono::milliseconds(5)) {
            lastTry = std::chrono::steady_clock::now();
            answer(other);
        }
        return false;
    }));
    // The refused answer must neither run the callback nor use up the request: the same request is
    // completed just below by the peer that was asked.
    EXPECT_EQ(reply.calls, 0);
    answer(asked);
    ASSERT_TRUE(Pump([&] { return handle.IsDone(); }));
    EXPECT_EQ(reply.client, asked);
    EXPECT_EQ(reply.data, Value("a")) << reply.error;
}

TEST_F(LinkTest, RequestsThatAreNoRecordAreDroppedAndShutdownIsFinal)
{
    const int port = test::FreePort();
    auto service = Service("alpha", port, port);
    bool isNew = false;
    auto peer = service->PostOffice()->GetClientMgr().AddOrUpdateClient(isNew, "p", "G", false, 1,
                                                                        *net::IPv4Address::Parse("127.0.0.2"));
    const auto deliver = [&](const std::string& tag, const std::string& payload) {
        auto frame = std::make_shared<NetworkData>();
        frame->ReceiveData(test::FrameBytes("json", tag, "dbn_request", payload), 0);
        service->PostOffice()->StartDeserialize(frame, peer);
    };
    deliver("json", R"({"_id":1,"_topic":"echo"})"); // a map, not a request record
    deliver("null", "");
    // Waits for both messages, in whichever order the two frames are worked off.
    ASSERT_TRUE(Pump([&] {
        return log.Contains("failed to deserialize data") && log.Contains("a request without a record is dropped");
    }));

    auto po = service->PostOffice();
    po->Shutdown();
    // Resume brings a suspended post office back, but not one that was shut down: it stays
    // inactive and has no socket.
    po->Resume();
    EXPECT_FALSE(po->IsActive());
    EXPECT_EQ(po->UdpSocket(), nullptr);
}

/// Datagrams written by hand to a post office: what discovery drops and what it registers.
TEST_F(LinkTest, DiscoveryDropsMalformedMessagesAndRegistersAnAnswer)
{
    const int port = test::FreePort();
    auto service = Service("alpha", port, port);
    auto peer = net::Socket::Create(net::Socket::Kind::Udp);
    // Port 0 lets the system choose a free port, which is then read back from the socket.
    peer->Bind({net::IPv4Address::Loopback(), 0});
    const int peerPort = peer->LocalEndPoint()->port;
    const auto send = [&](const std::string& tag, const std::string& payload) {
        peer->SendTo(test::FrameBytes("json", tag, "broadcast", payload), {net::IPv4Address::Loopback(), port});
    };
    // The text stops right after the listen port's key. Each use appends a port and the remaining
    // fields, so the datagrams differ only in what is being tested.
    const std::string answer = R"({"_machineName":"bare","_guid":"peer-guid","_msg":"KWB I AM HERE!","_listenPort":)";
    // Four datagrams that must be dropped: a listen port of 0, a good text under the tag of a
    // plain map, a null message, and 2000 bytes that are no frame. Each is recognised below by its
    // own log text.
    send("obj", answer + "0,\"_isEditor\":false,\"_step\":1}");
    send("json", answer + std::to_string(peerPort) + ",\"_isEditor\":false,\"_step\":1}");
    send("null", "");
    peer->SendTo(Bytes(2000, 'K'), {net::IPv4Address::Loopback(), port});
    ASSERT_TRUE(Pump([&] {
        return log.Contains("listen port 0 is dropped") && log.Contains("failed to deserialize data") &&
               log.Contains("without a message is dropped") && log.Contains("2000 bytes");
    }));
    // Checked before the good answer goes out; afterwards a client registered by mistake could not
    // be told from the right one.
    EXPECT_FALSE(service->PostOffice()->HasClients());

    send("obj", answer + std::to_string(peerPort) + ",\"_isEditor\":false,\"_step\":1}");
    ASSERT_TRUE(Pump([&] { return service->PostOffice()->HasClients(); }));
    auto found = service->PostOffice()->GetClients()[0];
    EXPECT_EQ(found->Name(), "bare");
    // The expected port is the one announced in the message, which here is also the port the
    // socket is bound to.
    EXPECT_EQ(found->PreferredAddress().ToString(), "127.0.0.1:" + std::to_string(peerPort));

    // The confirmation, step 2, came back to the peer.
    std::vector<uint8_t> buffer(1500);
    net::IPEndPoint from;
    // ReceiveFrom blocks outside Pump, so the timeout bounds the wait if no confirmation comes.
    peer->SetReceiveTimeout(std::chrono::milliseconds(5000));
    const size_t n = peer->ReceiveFrom(buffer, from);
    const std::string text(buffer.begin(), buffer.begin() + long(n));
    EXPECT_NE(text.find("\"_step\":2"), std::string::npos) << text;
    EXPECT_NE(text.find("KWB I AM HERE!"), std::string::npos);
}

TEST_F(LinkTest, AConnectionThatNeverGreetsIsGivenUpAndTheListenerGoesOn)
{
    const int portA = test::FreePort(), portB = test::FreePort();
    auto a = Service("alpha", portA, portB);
    auto b = Service("bravo", portB, portA);
    ASSERT_TRUE(Pump([&] { return a->PostOffice()->HasClients() && b->PostOffice()->HasClients(); }));
    // Connected before A tries, and it never sends a byte. It must stay open to the end of the
    // test, because closing it would show B a lost connection instead of a silent one.
    auto silent = net::Socket::Create(net::Socket::Kind::Tcp);
    silent->Connect({net::IPv4Address::Loopback(), portB}, std::chrono::milliseconds(2000));
    a->PostOffice()->Connect(a->PostOffice()->GetClients()[0]);
    ASSERT_TRUE(Pump([&] { return b->IsConnectedToAnyClient(); }, 30));
    // The silent one is given up after its time limit; the greeted one did not wait for that.
    EXPECT_TRUE(Pump([&] { return log.Contains("Fail to receive IsEditor"); }, 30));
}

} // namespace
} // namespace zb
