// The reward dialog and the mystery box as a player meets them: built by the scene's builders,
// answered by real taps.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/startup/StartUpLoading.h"
#include "scenes/rewards/RewardDialogs.h"
#include "scenes/services/ServiceScreens.h"
#include "screens/rewards/MysteryBoxUI.h"
#include "screens/rewards/RewardUI.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"

namespace zb {
namespace {

using Pressed = RewardUI::PressedButton;

// Looks an object up by its name in the scene and reduces the answer to yes or no.
bool Shown(test::GameDriver& game, const std::string& name)
{
    return bool(game.Find(name));
}

/// Waits until the start-up screen has gone, so the dialogs are the top of the screen.
void Start(test::GameDriver& game)
{
    // Before the first frame the start-up screen is not active yet, so without this step the wait
    // below could end before the screen has even appeared.
    game.Step(); // the screen shows from the first frame
    ASSERT_TRUE(game.RunUntilReplied([] { return StartUpLoading::Inst() && !StartUpLoading::Inst()->IsActive(); }));
}

TEST(RewardDialog, ShowsOnlyTheRowsOfWhatWasGivenAndAnswersWithTheButtonPressed)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    // Only the amounts 5 and 1,500,000 are not zero. Each gets a row, the second shortened to "X
    // 1,500K", and the zeros must leave no row behind.
    auto handle = RewardUI::Show(0, "", 0, 5, 0, 1'500'000, "RW_TITLE_THANK_YOU", "Well played", false);
    ASSERT_FALSE(handle.IsNull());
    game.Step();
    EXPECT_FALSE(RewardUI::IsReady());
    EXPECT_TRUE(game.ShowsText("X 5"));
    EXPECT_TRUE(game.ShowsText("X 1,500K"));
    EXPECT_TRUE(game.ShowsText("Well played"));
    EXPECT_FALSE(Shown(game, "NomletRow")) << "level 0 gives no runner";
    EXPECT_FALSE(Shown(game, "RewardTickets"));
    EXPECT_FALSE(Shown(game, "RewardSecondButton"));
    EXPECT_FALSE(Shown(game, "RewardCloseButton"));

    // A request made while the dialog is open is refused with a null handle and does not replace
    // the first one: the tap below still answers the first handle.
    EXPECT_TRUE(RewardUI::Show(0, "", 0, 1, 0, 0, "a", "b", false).IsNull()) << "one request at a time";
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    // The tap is only noted by the button. The waiting routine needs a frame to finish and hand
    // over its result.
    game.Step();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result<Pressed>(), Pressed::Button1);
    EXPECT_TRUE(RewardUI::IsReady());
    EXPECT_FALSE(Shown(game, "RewardDialog"));
}

TEST(RewardDialog, TheUpgradeOfferHasTwoCaptionedButtonsAndAClose)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    struct Case {
        const char* tap;
        Pressed expected;
    };
    // The same dialog is opened three times in one game, so the loop also shows that each way of
    // closing it, the close button included, leaves it free for the next request.
    for (const Case c : {Case{"RewardOkButton", Pressed::Button1}, Case{"RewardSecondButton", Pressed::Button2},
                         Case{"RewardCloseButton", Pressed::Close}}) {
        auto handle = RewardUI::Inst()->ShowForFreeUpgrade(0, "", 0, 0, 3, 0, "Nomlet Upgrade",
                                                           "Do you want to upgrade the nomlet?", "6 Gems", "Ad Video");
        game.Step();
        EXPECT_TRUE(game.ShowsText("6 Gems"));
        EXPECT_TRUE(game.ShowsText("Ad Video"));
        EXPECT_TRUE(game.ShowsText("X 3"));
        ASSERT_TRUE(game.Tap(c.tap)) << c.tap;
        game.Step();
        ASSERT_TRUE(handle.IsDone());
        // The handle carries which button was pressed, so the caller can tell gems, video and
        // closing apart.
        EXPECT_EQ(handle.Result<Pressed>(), c.expected) << c.tap;
    }
}

TEST(RewardDialog, StoppingTheShowFreesTheDialog)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    auto handle = RewardUI::Show(0, "", 0, 5, 0, 0, "a", "b", false);
    game.Step();
    // Ends the routine from outside, without any button. The dialog must be free at once, with no
    // frame in between; otherwise each later Show would be refused as a second request.
    CoroutineMgr::StopCoroutine(handle);
    EXPECT_TRUE(RewardUI::IsReady());
    EXPECT_FALSE(RewardUI::Show(0, "", 0, 5, 0, 0, "a", "b", false).IsNull());
}

TEST(MysteryBox, AClosedChestHasNoBattleButton)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    // The first argument chooses the open or the closed chest. The closed one offers only the OK
    // button.
    auto closed = MysteryBoxUI::Show(false, "MB_TITLE_OPEN", "Open me");
    game.Step();
    EXPECT_TRUE(Shown(game, "ClosedChest"));
    EXPECT_FALSE(Shown(game, "OpenChest"));
    EXPECT_FALSE(Shown(game, "MysteryBattleButton"));
    // The box follows the same rule as the reward dialog: while one is up, another request gets a
    // null handle.
    EXPECT_TRUE(MysteryBoxUI::Show(true, "a", "b").IsNull());
    ASSERT_TRUE(game.Tap("MysteryOkButton"));
    game.Step();
    EXPECT_EQ(closed.Result<MysteryBoxUI::PressedButton>(), MysteryBoxUI::PressedButton::Button1);

    // This request is accepted because the first box has been answered. The open chest adds the
    // battle button, which answers with Button2, while OK gives Button1.
    auto open = MysteryBoxUI::Show(true, "MB_TITLE_OPEN", "Battles are open");
    game.Step();
    EXPECT_TRUE(Shown(game, "OpenChest"));
    ASSERT_TRUE(game.Tap("MysteryBattleButton"));
    game.Step();
    EXPECT_EQ(open.Result<MysteryBoxUI::PressedButton>(), MysteryBoxUI::PressedButton::Button2);
    // Leaving through the battle button frees the box too, just as OK did.
    EXPECT_TRUE(MysteryBoxUI::IsReady());
}

} // namespace
} // namespace zb
