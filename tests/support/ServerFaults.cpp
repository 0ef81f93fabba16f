/*
 * Disturbs a test server's exchanges from two hooks: Before can hold a request or fill in a 503
 * reply, and After counts the reply and can halve or garble its body. The mode is atomic and read
 * again at each decision, so a test can switch it while server threads are inside the hooks.
 * Separate mutexes guard the hold times, the served counts and the random generator. Hooks stores
 * the clock that Holding compares with, so Holding answers false until it has been called.
 */
#include "support/ServerFaults.h"

#include <chrono>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace zb::test {
namespace {

using Json = nlohmann::json;

/// Every member of every object below `value`, as (object, key).
void Members(Json& value, std::vector<std::pair<Json*, std::string>>& out)
{
    // Outer members come before inner ones: {"a":{"b":1}} gives (root, a), then (the object at a,
    // b). The pointers lead into the tree itself and last only until it is changed.
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            out.emplace_back(&value, key);
            Members(member, out);
        }
    } else if (value.is_array()) {
        for (Json& element : value)
            Members(element, out);
    }
}

/// A value of some other kind than `old`, or of the same kind but out of any sensible range.
Json WrongValue(const Json& old, std::mt19937_64& random)
{
    static const std::vector<Json> kinds = {
        Json(nullptr),
        Json("x"),
        Json(""),
        Json(true),
        Json(-1),
        Json(0.5),
        Json(1e300),
        Json(INT64_MAX),
        Json(INT64_MIN),
        Json::array(),
        Json::object(),
        Json::array({1, "two"}),
        Json("9999999999999"),
        Json(-1e300),
        Json(4294967296.0),
        Json("2026-13-45"),
    };
    // Draws again when the pick equals the old value, so the field really changes; the kinds
    // differ from each other, so the loop ends.
    for (;;) {
        const Json& pick = kinds[random() % kinds.size()];
        if (pick != old)
            return pick;
    }
}

} // namespace

void ServerFaults::Set(Mode mode, double slowSeconds)
{
    // Stored before the mode, so a server thread that sees Slow from this call also reads its
    // duration.
    _slowSeconds = slowSeconds;
    _mode = mode;
}

bool ServerFaults::Holding() const
{
    std::lock_guard lock(_holdLock);
    // The set is sorted, so its last entry is the latest end. A hold whose time is up does not
    // count, even if its thread has yet to wake and erase it.
    return _clock && !_holdEnds.empty() && *_holdEnds.rbegin() > _clock->SteadySeconds();
}

server::Disturbance ServerFaults::Hooks(const Clock& clock)
{
    // Both lambdas keep `this`, and the first also the clock by reference, so both objects must
    // outlive the server that calls the hooks.
    _clock = &clock;
    return {
        [this, &clock](server::Exchange& exchange) { return Before(exchange, clock); },
        [this](server::Exchange& exchange) { After(exchange); },
    };
}

bool ServerFaults::Before(server::Exchange& exchange, const Clock& clock)
{
    switch (_mode.load()) {
    case Mode::Refusing:
        ++_disturbed;
        exchange.status = 503;
        exchange.body = "the server is busy\n";
        return true;
    case Mode::Slow: {
        ++_disturbed;
        const double until = clock.SteadySeconds() + _slowSeconds;
        // Two holds may end at the same moment. Erasing by iterator removes just this one, and the
        // iterator stays valid while other threads insert and erase.
        std::multiset<double>::iterator hold;
        {
            std::lock_guard lock(_holdLock);
            hold = _holdEnds.insert(until);
        }
        // Waits without the lock, so other requests and Holding can go on. The sleep is real time
        // but the end is clock time: 2 seconds from 10 ends when the clock reads 12, or as soon as
        // the mode changes.
        while (_mode == Mode::Slow && clock.SteadySeconds() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard lock(_holdLock);
        _holdEnds.erase(hold);
        return false;
    }
    default:
        return false;
    }
}

int ServerFaults::Served(const std::string& key, int status) const
{
    std::lock_guard lock(_servedLock);
    // find, unlike [], adds no entry for a pair that was never served.
    auto it = _served.find({key, status});
    return it == _served.end() ? 0 : it->second;
}

void ServerFaults::After(server::Exchange& exchange)
{
    {
        std::lock_guard lock(_servedLock);
        ++_served[{exchange.key, exchange.status}];
    }
    if (_mode == Mode::Cutting && exchange.status == 200 && !exchange.body.empty()) {
        ++_disturbed;
        // Rounds down: 101 bytes become 50, and a single byte becomes an empty body.
        exchange.body.resize(exchange.body.size() / 2);
        return;
    }
    if (_mode != Mode::Garbling || exchange.status != 200)
        return;
    // The generator is shared by the server's threads, and each draw changes its state.
    std::lock_guard lock(_randomLock);
    const std::string garbled = Garble(exchange.body, _random);
    if (garbled != exchange.body)
        ++_disturbed;
    exchange.body = garbled;
}

std::string ServerFaults::Garble(const std::string& json, std::mt19937_64& random)
{
    // With exceptions off, text that is not JSON gives a discarded value instead of throwing.
    Json value = Json::parse(json, nullptr, false);
    if (value.is_discarded())
        return json;
    std::vector<std::pair<Json*, std::string>> members;
    Members(value, members);
    if (members.empty())
        return json;
    const int changes = 1 + int(random() % 3);
    for (int i = 0; i < changes; ++i) {
        auto [object, key] = members[random() % members.size()];
        if (!object->contains(key))
            continue; // went with an earlier change
        if (random() % 3 == 0)
            object->erase(key);
        else
            (*object)[key] = WrongValue((*object)[key], random);
        members.clear();
        Members(value, members); // the tree changed below what was replaced
        if (members.empty())
            break;
    }
    return value.dump();
}

} // namespace zb::test
