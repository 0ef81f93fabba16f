#pragma once
/// The local game server: the game's HTTP API on loopback, under "/zipquell/", over one SQLite
/// database. The game embeds it on a free port; `zorbenna-server` runs it alone.
///
///     zb::server::Options options;
///     options.dbPath = dataDir + "/server.db";
///     auto server = zb::server::GameServer::Start(options);
///     network.SetBaseUrl(server->BaseUrl()); // "http://127.0.0.1:PORT/zipquell/"
///
/// Every answered request has been committed to the database first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace zb::server {

/// What the battle routes answer in place of the rules, for tests that play a given battle.
struct BattleScript {
    std::vector<int> lineUp;      ///< every opponent defends with runners of these levels; empty: its own
    bool noOpponent = false;      ///< GET "racingcombat" finds nobody
    bool refuseReports = false;   ///< POST "racingcombat" fails
    bool lossTakesRunner = false; ///< a lost battle always costs the attacker a runner (when it has more than three)
};

/// One exchange under "/zipquell/" as a disturbance sees it: the endpoint key and the reply.
struct Exchange {
    std::string method; ///< "GET" or "POST"
    std::string key;    ///< the path after the prefix, such as "runners/buy"
    int status = 200;
    std::string body;
};

/// For tests that play against a server in trouble. Both run on the serving thread: `before` ahead
/// of each request, where it may wait (a slow server) or answer it itself (true: its status and body
/// go out, nothing is served); `after` may change a reply that was served and committed.
struct Disturbance {
    std::function<bool(Exchange&)> before;
    std::function<void(Exchange&)> after;
};

struct Options {
    std::string dbPath;           ///< created when missing
    int port = 0;                 ///< 0 picks a free port
    const Clock* clock = nullptr; ///< null: the installed clock (Clock::Current())
    uint64_t seed = 0;            ///< 0: seeded from the clock
    std::string assetsDir;        ///< folder holding "server/" and "data/"; empty: the source tree's
    int threads = 8;              ///< serving threads kept ready; each further connection starts one (up to 256)
    BattleScript battles;
    Disturbance disturbance; ///< none by default
};

class GameServer {
public:
    /// Opens the database and listens on 127.0.0.1. Throws std::runtime_error with a clear reason when
    /// the database cannot be opened (the file is left as it was), the data is bad or the port is taken.
    static std::unique_ptr<GameServer> Start(Options options);
    ~GameServer();

    /// Stops listening and waits for requests under way. Idempotent.
    void Stop();
    int Port() const;
    /// "http://127.0.0.1:PORT/zipquell/": the game appends endpoint keys to it.
    std::string BaseUrl() const;

    struct Impl;

private:
    explicit GameServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace zb::server
