/*
 * Builds the state of new players and rivals, and carries out login, banking and name cleaning.
 * Login and Bank settle the pot before they read it, so coins earned up to this request count.
 * They change the PlayerState in memory, and a refusal leaves them as an exception.
 */
#include "server/rules/Players.h"

#include <algorithm>

#include "server/Refusal.h"
#include "server/rules/Economy.h"

namespace zb::server {

PlayerState NewPlayer(const World& world, const std::string& userId, const std::string& playerId)
{
    const Tuning& t = world.catalog.tuning;
    PlayerState s;
    Player& p = s.player;
    p.id = playerId;
    p.userId = userId;
    p.name = "Nomlet Racer " + std::to_string(world.rng.Between(100, 999));
    p.sc_bank = t.initialBalance;
    p.gems = t.initialGems;
    p.tickets = t.initialTickets;
    p.max_unlocked_plane = 1;
    p.createdAt = world.now;
    p.lastSeenAt = world.now;
    return s;
}

LoginNews Login(const World& world, PlayerState& state)
{
    SettlePot(world, state);
    Player& p = state.player;
    LoginNews news;
    int64_t away = world.now - p.lastSeenAt;
    news.offlineBonus = p.welcomed && away >= world.catalog.tuning.offlineMinTime * 1000 && p.sc_unclaimed > 0;
    // Both flags depend on welcomed as it was before this login, so it is set only after them.
    news.firstReferral = !p.welcomed && p.referred;
    p.welcomed = true;
    return news;
}

void Bank(const World& world, PlayerState& state, bool withGems, bool withAd)
{
    const Tuning& t = world.catalog.tuning;
    SettlePot(world, state);
    Player& p = state.player;
    int64_t pot = p.sc_unclaimed;
    if (withGems) {
        // Gems take precedence when both flags are set, and a refused charge leaves the pot
        // unbanked. A pot of 500 with a multiplier of 3 adds 1500 to both the bank and the
        // lifetime revenue.
        Charge(p, Currency::Gems, t.offlineGemPrice);
        pot = SaturatingMul(pot, t.offlineGemMultiplier);
    } else if (withAd) {
        pot = SaturatingMul(pot, t.offlineAdsMultiplier);
    }
    p.sc_bank = SaturatingAdd(p.sc_bank, pot);
    p.lifetime_revenue = SaturatingAdd(p.lifetime_revenue, pot);
    p.sc_unclaimed = 0;
    p.last_claim_coin_time = world.now;
}

std::string CleanName(const std::string& name)
{
    std::string out;
    int characters = 0;
    for (size_t i = 0; i < name.size() && characters < 24;) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // The lead byte gives the length: 0x41 one byte, 0xC3 two, 0xE2 three, 0xF0 four. A stray
        // 0x80 gives 0 and is refused, as is a character that the end of the name cuts off.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > name.size())
            throw Refusal("name is not UTF-8");
        if (!(length == 1 && (c < 0x20 || c == 0x7f))) {
            out.append(name, i, length);
            ++characters;
        }
        i += length;
    }
    // Trimming follows the count, so leading spaces use up some of the 24 characters. A name of
    // nothing but spaces finds no first character and is refused.
    size_t first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
    if (first == std::string::npos)
        throw Refusal("name is empty");
    return out.substr(first, last - first + 1);
}

std::vector<Experiment> Experiments(const World& world, const PlayerState& state)
{
    std::vector<Experiment> out;
    for (const std::string& name : world.catalog.experiments)
        out.push_back({state.player.id + ":" + name, state.player.id, name, "enabled", 0.5, 1.0, 1});
    return out;
}

} // namespace zb::server

namespace zb::server {

PlayerState RivalState(const World& world, const Rival& rival)
{
    // userId is left unset; the store writes an empty one as NULL, so rivals do not collide in its
    // unique column.
    PlayerState s;
    Player& p = s.player;
    p.id = rival.id;
    p.name = rival.name;
    p.fb_id = rival.fb_id;
    p.sc_bank = rival.bank;
    p.lifetime_revenue = rival.bank;
    p.welcomed = true;
    p.createdAt = p.lastSeenAt = world.now;
    int slot = 0;
    for (int level : rival.runnerLevels) {
        Runner r;
        r.owner_id = p.id;
        r.runner_id = rival.id + "-" + std::to_string(slot);
        r.level = level;
        r.slot = slot++;
        r.is_running = true;
        r.started_running_at = r.last_updated_at = world.now;
        s.runners[r.runner_id] = r;
        p.max_unlocked_plane = std::max(p.max_unlocked_plane, level);
    }
    return s;
}

} // namespace zb::server
