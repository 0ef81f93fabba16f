// The reward dialog and the mystery box as a player meets them: built by the scene's builders,
// answered by real taps.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "scenes/rewards/RewardDialogs.h"
#include "scenes/services/ServiceScreens.h"
#include "screens/rewards/MysteryBoxUI.h"
#include "screens/rewards/RewardUI.h"
#include "support/GameDriver.h"

namespace zb {
namespace {

using Pressed = RewardUI::PressedButton;

bool Shown(test::GameDriver& game, const std::string& name)
{
    return bool(game.Find(name));
}

TEST(RewardDialog, ShowsOnlyTheRowsOfWhatWasGivenAndAnswersWithTheButtonPressed)
{
    test::GameDriver game;
    game.RunFor(0.5);
    auto handle = RewardUI::Show(0, "", 0, 5, 0, 1'500'000, "RW_TITLE_THANK_YOU", "Well played", false);
    ASSERT_FALSE(handle.IsNull());
    game.Step();
    EXPECT_FALSE(RewardUI::IsReady());
    EXPECT_TRUE(game.ShowsText("X 5"));
    EXPECT_TRUE(game.ShowsText("X 1,500K"));
    EXPECT_TRUE(game.ShowsText("Well played"));
    EXPECT_FALSE(Shown(game, "NomletRow")) << "level 0 gives no runner";
    EXPECT_FALSE(Shown(game, "Tickets"));
    EXPECT_FALSE(Shown(game, "SecondButton"));
    EXPECT_FALSE(Shown(game, "CloseButton"));
    EXPECT_FALSE(Shown(game, "ShareButton"));

    EXPECT_TRUE(RewardUI::Show(0, "", 0, 1, 0, 0, "a", "b", false).IsNull()) << "one request at a time";
    ASSERT_TRUE(game.Tap("OkButton"));
    game.Step();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result<Pressed>(), Pressed::Button1);
    EXPECT_TRUE(RewardUI::IsReady());
    EXPECT_FALSE(Shown(game, "RewardDialog"));
}

TEST(RewardDialog, TheUpgradeOfferHasTwoCaptionedButtonsAndAClose)
{
    test::GameDriver game;
    game.RunFor(0.5);
    struct Case {
        const char* tap;
        Pressed expected;
    };
    for (const Case c : {Case{"OkButton", Pressed::Button1}, Case{"SecondButton", Pressed::Button2},
                         Case{"CloseButton", Pressed::Close}}) {
        auto handle = RewardUI::Inst()->ShowForFreeUpgrade(0, "", 0, 0, 3, 0, "Nomlet Upgrade",
                                                           "Do you want to upgrade the nomlet?", "6 Gems", "Ad Video");
        game.Step();
        EXPECT_TRUE(game.ShowsText("6 Gems"));
        EXPECT_TRUE(game.ShowsText("Ad Video"));
        EXPECT_TRUE(game.ShowsText("X 3"));
        ASSERT_TRUE(game.Tap(c.tap)) << c.tap;
        game.Step();
        ASSERT_TRUE(handle.IsDone());
        EXPECT_EQ(handle.Result<Pressed>(), c.expected) << c.tap;
    }
}

TEST(RewardDialog, StoppingTheShowFreesTheDialog)
{
    test::GameDriver game;
    game.RunFor(0.5);
    auto handle = RewardUI::Show(0, "", 0, 5, 0, 0, "a", "b", false);
    game.Step();
    CoroutineMgr::StopCoroutine(handle);
    EXPECT_TRUE(RewardUI::IsReady());
    EXPECT_FALSE(RewardUI::Show(0, "", 0, 5, 0, 0, "a", "b", false).IsNull());
}

TEST(MysteryBox, AClosedChestHasNoBattleButton)
{
    test::GameDriver game;
    game.RunFor(0.5);
    auto closed = MysteryBoxUI::Show(false, "MB_TITLE_OPEN", "Open me");
    game.Step();
    EXPECT_TRUE(Shown(game, "ClosedChest"));
    EXPECT_FALSE(Shown(game, "OpenChest"));
    EXPECT_FALSE(Shown(game, "BattleButton"));
    EXPECT_TRUE(MysteryBoxUI::Show(true, "a", "b").IsNull());
    ASSERT_TRUE(game.Tap("OkButton"));
    game.Step();
    EXPECT_EQ(closed.Result<MysteryBoxUI::PressedButton>(), MysteryBoxUI::PressedButton::Button1);

    auto open = MysteryBoxUI::Show(true, "MB_TITLE_OPEN", "Battles are open");
    game.Step();
    EXPECT_TRUE(Shown(game, "OpenChest"));
    ASSERT_TRUE(game.Tap("BattleButton"));
    game.Step();
    EXPECT_EQ(open.Result<MysteryBoxUI::PressedButton>(), MysteryBoxUI::PressedButton::Button2);
    EXPECT_TRUE(MysteryBoxUI::IsReady());
}

} // namespace
} // namespace zb
