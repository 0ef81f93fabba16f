// The leaderboard played through the real game against the local server: a battle won reports a
// point, the HUD's widget and the screen show it, and once the event has ended its reward is
// claimed and shown.
#include <gtest/gtest.h>

#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "screens/inbox/Inbox.h"
#include "screens/leaderboard/LeaderboardMgr.h"
#include "screens/rewards/RewardUI.h"
#include "support/GameDriver.h"
#include "support/Gifts.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

Ref<RemoteDataMgr> Data()
{
    return RemoteDataMgr::_inst();
}

Ref<LeaderboardMgr> Board()
{
    return LeaderboardMgr::Inst();
}

bool Ready()
{
    return test::GameDriver::Ready() && Board() && Board()->IsEventRunning();
}

/// Battles open from level 1, without the quest system.
std::filesystem::path OpenBattles(const std::filesystem::path& folder)
{
    return test::ServerAssetsWith(folder,
                                  {{"game_config.json", "\"battle_unlock_level\": 6", "\"battle_unlock_level\": 1"},
                                   {"server.json", "\"quest_system_v1\",", ""}});
}

int64_t MyPoints()
{
    return Board()->_data->enrollment->points;
}

std::string Shown(const Ref<Text>& label)
{
    return label ? label->GetText() : "(none)";
}

size_t RewardMessages()
{
    const auto& items = Inbox::Inst()->MessageItems();
    return size_t(
        std::count_if(items.begin(), items.end(), [](const auto& m) { return m->_catgory == "leaderboard"; }));
}

bool ScreenOpen()
{
    return Board()->_mainGO->ActiveSelf() && !LoadingUI::IsShowing();
}

TEST(LeaderboardPlay, AWonBattleScoresAPointWhoseRewardIsClaimedAfterTheEvent)
{
    const test::TempFolder folder;
    test::GameDriver game(
        {.pictures = true, .dataDir = folder.StoryTold().path(), .serverAssets = OpenBattles(folder.path())});
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    ASSERT_TRUE(test::GiveRunners(game, 1, 1));
    game.RunFor(2);
    ASSERT_TRUE(game.Find("LeaderboardButton"));
    EXPECT_NE(Shown(Board()->_widgetCoundownText).find("D "), std::string::npos) << "a week-long event";
    EXPECT_EQ(MyPoints(), 0);

    // The battle report of a win adds the point.
    auto opponent = Data()->GetOpponent("", "");
    ASSERT_TRUE(game.RunUntilReplied([&] { return opponent.IsDone(); }));
    ASSERT_TRUE(Data()->_opponent);
    auto fight = Data()->Fight(Data()->_opponent->id, {"non_failure"});
    ASSERT_TRUE(game.RunUntilReplied([&] { return fight.IsDone() && MyPoints() == 1; }));
    game.Step();
    EXPECT_EQ(Shown(Board()->_widgetRankText), std::to_string(Board()->_data->enrollment->rank));
    game.Picture("leaderboard-hud.png");

    // Wins in quick succession: the first goes out at once, the next two together.
    auto report = Board()->ReportPoints(1);
    EXPECT_EQ(Board()->PendingPoints(), 0);
    Board()->ReportPoints(1);
    Board()->ReportPoints(1);
    EXPECT_EQ(Board()->PendingPoints(), 2);
    ASSERT_TRUE(game.RunUntilReplied([&] { return report.IsDone() && MyPoints() == 4; }));

    // A report that fails loses its point.
    game.StopServer();
    auto lost = Board()->ReportPoints(1);
    ASSERT_TRUE(game.RunUntilReplied([&] { return lost.IsDone(); }, 120));
    game.RestartServer();
    EXPECT_EQ(Board()->PendingPoints(), 0);
    auto fetch = Board()->GetLeaderboardData();
    ASSERT_TRUE(game.RunUntilReplied([&] { return fetch.IsDone(); }));
    EXPECT_EQ(MyPoints(), 4);

    // An opening that finds no event ends at once, and the next one opens.
    Board()->_data->isRunning = false;
    Board()->ShowLeaderboard();
    game.RunFor(0.5);
    EXPECT_FALSE(Board()->_mainGO->ActiveSelf());
    Board()->_data->isRunning = true;
    auto renamed = Data()->SetName("Captain Crumbleberry Jr.");
    ASSERT_TRUE(game.RunUntilReplied([&] { return renamed.IsDone(); }));
    fetch = Board()->GetLeaderboardData(); // the enrollment brings the new name
    ASSERT_TRUE(game.RunUntilReplied([&] { return fetch.IsDone(); }));
    ASSERT_TRUE(game.Tap("LeaderboardButton"));
    ASSERT_TRUE(game.RunUntilReplied(ScreenOpen));
    game.RunFor(0.5);
    EXPECT_TRUE(game.ShowsText("Wins: 4"));
    EXPECT_TRUE(game.ShowsText("Captain Crumbleberry...")) << "20 characters of a longer name";
    EXPECT_TRUE(game.ShowsText("Ends in "));
    game.Picture("leaderboard-ranking.png");
    ASSERT_TRUE(game.Tap("RevenueTab"));
    ASSERT_TRUE(game.RunUntilReplied([] { return Board()->_revenueData && !LoadingUI::IsShowing(); }));
    game.RunFor(0.5);
    EXPECT_TRUE(game.Find("RevenueRow"));
    game.Picture("leaderboard-revenue.png");
    ASSERT_TRUE(game.Tap("WinsTab"));
    game.RunFor(0.5);
    ASSERT_TRUE(game.Tap("LeaderboardClose"));
    game.RunFor(0.5);

    // Past the end the widget counts 00:00:00 until the next fetch, 30 s on, brings the reward.
    fetch = Board()->GetLeaderboardData();
    ASSERT_TRUE(game.RunUntilReplied([&] { return fetch.IsDone(); }));
    game.clock().Advance(8 * 86400.0);
    game.RunFor(1);
    EXPECT_EQ(Shown(Board()->_widgetCoundownText), "00:00:00");
    ASSERT_TRUE(game.RunUntilReplied([] { return Board()->_data->pendingRewards.size() == 1; }));
    game.Step();
    ASSERT_TRUE(game.Find("LeaderboardBadge"));
    EXPECT_EQ(Shown(Board()->_widgetCounterText), "1");
    EXPECT_EQ(RewardMessages(), 1) << "the pending reward waits in the inbox too";

    // The claim waits for a reward dialog that is up, without the overlay over it.
    auto other = RewardUI::Show(0, "", 0, 1, 0, 0, "RW_TITLE_THANK_YOU", "Well played", false);
    const int64_t gems = Data()->_player->gems, tickets = Data()->_player->tickets;
    Board()->OnShow();
    ASSERT_TRUE(game.RunUntilReplied([&] { return Data()->_player->gems > gems; }));
    game.RunFor(0.5);
    EXPECT_FALSE(LoadingUI::IsShowing());
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    ASSERT_TRUE(game.RunUntilReplied([&] { return other.IsDone() && !RewardUI::IsReady(); }));
    game.RunFor(0.5);
    EXPECT_TRUE(game.ShowsText("Leaderboard reward"));
    EXPECT_GT(Data()->_player->tickets, tickets);
    game.Picture("leaderboard-reward.png");
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    ASSERT_TRUE(game.RunUntilReplied(ScreenOpen));
    EXPECT_FALSE(game.Find("LeaderboardBadge"));
    EXPECT_TRUE(Board()->_data->pendingRewards.empty());
    EXPECT_EQ(RewardMessages(), 0);
    EXPECT_EQ(LoadingUI::RefCount(), 0);
}

} // namespace
} // namespace zb
