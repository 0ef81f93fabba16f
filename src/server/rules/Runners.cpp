#include "server/rules/Runners.h"

#include <algorithm>

#include "server/Refusal.h"
#include "server/rules/Economy.h"

namespace zb::server {
namespace {

void CheckLevel(const World& world, int level)
{
    if (level < 1 || level > world.catalog.MaxLevel())
        throw Refusal("level must be from 1 to " + std::to_string(world.catalog.MaxLevel()));
}

void CheckSlot(int slot)
{
    if (slot < 0 || slot >= kMaxSlots)
        throw Refusal("slot must be from 0 to 11");
}

/// True when the runner is stored already (a repeated request); refuses a mismatching repeat.
bool AlreadyStored(const PlayerState& state, const Runner& runner)
{
    auto it = state.runners.find(runner.runner_id);
    if (it == state.runners.end())
        return false;
    if (it->second.level != runner.level)
        throw Refusal("runner id already used", 409);
    return true;
}

void Store(const World& world, PlayerState& state, Runner runner)
{
    runner.owner_id = state.player.id;
    runner.running_seconds = 0;
    runner.started_running_at = runner.is_running ? world.now : 0;
    runner.last_updated_at = world.now;
    state.runners[runner.runner_id] = runner;
}

void CheckRoom(const PlayerState& state)
{
    if (state.runners.size() >= size_t(kMaxSlots))
        throw Refusal("the table is full", 409);
}

/// The highest level a free drop of the table may have: what the drop rule gives at any highest level
/// reached so far. The game applies the rule to the highest level of the last reply it holds, which
/// a merge still on its way may have raised here, so a level below the rule's is honest too.
int FreeDropCeiling(const World& world, const PlayerState& state)
{
    const bool fromRows = world.catalog.Enrolls("tuned_free_drops_v1");
    int ceiling = 0;
    for (int reached = 1; reached <= state.player.max_unlocked_plane; ++reached) {
        const Stats* row = world.catalog.Row(reached);
        const int level =
            fromRows && row ? row->free_drop_runner_level : std::max(1, reached - world.catalog.tuning.freeDropDepth);
        ceiling = std::max(ceiling, level);
    }
    return ceiling;
}

/// The game waits the whole interval after each drop's reply, on its frames' clock, so the next drop
/// arrives at most a frame short of it; the slack covers that and clocks that differ a little.
constexpr int64_t kFreeDropSlackMs = 1000;

void CheckFreeDrop(const World& world, const PlayerState& state, int level)
{
    const int ceiling = FreeDropCeiling(world, state);
    if (level > ceiling)
        throw Refusal("a free drop is of level " + std::to_string(ceiling) + " at most", 403);
    const int64_t interval = SaturatingMul(std::max<int64_t>(0, world.catalog.tuning.freeDropMinInterval), 1000);
    const int64_t since = world.now - state.player.lastFreeDropAt;
    // A clock set back since the last drop is not held against the player.
    if (since >= 0 && since < interval - kFreeDropSlackMs)
        throw Refusal("the next free drop is not due yet", 403);
}

} // namespace

Runner& OwnedRunner(PlayerState& state, const std::string& runnerId)
{
    auto it = state.runners.find(runnerId);
    if (it == state.runners.end())
        throw Refusal("no runner " + runnerId + " of this player", 404);
    return it->second;
}

void BuyRunner(const World& world, PlayerState& state, const Purchase& buy)
{
    const Tuning& t = world.catalog.tuning;
    CheckLevel(world, buy.level);
    CheckLevel(world, buy.levelToCount);
    if (buy.runner.level != buy.level)
        throw Refusal("runner level differs from the level bought");
    if (AlreadyStored(state, buy.runner))
        return;
    int highest = state.player.max_unlocked_plane;
    int depth = buy.withGems ? t.gemPurchaseDepth : t.coinsPurchaseDepth;
    // The first two levels are always for sale with coins, once they have been reached.
    int forSale = std::max(1, highest - depth);
    if (!buy.withGems)
        forSale = std::max(forSale, std::min(2, highest));
    if (buy.levelToCount > forSale)
        throw Refusal("level " + std::to_string(buy.levelToCount) + " is not for sale yet", 403);
    int upgradeTop = std::max(buy.levelToCount, std::min(highest, buy.levelToCount + t.upgradeDepth));
    if (buy.level < buy.levelToCount || buy.level > upgradeTop)
        throw Refusal("no such upgrade", 403);
    CheckSlot(buy.runner.slot);
    CheckRoom(state);
    SettlePot(world, state);
    if (buy.withGems) {
        int64_t price = world.catalog.Row(buy.level)->gem_price;
        if (price <= 0)
            throw Refusal("this level has no gem price", 403);
        Charge(state.player, Currency::Gems, price);
    } else {
        Charge(state.player, Currency::Coins, CoinPrice(world, state, buy.levelToCount));
    }
    state.AddItem(Category::Purchases, std::to_string(buy.levelToCount), 1);
    Store(world, state, buy.runner);
    CountQuestProgress(world, state, "runner_lv_" + std::to_string(buy.level));
}

void FreeRunner(const World& world, PlayerState& state, Runner runner, int level, const std::string& reason)
{
    if (reason != "free_drop" && reason != "ads" && reason != "social_gift")
        throw Refusal("unknown reason " + reason);
    CheckLevel(world, level);
    if (runner.level != level)
        throw Refusal("runner level differs from the level given");
    // A friend's gift is at least a level 2 runner, even for a player who has not reached it.
    const int reached =
        reason == "social_gift" ? std::max(state.player.max_unlocked_plane, 2) : state.player.max_unlocked_plane;
    if (level > reached)
        throw Refusal("free runners come only from levels reached", 403);
    if (AlreadyStored(state, runner))
        return;
    if (reason == "ads" &&
        world.now - state.player.last_free_nomlet_ad_watch < SaturatingMul(world.catalog.tuning.freeAdInterval, 1000))
        throw Refusal("the next video runner is not due yet", 403);
    if (reason == "free_drop")
        CheckFreeDrop(world, state, level);
    CheckSlot(runner.slot);
    CheckRoom(state);
    SettlePot(world, state);
    if (reason == "ads")
        state.player.last_free_nomlet_ad_watch = world.now;
    if (reason == "free_drop")
        state.player.lastFreeDropAt = world.now;
    Store(world, state, runner);
}

void MergeRunners(const World& world, PlayerState& state, const std::string& first, const std::string& second,
                  Runner merged)
{
    CheckLevel(world, merged.level);
    bool repeat = state.runners.count(merged.runner_id) && !state.runners.count(first) && !state.runners.count(second);
    if (AlreadyStored(state, merged) && repeat)
        return;
    if (first == second)
        throw Refusal("a runner cannot merge with itself");
    SettlePot(world, state);
    Runner a = OwnedRunner(state, first), b = OwnedRunner(state, second);
    if (a.is_running || b.is_running)
        throw Refusal("a runner out on the track does not merge", 409);
    if (a.level != b.level)
        throw Refusal("runners of different levels do not merge");
    if (a.level >= world.catalog.MaxLevel())
        throw Refusal("runners of the top level do not merge");
    if (merged.level != a.level + 1)
        throw Refusal("merged runner must be one level higher");
    if (state.runners.count(merged.runner_id))
        throw Refusal("runner id already used", 409);
    state.runners.erase(first);
    state.runners.erase(second);
    if (merged.slot == 0)
        merged.slot = b.slot;
    CheckSlot(merged.slot);
    Store(world, state, merged);
    // Counted against the level reached before this merge, as the game counts it: the merge that
    // opens quests is not yet counted.
    CountQuestProgress(world, state, "runner_lv_" + std::to_string(merged.level));
    state.player.max_unlocked_plane = std::max(state.player.max_unlocked_plane, merged.level);
}

void SetRunning(const World& world, PlayerState& state, const std::string& runnerId, bool running)
{
    SettlePot(world, state);
    Runner& r = OwnedRunner(state, runnerId);
    if (r.is_running == running)
        return;
    r.is_running = running;
    r.running_seconds = 0;
    r.started_running_at = running ? world.now : 0;
    r.last_updated_at = world.now;
}

void TrashRunner(const World& world, PlayerState& state, const std::string& runnerId)
{
    SettlePot(world, state);
    OwnedRunner(state, runnerId);
    state.runners.erase(runnerId);
}

void MoveRunner(PlayerState& state, const std::string& runnerId, int slot)
{
    CheckSlot(slot);
    OwnedRunner(state, runnerId).slot = slot;
}

bool AddGrantedRunners(const World& world, PlayerState& state, std::vector<Runner> runners, int level)
{
    CheckLevel(world, level);
    if (runners.empty())
        throw Refusal("no runners in the body");
    bool stored = false;
    for (const Runner& r : runners) {
        if (r.level != level)
            throw Refusal("runner level differs from the level given");
        stored = AlreadyStored(state, r) || stored;
    }
    if (stored)
        return false;
    SettlePot(world, state);
    for (Runner& r : runners) {
        r.slot = std::clamp(r.slot, 0, kMaxSlots - 1);
        Store(world, state, r);
    }
    return true;
}

} // namespace zb::server
