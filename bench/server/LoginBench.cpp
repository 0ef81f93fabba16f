// A login of a player with 12 runners, over loopback HTTP, on an empty server and with 10,000
// players stored.
#include <httplib.h>
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/Log.h"
#include "server/GameServer.h"
#include "server/storage/Store.h"

namespace {

using zb::server::GameServer;

/// Stores `count` players with six runners each, in one transaction.
void StorePlayers(const std::string& db, int count)
{
    auto store = zb::server::Store::Open(db);
    // Every Save falls between this Begin and the Commit after the loop, so the players are
    // committed together rather than one by one.
    store->Begin();
    for (int i = 0; i < count; ++i) {
        zb::server::PlayerState s;
        s.player.id = "bulk" + std::to_string(i);
        s.player.userId = "bulk-device-" + std::to_string(i);
        s.player.name = "Racer " + std::to_string(i);
        s.player.max_unlocked_plane = 1 + i % 30;
        // The product is computed in int: 10,000 players reach 9,999,000, but a count above about
        // 2.1 million would overflow.
        s.player.lifetime_revenue = i * 1000;
        s.player.welcomed = true;
        for (int r = 0; r < 6; ++r) {
            zb::server::Runner runner;
            runner.owner_id = s.player.id;
            runner.runner_id = s.player.id + "-" + std::to_string(r);
            // Levels stay in 1 to 30 and wrap around: player 28 gets 29, 30, 1, 2, 3 and 4.
            runner.level = 1 + (i + r) % 30;
            runner.slot = r;
            runner.is_running = true;
            s.runners[runner.runner_id] = runner;
        }
        s.items[{"nomlet_purchase_record", "1"}] = i % 7;
        store->Save(nullptr, s);
    }
    store->Commit();
}

// Everything outside the state loop is untimed setup or cleanup. The library may call this
// function several times while it settles the iteration count, so each call starts from an emptied
// folder and a new server.
void Login(benchmark::State& state, int storedPlayers)
{
    zb::Log::SetLevel(zb::LogLevel::Warning);
    auto dir = std::filesystem::temp_directory_path() / ("zb-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string db = (dir / "game.db").string();
    // The rows go in before the server starts on the same database file.
    if (storedPlayers > 0)
        StorePlayers(db, storedPlayers);
    zb::server::Options options;
    options.dbPath = db;
    options.seed = 5;
    auto server = GameServer::Start(options);
    httplib::Client client("127.0.0.1", server->Port());
    // One connection serves all the requests, so the timed logins don't each pay for a new one.
    client.set_keep_alive(true);
    client.set_url_encode(false);
    const std::string q = "userId=bench-device&gameId=nomlet";
    client.Get("/zipquell/login?osName=Linux&osVersion=6&" + q);
    // The replies to these posts are not looked at here; the check in the timed loop covers the
    // last runner, bench-11.
    for (int i = 0; i < 12; ++i) {
        std::string body = R"({"runner_id":"bench-)" + std::to_string(i) + R"(","stats":{"level":1},"slot":)" +
                           std::to_string(i) + "}";
        client.Post("/zipquell/runners/free?level=1&reason=free_drop&" + q, body, "application/json");
        client.Post("/zipquell/runners/start?runnerId=bench-" + std::to_string(i) + "&" + q, body, "application/json");
    }
    size_t bytes = 0;
    for (auto _ : state) {
        auto res = client.Get("/zipquell/login?osName=Linux&osVersion=6&" + q);
        if (!res || res->status != 200 || res->body.find("bench-11") == std::string::npos)
            state.SkipWithError("login failed");
        else
            bytes = res->body.size();
    }
    // Size of the last good reply, or 0 if none succeeded.
    state.counters["reply_bytes"] = double(bytes);
    // The server goes first, as its database lies in the folder removed next.
    server.reset();
    std::filesystem::remove_all(dir);
}

BENCHMARK_CAPTURE(Login, twelve_runners_empty_server, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Login, twelve_runners_10000_players, 10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
