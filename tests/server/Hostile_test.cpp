// Clients that try to break the server for everyone else: texts that are not UTF-8, a refusal that
// leaves a statement failed, and connections that hold the server's threads.
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>

#include "ServerFixture.h"
#include "platform/net/Socket.h"
#include "support/Seeds.h"

namespace zb::server::test {
namespace {

class Hostile : public ServerFixture {};

/// A raw connection to the server, for requests cut short.
std::shared_ptr<net::Socket> Connect(int port)
{
    auto socket = net::Socket::Create(net::Socket::Kind::Tcp);
    socket->Connect({net::IPv4Address::Loopback(), port}, std::chrono::milliseconds(5000));
    return socket;
}

void SendText(net::Socket& socket, const std::string& text)
{
    socket.Send(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

/// True when the server has closed the connection (a read gives nothing or fails), false while it
/// stays open, as far as a read that waits `ms` can tell.
bool ClosedByServer(net::Socket& socket, int ms)
{
    socket.SetReceiveTimeout(std::chrono::milliseconds(ms));
    uint8_t byte = 0;
    try {
        return socket.Receive(std::span<uint8_t>(&byte, 1)) == 0;
    } catch (const net::SocketError& e) {
        return e.ErrorCode() != net::SocketError::TimedOut;
    }
}

TEST_F(Hostile, TextsThatAreNotUtf8AreRefusedAndABadRowStopsNobody)
{
    struct Case {
        const char* name;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"share from a bad id", "/zipquell/share?userId=%FF%FE&gameId=nomlet"},
        {"login as a bad id", "/zipquell/login?userId=%FF%FE&gameId=nomlet"},
        {"a bad value", "/zipquell/login?userId=me&osName=%C0%AF&gameId=nomlet"},
        {"a surrogate", "/zipquell/login?userId=me&osName=%ED%A0%80&gameId=nomlet"},
        {"a cut sequence", "/zipquell/login?userId=me&osName=ab%E2%82&gameId=nomlet"},
        {"a bad name", "/zipquell/login?userId=me&%FF=1&gameId=nomlet"},
    };
    Ok(Get("me", "login"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = _client->Get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(res->body, "query parameters must be UTF-8 text\n");
    }
    // Text in UTF-8 beyond ASCII passes.
    Ok(Post("me", "setname", "name=%C3%A9t%C3%A9"));
    EXPECT_EQ(PlayerOf("me")["name"], "\xC3\xA9t\xC3\xA9");

    // A row stored before the check (here written straight into the file) is used up by the next
    // new player, who logs in all the same.
    _client.reset();
    _server.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((_dir / "game.db").string().c_str(), &db), SQLITE_OK);
    const std::string insert =
        "INSERT INTO shares(inviter, time) VALUES(x'FFFE41', " + std::to_string(_clock.UnixMillis()) + ")";
    EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    StartServer();
    Ok(Get("newcomer", "login"));
    Ok(Get("second", "login"));
}

TEST_F(Hostile, ARefusedRunnerIdLeavesTheNextRequestClean)
{
    for (const char* user : {"a", "b", "c"})
        Ok(Get(user, "login"));
    Ok(Post("a", "runners/free", "level=1&reason=free_drop", RunnerBody("x", 1)));
    EXPECT_EQ(Post("b", "runners/free", "level=1&reason=free_drop", RunnerBody("x", 1)).status, 409);
    Ok(Post("c", "runners/free", "level=1&reason=free_drop", RunnerBody("y", 1)));
    Ok(Post("b", "runners/free", "level=1&reason=free_drop", RunnerBody("z", 1)));
    EXPECT_EQ(Ok(Get("c", "login"))["runners"].size(), 1u);
    EXPECT_EQ(Ok(Get("b", "login"))["runners"].size(), 1u);
}

/// Eight connections that never finish their request hold no thread that a new client needs: it is
/// answered while they are still open, and later the server closes them.
TEST_F(Hostile, SlowConnectionsKeepNoClientWaiting)
{
    std::vector<std::shared_ptr<net::Socket>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(Connect(_server->Port()));
        SendText(*slow.back(), "G");
    }
    httplib::Client fresh("127.0.0.1", _server->Port());
    auto res = fresh.Get("/zipquell/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    for (auto& socket : slow)
        EXPECT_FALSE(ClosedByServer(*socket, 1));

    // One that sends a byte now and then is closed before its request is whole.
    auto trickle = Connect(_server->Port());
    SendText(*trickle, "GET /zipquell/json HTTP/1.1\r\n");
    bool closed = false;
    for (int i = 0; i < 40 && !closed; ++i) {
        try {
            SendText(*trickle, "X");
        } catch (const net::SocketError&) {
            closed = true;
            break;
        }
        closed = ClosedByServer(*trickle, 250);
    }
    EXPECT_TRUE(closed);
    for (auto& socket : slow)
        EXPECT_TRUE(ClosedByServer(*socket, 5000));
}

/// Busy keep-alive clients, more than the threads kept ready, leave room for one more client.
TEST_F(Hostile, BusyKeepAliveClientsStarveNobody)
{
    std::atomic<bool> answered{false};
    std::atomic<int> finishedEarly{0}, started{0};
    std::vector<std::thread> busy;
    for (int i = 0; i < 12; ++i)
        busy.emplace_back([&, port = _server->Port()] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            for (int n = 0; n < 3000 && !answered; ++n)
                if (client.Get("/zipquell/json") && n == 0)
                    ++started;
            if (!answered)
                ++finishedEarly;
        });
    httplib::Client late("127.0.0.1", _server->Port());
    // As many busy clients as the server keeps threads for are under way before the late one asks.
    while (started < 8)
        std::this_thread::yield();
    auto res = late.Get("/zipquell/json");
    answered = true;
    for (auto& thread : busy)
        thread.join();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(finishedEarly, 0);
}

/// Requests of four players in a random order, valid and refused ones mixed: a runner id that
/// another player owns, texts that are not UTF-8, numbers out of range, bodies that are not JSON.
/// After every step the server has answered without an internal error, and a plain request of a
/// player who did nothing wrong still succeeds.
TEST_F(Hostile, RandomRequestsNeverAnswerAnInternalErrorNorSpoilTheNext)
{
    const auto [first, last] = zb::test::SeedsFrom("ZB_HOSTILE_SEEDS", 1, 3);
    for (uint64_t seed = first; seed <= last; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Restart();
        std::mt19937_64 chance(seed);
        const auto pick = [&](int n) { return int(chance() % uint64_t(n)); };
        const std::vector<std::string> texts = {"ok", "%FF%FE", "%C3%A9", "%ED%A0%80", "a%00b", "%E2%82", "+++"};
        Ok(Get("bystander", "login"));
        for (int step = 0; step < 60; ++step) {
            const std::string user = "p" + std::to_string(pick(4));
            const std::string id = "r" + std::to_string(pick(6));
            const std::string text = texts[size_t(pick(int(texts.size())))];
            Reply reply;
            switch (pick(7)) {
            case 0:
                reply = Get(user, "login", "osName=" + text);
                break;
            case 1:
                reply = Post(user, "runners/free", "level=1&reason=free_drop", RunnerBody(id, 1));
                break;
            case 2:
                reply = Post(user, "runners/merge", "runner1=" + id + "&runner2=r" + std::to_string(pick(6)),
                             RunnerBody("m" + id, 2));
                break;
            case 3:
                reply = Post(user, "setname", "name=" + text);
                break;
            case 4:
                reply = Get(text, "share");
                break;
            case 5:
                reply = Get(user, "inventory/spend_gems", "gems=" + std::to_string(pick(80) - 20));
                break;
            default:
                reply = Post(user, "runners/slot", "", pick(2) ? "{broken" : RunnerBody(id, 1));
                break;
            }
            ASSERT_GT(reply.status, 0) << "step " << step;
            ASSERT_LT(reply.status, 500) << "step " << step << ": " << reply.text;
            ASSERT_EQ(Get("bystander", "inventory/player").status, 200) << "step " << step;
        }
    }
}

} // namespace
} // namespace zb::server::test
