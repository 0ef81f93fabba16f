#pragma once
/// A game server on loopback over a fresh database, on a clock the test steps, and a client that
/// speaks to it as the game does.
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Hmac.h"
#include "server/GameServer.h"

namespace zb::server::test {

using Json = nlohmann::ordered_json;

struct Reply {
    int status = 0;
    std::string text;
    Json json() const { return Json::parse(text); }
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void StartServer();
    void Restart();

    /// GET or POST `key` as `user`, with the query (already form-escaped) and an optional JSON body.
    Reply Get(const std::string& user, const std::string& key, const std::string& query = "");
    Reply Post(const std::string& user, const std::string& key, const std::string& query = "",
               const std::string& body = "");
    /// The reply's JSON; fails the test unless the status is 200.
    Json Ok(const Reply& reply);

    /// A runner body as the game posts it (its stats carry only the level here).
    static std::string RunnerBody(const std::string& id, int level, int slot = 0);
    /// A receipt as the sandbox store signs it, with the shipped key unless another is given.
    static std::string SignedReceipt(const std::string& orderId, const std::string& productId,
                                     const std::string& key = ShippedReceiptKey());
    static std::string ShippedReceiptKey();
    /// Builds a runner of `level` from level-1 runners and merges; returns its id. The runners come as
    /// a friend's gifts, which the server grants back to back, unlike the table's free drops.
    std::string Grow(const std::string& user, int level);
    Json PlayerOf(const std::string& user) { return Ok(Get(user, "inventory/player")); }

    std::filesystem::path _dir;
    VirtualClock _clock;
    std::unique_ptr<GameServer> _server;
    std::unique_ptr<httplib::Client> _client;
    int _serial = 0;
};

inline void ServerFixture::SetUp()
{
    _dir = std::filesystem::temp_directory_path() / ("zb-server-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    StartServer();
}

inline void ServerFixture::TearDown()
{
    _client.reset();
    _server.reset();
    std::filesystem::remove_all(_dir);
}

inline void ServerFixture::StartServer()
{
    Options options;
    options.dbPath = (_dir / "game.db").string();
    options.clock = &_clock;
    options.seed = 7;
    _server = GameServer::Start(options);
    _client = std::make_unique<httplib::Client>("127.0.0.1", _server->Port());
    _client->set_keep_alive(true);
    _client->set_url_encode(false); // queries are sent escaped, as the game escapes them
}

inline void ServerFixture::Restart()
{
    _client.reset();
    _server.reset();
    StartServer();
}

inline std::string FixturePath(const std::string& user, const std::string& key, const std::string& query)
{
    std::string path = "/zipquell/" + key + "?" + query + (query.empty() ? "" : "&");
    if (!user.empty())
        path += "userId=" + user + "&";
    return path + "gameId=nomlet";
}

inline Reply ServerFixture::Get(const std::string& user, const std::string& key, const std::string& query)
{
    auto res = _client->Get(FixturePath(user, key, query));
    return res ? Reply{res->status, res->body} : Reply{};
}

inline Reply ServerFixture::Post(const std::string& user, const std::string& key, const std::string& query,
                                 const std::string& body)
{
    auto res = _client->Post(FixturePath(user, key, query), body, "application/json");
    return res ? Reply{res->status, res->body} : Reply{};
}

inline Json ServerFixture::Ok(const Reply& reply)
{
    EXPECT_EQ(reply.status, 200) << reply.text;
    return reply.status == 200 ? reply.json() : Json();
}

inline std::string ServerFixture::ShippedReceiptKey()
{
    std::ifstream in(std::string(ZB_SOURCE_ASSETS) + "/settings/deployment.json");
    return nlohmann::json::parse(in).at("sandboxStoreKey").get<std::string>();
}

inline std::string ServerFixture::SignedReceipt(const std::string& orderId, const std::string& productId,
                                                const std::string& key)
{
    const int64_t time = 1700000000000;
    return nlohmann::json{{"orderId", orderId},
                          {"productId", productId},
                          {"purchaseTime", time},
                          {"signature", HmacSha256Hex(key, orderId + "\n" + productId + "\n" + std::to_string(time))}}
        .dump();
}

inline std::string ServerFixture::RunnerBody(const std::string& id, int level, int slot)
{
    return Json{
        {"owner_id", ""}, {"runner_id", id}, {"stats", {{"level", level}}}, {"is_running", false}, {"slot", slot}}
        .dump();
}

inline std::string ServerFixture::Grow(const std::string& user, int level)
{
    std::string id = user + "-g" + std::to_string(++_serial);
    if (level == 1) {
        Ok(Post(user, "runners/free", "level=1&reason=social_gift", RunnerBody(id, 1, 11)));
        return id;
    }
    std::string a = Grow(user, level - 1), b = Grow(user, level - 1);
    Ok(Post(user, "runners/merge", "runner1=" + a + "&runner2=" + b, RunnerBody(id, level)));
    return id;
}

} // namespace zb::server::test
