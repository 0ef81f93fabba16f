/*
 * Works out what runners earn, what things cost and how balances change. SettlePot is the centre:
 * it pays each runner for the time since its last update and moves that timestamp on, so the same
 * time is not paid twice. Other rules call it before they change anything that affects earnings.
 * Sums and products clamp at the limits of int64_t instead of wrapping round.
 */
#include "server/rules/Economy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "server/Refusal.h"

namespace zb::server {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

int64_t TruncateClamped(double value)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0))
        return 0;
    // The limit lies just below 2^63, about 9.223e18, because converting a larger double to
    // int64_t is undefined.
    if (value >= 9.2e18)
        return kMax;
    return int64_t(value);
}

/// A runner's place on its lap as the game keeps it: boosted milliseconds, which are whole or
/// nearly so and therefore exact in a double. The stored seconds round back onto that grid.
double RunMillis(double seconds)
{
    return std::round(seconds * 64000.0) / 64.0;
}

/// Pay points passed between two places: a lap pays at three quarters of its length, where the game
/// pays it into the chest. The game counts with the same expression.
int64_t PayPoints(double beforeMs, double afterMs, double lapMs)
{
    // Adding 0.25 moves the step of floor to three quarters of a lap, and 1e-9 absorbs rounding
    // just short of it. With a lap of 4000 ms, going from 1000 to 7000 passes 3000 and 7000:
    // floor(2.0) - floor(0.5) = 2 pays. `lapMs` must be above zero.
    auto passed = [lapMs](double ms) { return std::floor(ms / lapMs + 0.25 + 1e-9); };
    return TruncateClamped(passed(afterMs) - passed(beforeMs));
}

/// Coins a runner earns over `ms` milliseconds at a constant speed, moving it on its lap.
int64_t EarnOver(const Stats& row, Runner& r, int64_t ms, float speed, int64_t pay)
{
    const double before = RunMillis(r.running_seconds);
    const double after = before + double(ms) * double(speed);
    // The place is not wrapped at the end of a lap; it keeps growing. Splitting a stretch of time
    // therefore loses no pay point, as each piece starts from where the last one ended.
    r.running_seconds = after / 1000.0;
    return SaturatingMul(PayPoints(before, after, row.loop_time * 1000.0), pay);
}

} // namespace

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t out;
    // Only two numbers of the same sign can overflow, so the sign of `b` tells which limit was
    // crossed.
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? kMax : std::numeric_limits<int64_t>::min();
    return out;
}

int64_t SaturatingMul(int64_t a, int64_t b)
{
    int64_t out;
    // A negative factor gives 0 rather than a negative product; a product that is too large gives
    // the maximum.
    if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &out))
        return a < 0 || b < 0 ? 0 : kMax;
    return out;
}

int64_t GrowingPrice(int64_t base, float ratio, int64_t count)
{
    // The price is worked out in float, which keeps about seven digits, so computing it in double
    // would change large prices. For example, base 100 with ratio 1.5 after two purchases costs
    // 225.
    float price = float(base) * std::pow(ratio, float(count));
    return TruncateClamped(double(price));
}

int64_t CoinPrice(const World& world, const PlayerState& state, int level)
{
    const Stats* row = world.catalog.Row(level);
    if (!row)
        return 0;
    int64_t bought = state.Item(Category::Purchases, std::to_string(level));
    return GrowingPrice(row->sc_price, world.catalog.tuning.priceUpRatio, bought);
}

int64_t SkipCost(const World& world, const PlayerState& state, int64_t skip)
{
    const Tuning& t = world.catalog.tuning;
    int level = std::max(1, state.player.max_unlocked_plane - t.coinsPurchaseDepth);
    // Each skip multiplies the cost again: a price of 1000 with both percentages at 0.5 and an
    // inflation of 2 costs 2000 at skip 3. The exponent stops at 1000.
    float cost = float(CoinPrice(world, state, level)) * t.rewardPricePercent * t.rewardSkipPercent *
                 std::pow(t.skipInflation, float(std::min<int64_t>(skip, 1000)));
    return TruncateClamped(double(cost));
}

