// The table's free drops as the server grants them: at most the level the drop rule gives at the
// highest level reached, and one an interval, with the slack that the game's own timing needs.
#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "server/Catalog.h"
#include "server/Refusal.h"
#include "server/rules/Players.h"
#include "server/rules/Runners.h"
#include "support/Seeds.h"

namespace zb::server::test {
namespace {

constexpr int64_t kStart = 1'767'225'600'000;

/// The shipped data with a shallow drop depth (3) and a drop table that falls back at level 7.
Catalog Data(bool tuned)
{
    Catalog c = LoadCatalog(std::string(ZB_SOURCE_ASSETS) + "/server",
                            std::string(ZB_SOURCE_ASSETS) + "/data/runner_stats.json");
    c.tuning.freeDropDepth = 3;
    c.tuning.freeDropMinInterval = 15;
    c.stats[5].free_drop_runner_level = 5;
    c.stats[6].free_drop_runner_level = 2;
    if (tuned)
        c.experiments.push_back("tuned_free_drops_v1");
    return c;
}

Runner Posted(const std::string& id, int level)
{
    Runner r;
    r.runner_id = id;
    r.level = level;
    return r;
}

struct Case {
    const char* name;
    bool tuned;
    int highest;
    int level;
    std::optional<double> sinceLastDrop; ///< seconds since the last free drop granted, when there was one
    bool granted;
};

TEST(FreeDrops, ComeAtMostAtTheRulesLevelAndOneAnInterval)
{
    const std::vector<Case> cases = {
        {"the rule's level", false, 6, 3, {}, true},
        {"above the rule's level", false, 6, 4, {}, false},
        {"a level counted before a merge raised the highest", false, 6, 2, {}, true},
        {"level 1 at the least", false, 2, 1, {}, true},
        {"the highest level itself", false, 2, 2, {}, false},
        {"the table's level", true, 6, 5, {}, true},
        {"above the table's level", true, 6, 6, {}, false},
        {"the table's level at a highest reached before", true, 7, 5, {}, true},
        {"a whole interval after the last", false, 6, 3, 15.0, true},
        {"inside the slack", false, 6, 3, 14.2, true},
        {"too soon", false, 6, 3, 13.9, false},
        {"the clock set back since the last", false, 6, 3, -60.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Catalog catalog = Data(c.tuned);
        Rng rng(1);
        PlayerState s = NewPlayer(World{catalog, kStart, rng}, "u", "p");
        s.player.max_unlocked_plane = c.highest;
        int64_t now = kStart + 3'600'000;
        if (c.sinceLastDrop) {
            FreeRunner(World{catalog, now, rng}, s, Posted("last", 1), 1, "free_drop");
            now += int64_t(*c.sinceLastDrop * 1000);
        }
        const size_t before = s.runners.size();
        const World world{catalog, now, rng};
        if (c.granted) {
            EXPECT_NO_THROW(FreeRunner(world, s, Posted("drop", c.level), c.level, "free_drop"));
            EXPECT_EQ(s.runners.size(), before + 1);
        } else {
            try {
                FreeRunner(world, s, Posted("drop", c.level), c.level, "free_drop");
                ADD_FAILURE() << "granted";
            } catch (const Refusal& refusal) {
                EXPECT_EQ(refusal.Status(), 403) << refusal.what();
            }
            EXPECT_EQ(s.runners.size(), before);
        }
    }
}

TEST(FreeDrops, ARepeatInsideTheIntervalIsAnsweredAsTheFirstAndGiftsDoNotWait)
{
    const Catalog catalog = Data(false);
    Rng rng(1);
    const World world{catalog, kStart, rng};
    PlayerState s = NewPlayer(world, "u", "p");
    FreeRunner(world, s, Posted("drop", 1), 1, "free_drop");
    EXPECT_NO_THROW(FreeRunner(world, s, Posted("drop", 1), 1, "free_drop"));
    EXPECT_NO_THROW(FreeRunner(world, s, Posted("gift", 1), 1, "social_gift"));
    EXPECT_NO_THROW(FreeRunner(world, s, Posted("gift2", 2), 2, "social_gift"));
    EXPECT_EQ(s.runners.size(), 3u);
}

/// The level the game drops at when its last reply said `highest`.
int GameDropLevel(const Catalog& c, bool tuned, int highest)
{
    return tuned ? c.Row(highest)->free_drop_runner_level : std::max(1, highest - c.tuning.freeDropDepth);
}

/// The game as it times and levels its drops: after a drop's reply it waits a whole number of seconds
/// from the interval up, and the frame it counts from may have begun up to a third of a second before
/// the drop was served; it levels the drop by the highest level of the last reply it read, which
/// merges served since may have raised. Such a game is never refused. Between its drops a cheat asks
/// one level above anything it could honestly ask, or a second and a millisecond too soon: always refused.
TEST(FreeDrops, AnHonestGameIsNeverRefusedAndOneLevelOrASecondMoreAlwaysIs)
{
    const auto [first, last] = zb::test::SeedsFrom("ZB_FREE_DROP_SEEDS", 1, 40);
    for (uint64_t seed = first; seed <= last; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const bool tuned = seed % 2 == 1;
        const Catalog catalog = Data(tuned);
        std::mt19937_64 chance(seed);
        Rng rng(seed);
        PlayerState s = NewPlayer(World{catalog, kStart, rng}, "u", "p");
        int64_t now = kStart, served = kStart;
        int heard = 1, honestTop = 1;
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Merges raise the highest level now and then; the game hears of it with their reply.
            if (chance() % 3 == 0 && s.player.max_unlocked_plane < catalog.MaxLevel())
                honestTop = std::max(honestTop, GameDropLevel(catalog, tuned, ++s.player.max_unlocked_plane));
            if (chance() % 2 == 0)
                heard = s.player.max_unlocked_plane;
            const int64_t replied = served + int64_t(chance() % 2000);
            now = replied + int64_t(15 + chance() % 15) * 1000 - int64_t(chance() % 334);
            const World world{catalog, now, rng};
            const World early{catalog, served + 15'000 - 1'001, rng};
            for (const auto& [when, level] : {std::pair{&world, honestTop + 1}, std::pair{&early, 1}}) {
                if (level > catalog.MaxLevel() || (when == &early && step == 0))
                    continue; // no level above the top, and nothing to be early for before the first drop
                try {
                    FreeRunner(*when, s, Posted("cheat", level), level, "free_drop");
                    ADD_FAILURE() << "a cheat of level " << level << " granted";
                } catch (const Refusal& refusal) {
                    EXPECT_EQ(refusal.Status(), 403);
                }
            }
            const int level = GameDropLevel(catalog, tuned, heard);
            const std::string id = "d" + std::to_string(step);
            ASSERT_NO_THROW(FreeRunner(world, s, Posted(id, level), level, "free_drop")) << "level " << level;
            ASSERT_EQ(s.runners.count("cheat"), 0u);
            s.runners.erase(id); // merged or trashed: the table keeps room
            served = now;
        }
    }
}

} // namespace
} // namespace zb::server::test
