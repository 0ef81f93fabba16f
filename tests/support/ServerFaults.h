#pragma once
/// ServerFaults: puts the local server in trouble on command, for tests that play through it. Slow
/// holds each reply for some seconds of game time; refusing answers everything with 503; garbling
/// drops fields of the JSON replies or gives them a value of the wrong type (after the server has
/// committed the request, as a broken proxy would); cutting sends only the first half of each reply
/// that was served and committed. A server that is down is GameDriver::StopServer.
///
/// Hand Hooks() to server::Options::disturbance (GameDriver::Options::faults does). Thread-safe: the
/// hooks run on the server's threads while the test changes the mode.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "server/GameServer.h"

namespace zb::test {

class ServerFaults {
public:
    enum class Mode { None, Slow, Refusing, Garbling, Cutting };

    explicit ServerFaults(uint64_t seed) : _random(seed) {}

    /// From now on; `slowSeconds` is how long a slow server holds each reply.
    void Set(Mode mode, double slowSeconds = 0);
    Mode Current() const { return _mode; }
    /// Whether a slow server holds a request whose hold ends after the clock's present time.
    bool Holding() const;
    /// How many exchanges were refused, held or garbled so far.
    int Disturbed() const { return _disturbed; }
    /// How many requests of `key` (such as "runners/free") the server served with `status` so far.
    int Served(const std::string& key, int status) const;

    /// The server's hooks; holds wait on `clock` (the game's).
    server::Disturbance Hooks(const Clock& clock);

    /// Drops or mistypes one to three fields somewhere in a JSON text; other texts stay as they are.
    static std::string Garble(const std::string& json, std::mt19937_64& random);

private:
    bool Before(server::Exchange& exchange, const Clock& clock);
    void After(server::Exchange& exchange);

    std::atomic<Mode> _mode{Mode::None};
    std::atomic<double> _slowSeconds{0};
    const Clock* _clock = nullptr;
    mutable std::mutex _holdLock;
    std::multiset<double> _holdEnds;
    std::atomic<int> _disturbed{0};
    std::mutex _randomLock;
    std::mt19937_64 _random;
    mutable std::mutex _servedLock;
    std::map<std::pair<std::string, int>, int> _served;
};

} // namespace zb::test
