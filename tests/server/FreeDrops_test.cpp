// The table's free drops as the server grants them: at most the level the drop rule gives at the
// highest level reached, and one an interval, with the slack that the game's own timing needs.
#include <optional>

#include <gtest/gtest.h>

#include "server/Catalog.h"
#include "server/Refusal.h"
#include "server/rules/Players.h"
#include "server/rules/Runners.h"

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

} // namespace
} // namespace zb::server::test
