// One player from the first login through every kind of request, then a restart.
#include "ServerFixture.h"

namespace zb::server::test {
namespace {

class Journey : public ServerFixture {};

bool HasItem(const Json& login, const std::string& category, const std::string& id)
{
    for (const Json& item : login["items"])
        if (item["category"] == category && item["item_id"] == id)
            return true;
    return false;
}

bool HasQuest(const Json& quests, const std::string& id)
{
    for (const Json& q : quests)
        if (q["id"] == id)
            return true;
    return false;
}

TEST_F(Journey, FromFirstLoginToLeaderboardRewardSurvivesRestart)
{
    const std::string me = "device-1";
    Json login = Ok(Get(me, "login", "osName=Linux&osVersion=6"));
    EXPECT_EQ(login["player"]["sc_bank"], 10000);
    EXPECT_EQ(login["player"]["max_unlocked_plane"], 1);
    EXPECT_EQ(login["player"]["speed_boost_free_try"], false);
    EXPECT_NE(login["player"]["id"], me);
    EXPECT_EQ(login["runners"].size(), 0u);
    EXPECT_EQ(login["stats"].size(), 30u);
    EXPECT_EQ(login["items"].size(), 0u);
    EXPECT_EQ(login["hasOfflineBonus"], false);
    EXPECT_EQ(login["experiments"].size(), 2u);
    EXPECT_TRUE(HasQuest(login["quests"], "battle_unlock"));

    // Buying: 1500, then 1500 x 1.15.
    Json bought = Ok(Post(me, "runners/buy", "price=1&level=1&level_to_count=1", RunnerBody("r1", 1, 0)));
    EXPECT_EQ(bought["player"]["sc_bank"], 8500);
    bought = Ok(Post(me, "runners/buy", "price=1&level=1&level_to_count=1", RunnerBody("r2", 1, 1)));
    EXPECT_EQ(bought["player"]["sc_bank"], 6775);
    EXPECT_EQ(bought["purchaseRecords"][0]["quantity"], 2);

    // Earning: two level-1 runners make 6 coins a 3-second lap; 30 s are 10 laps each.
    Ok(Post(me, "runners/start", "runnerId=r1", RunnerBody("r1", 1, 0)));
    Ok(Post(me, "runners/start", "runnerId=r2", RunnerBody("r2", 1, 1)));
    _clock.Advance(30);
    Json banked = Ok(Post(me, "login"));
    EXPECT_EQ(banked["player"]["sc_bank"], 6895);
    EXPECT_EQ(banked["player"]["sc_unclaimed"], 0);
    EXPECT_EQ(banked["player"]["lifetime_revenue"], 120);

    // Merging (of runners called home first) takes the second runner's home when the body says 0.
    Ok(Post(me, "runners/stop", "runnerId=r1", RunnerBody("r1", 1, 0)));
    Ok(Post(me, "runners/stop", "runnerId=r2", RunnerBody("r2", 1, 1)));
    Json merged = Ok(Post(me, "runners/merge", "runner1=r1&runner2=r2", RunnerBody("m1", 2, 0)));
    EXPECT_EQ(merged["max_unlocked_plane"], 2);

    // The first battle is the tutorial's: 750 coins for a win (half the level-1 price) plus 2% of
    // the rival's 180-coin pot.
    EXPECT_EQ(Ok(Get(me, "inventory/spend_tickets_for_battle"))["tickets"], 19);
    Json opponent = Ok(Get(me, "racingcombat"));
    EXPECT_EQ(opponent["player"]["id"], "taisho");
    EXPECT_EQ(opponent["runners"].size(), 3u);
    EXPECT_EQ(opponent["runners"][0]["owner_id"], "taisho");
    Json fight = Ok(Post(me, "racingcombat", "opponentId=taisho", R"(["non_failure"])"));
    EXPECT_EQ(fight["win"], true);
    EXPECT_EQ(fight["amount"], 750);
    EXPECT_EQ(fight["stolen"], 3);
    EXPECT_EQ(PlayerOf(me)["sc_bank"], 7648);
    EXPECT_NE(Ok(Get(me, "racingcombat"))["player"]["id"], "taisho");

    // A quest: level 4 opens quests, then three level-3 runners complete "collect_lv3" (5 gems).
    Grow(me, 4);
    for (int i = 0; i < 3; ++i)
        Grow(me, 3);
    Json claim = Ok(Post(me, "quests/claim", "questId=collect_lv3"));
    EXPECT_EQ(claim["player"]["gems"], 35);
    EXPECT_FALSE(HasQuest(claim["quests"], "collect_lv3"));

    // A purchase of 40 gems.
    Json receipt = {{"provider", "GOOGLE"},
                    {"deviceId", me},
                    {"productId", "gems_tier_1"},
                    {"receiptData", SignedReceipt("t-1", "gems_tier_1")},
                    {"transactionId", "t-1"}};
    Json verified = Ok(Post(me, "iap", "", receipt.dump()));
    EXPECT_EQ(verified["valid"], true);
    EXPECT_EQ(PlayerOf(me)["gems"], 75);

    // A leaderboard reward: 5 points leave all 30 rivals ahead, rank 31, band 11-50.
    EXPECT_EQ(Ok(Get(me, "leaderboard"))["isRunning"], true);
    Ok(Post(me, "leaderboard/points", "points=5"));
    _clock.Advance(8 * 86400);
    Json board = Ok(Get(me, "leaderboard"));
    ASSERT_EQ(board["pendingRewards"].size(), 1u);
    EXPECT_EQ(board["pendingRewards"][0]["rank"], 31);
    Json reward =
        Ok(Post(me, "leaderboard/rewards", "enrollmentId=" + board["pendingRewards"][0]["id"].get<std::string>()));
    EXPECT_EQ(reward["reward"]["lb_reward_id"], "top_fifty");
    EXPECT_EQ(reward["player"]["gems"], 85);
    EXPECT_EQ(reward["player"]["tickets"], 22);

    Json before = PlayerOf(me);
    Restart();
    EXPECT_EQ(PlayerOf(me), before);
    Json again = Ok(Get(me, "login", "osName=Linux&osVersion=6"));
    EXPECT_EQ(again["runners"].size(), 5u);
    EXPECT_TRUE(HasItem(again, "tutorial", "didBattleOnce"));
    EXPECT_TRUE(HasItem(again, "quest_claimed", "collect_lv3"));
    EXPECT_FALSE(HasQuest(again["quests"], "collect_lv3"));
    EXPECT_EQ(again["runners"][0]["stats"]["json"].get<std::string>().find("top_speed"), 2u);
}

} // namespace
} // namespace zb::server::test
