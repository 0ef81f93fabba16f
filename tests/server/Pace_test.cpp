// The balance: the runner rows keep within the game's bars and numbers, and a simple simulated player
// who plays steadily reaches the levels at the intended pace. The figures are printed.
#include <cmath>
#include <cstdio>
#include <map>

#include <gtest/gtest.h>

#include "server/Catalog.h"
#include "server/rules/Economy.h"
#include "server/rules/Players.h"
#include "server/rules/Runners.h"

namespace zb::server::test {
namespace {

Catalog Data()
{
    return LoadCatalog(std::string(ZB_SOURCE_ASSETS) + "/server",
                       std::string(ZB_SOURCE_ASSETS) + "/data/runner_stats.json");
}

/// Seconds a racer needs for three laps: speed grows by acceleration/40 up to top_speed/400.
double RaceSeconds(const Stats& row)
{
    double top = row.top_speed / 400.0, accel = row.acceleration / 40.0;
    double rampTime = top / accel, rampLaps = top * rampTime / 2;
    return rampTime + (3 - rampLaps) / top;
}

TEST(ServerBalance, RowsStayWithinTheBarsAndNumbers)
{
    Catalog c = Data();
    ASSERT_EQ(c.stats.size(), 30u);
    Rng rng(1);
    World world{c, 0, rng};
    PlayerState s;
    for (const Stats& row : c.stats) {
        SCOPED_TRACE(row.level);
        EXPECT_LE(row.attack, 32);
        EXPECT_LE(row.speed, 270);
        EXPECT_LE(row.top_speed, 270);
        EXPECT_LE(row.steal, 23);
        EXPECT_GE(RaceSeconds(row), 5.0);
        EXPECT_LE(RaceSeconds(row), 15.0);
        for (int column : {row.store_free_runner_level, row.ufo_free_runner_level, row.free_drop_runner_level,
                           row.free_gift_runner_level}) {
            EXPECT_GE(column, 1);
            EXPECT_LE(column, 30);
        }
        if (row.level > 1) {
            const Stats& below = c.stats[size_t(row.level - 2)];
            double ratio = (row.sc_per_loop / row.loop_time) / (below.sc_per_loop / below.loop_time);
            EXPECT_GT(ratio, 2.0);
            EXPECT_LT(ratio, 2.5);
        }
        // Prices and a full three-hour pot at five times five stay far from the 64-bit limit.
        s.items[{Category::Purchases, std::to_string(row.level)}] = 400;
        EXPECT_GT(CoinPrice(world, s, row.level), 0);
        double pot = double(row.sc_per_loop) / row.loop_time * 10800 * 25 * 12;
        EXPECT_LT(pot, 9e18);
    }
    EXPECT_EQ(GrowingPrice(1'000'000'000'000, 1.15f, 1000), INT64_MAX);
}

/// A player who keeps the table busy: takes every free drop, merges every pair, buys the best
/// runner for coins whenever it can and banks every five seconds. Returns the minute of each level.
std::map<int, double> SimulatePlayer(const Catalog& c, int minutes)
{
    Rng rng(11);
    int64_t now = 1'767'225'600'000;
    World world{c, now, rng};
    PlayerState s = NewPlayer(world, "sim", "sim");
    std::map<int, double> reached{{1, 0.0}};
    int serial = 0;
    auto fresh = [&](int level) {
        Runner r;
        r.runner_id = "r" + std::to_string(++serial);
        r.level = level;
        r.is_running = true;
        return r;
    };
    int64_t nextDrop = now + 20'000;
    for (int second = 1; second <= minutes * 60; ++second) {
        World w{c, now + int64_t(second) * 1000, rng};
        int h = s.player.max_unlocked_plane;
        if (w.now >= nextDrop && s.runners.size() < size_t(kMaxSlots)) {
            int level = std::max(1, h - 12);
            FreeRunner(w, s, fresh(level), level, "free_drop");
            nextDrop = w.now + rng.Between(15, 29) * 1000;
        }
        if (second % 5 == 0)
            Bank(w, s, false, false);
        for (bool merged = true; merged;) {
            merged = false;
            std::map<int, std::string> seen;
            for (const auto& [id, r] : s.runners) {
                if (r.level < c.MaxLevel() && seen.count(r.level)) {
                    const std::string first = seen[r.level], second = id; // the player calls both home
                    SetRunning(w, s, first, false);
                    SetRunning(w, s, second, false);
                    MergeRunners(w, s, first, second, fresh(r.level + 1));
                    merged = true;
                    break;
                }
                seen[r.level] = id;
            }
        }
        int buyLevel = std::max(1, s.player.max_unlocked_plane - c.tuning.coinsPurchaseDepth);
        while (s.runners.size() < size_t(kMaxSlots) && s.player.sc_bank >= CoinPrice(w, s, buyLevel))
            BuyRunner(w, s, {fresh(buyLevel), buyLevel, buyLevel, false});
        if (s.runners.size() == size_t(kMaxSlots)) {
            std::map<int, std::string> seen;
            bool pair = false;
            for (const auto& [id, r] : s.runners)
                pair = pair || !seen.emplace(r.level, id).second;
            if (!pair)
                TrashRunner(w, s, seen.begin()->second);
        }
        reached.emplace(s.player.max_unlocked_plane, second / 60.0);
    }
    return reached;
}

TEST(ServerBalance, SimulatedPlayerOpensBattlesInAboutTenMinutesAndReachesLevelTenWithinTheHour)
{
    auto reached = SimulatePlayer(Data(), 180);
    std::printf("simulated steady play, minute each level is first reached:\n");
    for (const auto& [level, minute] : reached)
        std::printf("  level %2d at %6.1f min\n", level, minute);
    ASSERT_TRUE(reached.count(6));
    ASSERT_TRUE(reached.count(10));
    EXPECT_GE(reached[6], 7.0);
    EXPECT_LE(reached[6], 14.0);
    EXPECT_LE(reached[10], 60.0);
}

} // namespace
} // namespace zb::server::test
