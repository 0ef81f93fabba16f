/*
 * Opens the speed and coin windows and admits granted runners, after checking the reason given for
 * each. The windows are only start and end times on the player; SettlePot later reads them to work
 * out earnings. Both boost functions therefore settle the pot before they touch a window.
 */
#include "server/rules/Boosts.h"

#include <algorithm>

#include "server/Refusal.h"
#include "server/rules/Economy.h"
#include "server/rules/Runners.h"

namespace zb::server {
namespace {

// Time is not added up: opening 300 seconds with 100 left gives 300, and with 600 left changes
// nothing. While the window is open its start stays put, so running time since then still counts
// as boosted.
void OpenWindow(int64_t now, int64_t seconds, int64_t& start, int64_t& end)
{
    if (end <= now)
        start = now;
    end = std::max(end, now + seconds * 1000);
}

void PromoRunners(const World& world, PlayerState& state, const std::string& code, int level, size_t count)
{
    const Promo* promo = world.catalog.FindPromo(code);
    if (!promo || state.Item(Category::Server, "promo:" + code) == 0)
        throw Refusal("promo code not redeemed", 403);
    // The count is tested for being positive before the cast, since a negative number would turn
    // into a huge size_t.
    if (promo->nomlet_count <= 0 || promo->nomlet_level != level || count > size_t(promo->nomlet_count))
        throw Refusal("promo code grants no such runners", 403);
    if (state.Item(Category::Server, "promo_runners:" + code) != 0)
        throw Refusal("promo runners already granted", 409);
    // Marks the code as used whatever the number of runners taken, so a smaller grant cannot be
    // topped up later.
    state.AddItem(Category::Server, "promo_runners:" + code, 1);
}

} // namespace

void SpeedBoost(const World& world, PlayerState& state, const std::string& reason)
{
    const Tuning& t = world.catalog.tuning;
    Player& p = state.player;
    if (reason != "free" && reason != "ads" && reason != "gems" && reason != "fb")
        throw Refusal("unknown reason " + reason);
    // Opening a window after an old one has ended overwrites its start. Without settling first,
    // unpaid time inside the old window would lose its boost.
    SettlePot(world, state);
    if (reason == "free") {
        if (p.speed_boost_free_try)
            throw Refusal("the free speed boost is used", 409);
        p.speed_boost_free_try = true;
    }
    // Charge throws when the gems do not suffice, which leaves the window unopened.
    if (reason == "gems")
        Charge(p, Currency::Gems, t.speedGemPrice);
    if (reason == "fb")
        p.last_facebook_post_time = world.now;
    OpenWindow(world.now, reason == "fb" ? t.speedFbTime : t.speedTime, p.speed_boost_start_time,
               p.speed_boost_end_time);
}

void UfoBoost(const World& world, PlayerState& state, const std::string& reason)
{
    const Tuning& t = world.catalog.tuning;
    Player& p = state.player;
    if (reason != "ads" && reason != "gems" && reason != "fb")
        throw Refusal("unknown reason " + reason);
    SettlePot(world, state);
    if (reason == "gems")
        Charge(p, Currency::Gems, t.ufoGemPrice);
    if (reason == "fb")
        p.last_facebook_post_time = world.now;
    OpenWindow(world.now, t.ufoTime, p.ufo_boost_start_time, p.ufo_boost_end_time);
    p.ufo_boost_reason = reason;
}

void UfoRunners(const World& world, PlayerState& state, const std::string& reason, int level,
                std::vector<Runner> runners)
{
    const Tuning& t = world.catalog.tuning;
    bool promo = reason.rfind("promo_", 0) == 0;
    if (!promo && reason != "ufo" && reason != "gems" && reason != "fb")
        throw Refusal("unknown reason " + reason);
    // Promo grants get the widest limit here because PromoRunners checks them against the promo's
    // own count and level.
    size_t most = reason == "fb" ? 12 : promo ? size_t(kMaxSlots) : 4;
    if (runners.size() > most)
        throw Refusal("too many runners", 403);
    // A player who has reached only level 1 may still receive level 2.
    if (!promo && level > std::max(state.player.max_unlocked_plane, 2))
        throw Refusal("runners come only from levels reached", 403);
    if (!AddGrantedRunners(world, state, runners, level))
        return; // a repeat: granted and charged already
    // The prefix "promo_" has six characters, so "promo_ABC" passes on "ABC".
    if (promo)
        PromoRunners(world, state, reason.substr(6), level, runners.size());
    if (reason == "gems")
        Charge(state.player, Currency::Gems, t.ufoGemPrice);
    if (reason == "fb")
        state.player.last_facebook_post_time = world.now;
}

} // namespace zb::server
