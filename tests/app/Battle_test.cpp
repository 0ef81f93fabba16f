// Battles played through the real game against the local server: from the home HUD's battle entry
// over the line-up and three races to the result screen and back to a working table.
#include <gtest/gtest.h>

#include "game/battle/CombatHUD.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/hud/HUD.h"
#include "game/startup/StartUpLoading.h"
#include "screens/battle/BattleEndUI.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

bool Ready()
{
    auto data = RemoteDataMgr::_inst();
    auto startUp = StartUpLoading::Inst();
    return data && data->IsLoginDone() && !(startUp && startUp->IsActive());
}

/// Three runners of level 1 on the table, no free drops in between.
void ThreeRunners(test::GameDriver& game)
{
    game.EndGuidance();
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    for (int i = 0; i < 3; ++i) {
        auto gift = RemoteDataMgr::_inst()->GetFreePlane(1, "free_drop", -1);
        ASSERT_TRUE(game.RunUntil([&] { return gift.IsDone(); }, 60));
    }
    game.RunFor(2);
}

bool HudOpen()
{
    auto hud = CombatHUD::_inst();
    return hud && hud->IsActive() && !LoadingUI::IsShowing();
}

bool ResultShown()
{
    auto end = BattleEndUI::_inst();
    return end && end->IsShowing();
}

TEST(Battle, FromTheHudOverThreeRacesToTheResultAndHome)
{
    const test::TempFolder folder;
    test::GameDriver game({.pictures = true, .dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntil(Ready, 120));
    ThreeRunners(game);
    const int64_t tickets = RemoteDataMgr::_inst()->_player->tickets;
    HUD::Inst()->OnBattleButtonClicked();
    ASSERT_TRUE(game.RunUntil(HudOpen, 30));
    game.RunFor(2);
    EXPECT_EQ(RemoteDataMgr::_inst()->_player->tickets, tickets - 1);
    EXPECT_EQ(MainUICtrl::_inst()->_defenders.size(), 3u);
    EXPECT_FALSE(HUD::Inst()->IsShowing());
    game.Picture("battle-lineup.png");
    ASSERT_TRUE(game.Tap("HelpButton"));
    game.RunFor(1);
    EXPECT_TRUE(game.ShowsText("Battles"));
    game.Picture("battle-help.png");
    ASSERT_TRUE(game.Tap("HelpClose"));
    game.RunFor(0.5);
    ASSERT_TRUE(game.Tap("StartButton"));
    game.RunFor(6);
    game.Picture("battle-race.png");
    ASSERT_TRUE(game.RunUntil(ResultShown, 120));
    game.RunFor(1.5);
    game.Picture("battle-result.png");
    const bool won = RemoteDataMgr::_inst()->_fightResponse && RemoteDataMgr::_inst()->_fightResponse->win;
    ASSERT_TRUE(game.Tap(won ? "WinHome" : "LoseHome"));
    ASSERT_TRUE(game.RunUntil([] { return HUD::Inst()->IsShowing() && !CombatHUD::_inst()->IsActive(); }, 30));
    game.RunFor(2);
    EXPECT_FALSE(MainUICtrl::_inst()->_battleOngoing);
    EXPECT_TRUE(MainUICtrl::_inst()->_attackers.empty());
    EXPECT_TRUE(MainUICtrl::_inst()->_defenders.empty());
    EXPECT_EQ(LoadingUI::RefCount(), 0);
    game.Picture("battle-home.png");
}

} // namespace
} // namespace zb