void SettlePot(const World& world, PlayerState& state)
{
    const Tuning& t = world.catalog.tuning;
    const Player& p = state.player;
    for (auto& [id, r] : state.runners) {
        const Stats* row = world.catalog.Row(r.level);
        const int64_t from = r.last_updated_at;
        if (r.is_running && row && row->loop_time > 0 && from < world.now) {
            // The stretch is cut at each edge of both boost windows, so the speed and the pay are
            // constant within a piece. From 0 to 100 with a speed window of 40 to 70, the pieces
            // are 0-40, 40-70 and 70-100, and only the middle one is fast.
            std::vector<int64_t> cuts{from,
                                      world.now,
                                      p.speed_boost_start_time,
                                      p.speed_boost_end_time,
                                      p.ufo_boost_start_time,
                                      p.ufo_boost_end_time};
            std::sort(cuts.begin(), cuts.end());
            for (size_t i = 0; i + 1 < cuts.size(); ++i) {
                int64_t a = std::max(cuts[i], from), b = std::min(cuts[i + 1], world.now);
                // Skips empty pieces and those that lie wholly before the last update or after
                // now.
                if (a >= b)
                    continue;
                // Testing the start of a piece is enough, as no window edge falls inside it.
                bool fast = a >= p.speed_boost_start_time && a < p.speed_boost_end_time;
                bool rich = a >= p.ufo_boost_start_time && a < p.ufo_boost_end_time;
                // The game multiplies a lap under the coin boost by the one multiplier, whatever
                // granted the boost, and shows that in the chest.
                int64_t coins = EarnOver(*row, r, b - a, fast ? t.speedMultiplier : 1.0f,
                                         rich ? SaturatingMul(row->sc_per_loop, t.ufoMultiplier) : row->sc_per_loop);
                state.player.sc_unclaimed = SaturatingAdd(state.player.sc_unclaimed, coins);
            }
        }
        // Idle runners move on too, so time spent standing still is not paid once they start. The
        // max keeps the timestamp from going backwards.
        r.last_updated_at = std::max(r.last_updated_at, world.now);
    }
}

// Limits pay for time away by settling as though the clock had stopped at the cap: with a cap of 2
// hours and 5 hours away, 2 are paid and 3 dropped. It must run before a SettlePot at the real
// time, which would pay the whole absence.
void SkipTimeAway(const World& world, PlayerState& state)
{
    const int64_t capEnd =
        SaturatingAdd(state.player.lastSeenAt, SaturatingMul(world.catalog.tuning.offlineMaxTime, 1000));
    if (world.now <= capEnd)
        return;
    SettlePot(World{world.catalog, capEnd, world.rng}, state);
    // Moves the timestamps to the real time so that a later settlement does not pay the dropped
    // part.
    for (auto& [id, r] : state.runners)
        r.last_updated_at = std::max(r.last_updated_at, world.now);
}

void Charge(Player& player, Currency currency, int64_t amount)
{
    // A negative amount would raise the balance instead of lowering it. Both checks come before
    // the subtraction, so a refused charge takes nothing.
    if (amount < 0)
        throw Refusal("negative amount");
    int64_t& balance = currency == Currency::Coins  ? player.sc_bank
                       : currency == Currency::Gems ? player.gems
                                                    : player.tickets;
    if (balance < amount)
        throw Refusal(currency == Currency::Coins  ? "not enough coins"
                      : currency == Currency::Gems ? "not enough gems"
                                                   : "not enough tickets");
    balance -= amount;
}

void Grant(Player& player, Currency currency, int64_t amount)
{
    int64_t& balance = currency == Currency::Coins  ? player.sc_bank
                       : currency == Currency::Gems ? player.gems
                                                    : player.tickets;
    // A negative amount counts as zero, so a grant cannot take anything away.
    balance = SaturatingAdd(balance, std::max<int64_t>(0, amount));
}

Currency CurrencyNamed(const std::string& name)
{
    if (name == "coins")
        return Currency::Coins;
    if (name == "gems")
        return Currency::Gems;
    if (name == "tickets")
        return Currency::Tickets;
    throw Refusal("unknown currency " + name);
}

bool QuestsUnlocked(const World& world, const PlayerState& state)
{
    return world.catalog.Enrolls("quest_system_v1") &&
           state.player.max_unlocked_plane >= world.catalog.tuning.questsUnlockLevel;
}

// Progress made before quests unlock is dropped, not saved for later.
void CountQuestProgress(const World& world, PlayerState& state, const std::string& key)
{
    if (QuestsUnlocked(world, state))
        state.AddItem(Category::QuestCounters, key, 1);
}

} // namespace zb::server
