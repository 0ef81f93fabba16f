/*
 * Holds one request's players in memory and reads its parameters. Me and Other load a player once
 * and hand out references into _players, so handlers that touch the same player share one state.
 * Finish must run last: it compares each state with the copy taken at loading and saves those that
 * differ.
 */
#include "server/api/Call.h"

#include <charconv>

#include "server/Refusal.h"
#include "server/rules/Economy.h"
#include "server/rules/Players.h"

namespace zb::server {

Call::Call(Services& services, std::string userId, std::multimap<std::string, std::string> query, std::string body,
           int64_t now)
    : _services(services),
      _rng(services.rng),
      _world{services.catalog, now, services.rng},
      _userId(std::move(userId)),
      _query(std::move(query)),
      _bodyText(std::move(body))
{}

// Needs a non-empty argument, as it is dereferenced unchecked. If the player is held already, the
// fresh copy is dropped and the one in memory, perhaps changed, is kept. The before copy is taken
// ahead of SkipTimeAway, so Finish notices what that call alters.
Call::Loaded& Call::Load(std::optional<PlayerState> found)
{
    std::string id = found->player.id;
    auto& slot = _players[id];
    if (!slot) {
        slot = std::make_unique<Loaded>(Loaded{found, *found});
        SkipTimeAway(_world, slot->now);
    }
    return *slot;
}

std::string Call::NewPlayerId()
{
    for (;;) {
        std::string id = "p" + _rng.Hex(15);
        if (!store().PlayerIdTaken(id))
            return id;
    }
}

// Asks the store without creating anyone, unlike Me.
bool Call::Known()
{
    return !_myId.empty() || store().LoadByUser(_userId).has_value();
}

PlayerState& Call::Me()
{
    if (!_myId.empty())
        return _players.at(_myId)->now;
    if (auto found = store().LoadByUser(_userId)) {
        _myId = found->player.id;
        return Load(std::move(found)).now;
    }
    PlayerState fresh = NewPlayer(_world, _userId, NewPlayerId());
    // The first player after an invite link was opened counts as referred by its sender.
    if (auto inviter = store().TakeShare(_userId, now() - 86'400'000)) {
        fresh.player.referred = true;
        fresh.player.referrer = *inviter;
        store().AddReferral(*inviter, fresh.player.id);
    }
    _myId = fresh.player.id;
    auto& slot = _players[_myId];
    // The empty before marks a player not yet stored; Finish then saves it unconditionally,
    // passing null as the earlier state.
    slot = std::make_unique<Loaded>(Loaded{std::nullopt, std::move(fresh)});
    return slot->now;
}

PlayerState* Call::Other(const std::string& playerId)
{
    // Memory comes first, because the stored row lacks changes made during this request.
    if (auto it = _players.find(playerId); it != _players.end())
        return &it->second->now;
    auto found = store().LoadById(playerId);
    return found ? &Load(std::move(found)).now : nullptr;
}

void Call::Finish()
{
    for (auto& [id, loaded] : _players) {
        const PlayerState* before = loaded->before ? &*loaded->before : nullptr;
        PlayerState& after = loaded->now;
        // Every request of the caller is a contact, reads too: time away is measured from the last.
        if (id == _myId)
            after.player.lastSeenAt = now();
        bool changed = !before || before->player != after.player || before->runners != after.runners ||
                       before->items != after.items;
        if (!changed)
            continue;
        store().Save(before, after);
    }
}

std::optional<std::string> Call::OptionalText(const char* name) const
{
    auto it = _query.find(name);
    if (it == _query.end() || it->second.empty())
        return std::nullopt;
    return it->second;
}

std::string Call::Text(const char* name) const
{
    auto value = OptionalText(name);
    if (!value)
        throw Refusal(std::string("missing parameter ") + name);
    if (value->size() > 4096)
        throw Refusal(std::string("parameter ") + name + " too long");
    return *value;
}

int64_t Call::Number(const char* name, int64_t lo, int64_t hi) const
{
    std::string text = Text(name);
    int64_t value = 0;
    // Parsing must use up the whole text: "12abc" stops early and is refused, as are a leading
    // plus or space and a value too large for 64 bits.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw Refusal(std::string("parameter ") + name + " must be a whole number");
    if (value < lo || value > hi)
        throw Refusal(std::string("parameter ") + name + " must be from " + std::to_string(lo) + " to " +
                      std::to_string(hi));
    return value;
}

bool Call::Flag(const char* name) const
{
    auto value = OptionalText(name);
    return value && *value == "true";
}

const Json& Call::Body()
{
    // Parsed on the first call only; later calls return the same object.
    if (!_body) {
        if (_bodyText.empty())
            throw Refusal("missing body");
        _body = ParseJson(_bodyText);
    }
    return *_body;
}

} // namespace zb::server
