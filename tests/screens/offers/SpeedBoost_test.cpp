// The speed boost offer: its ticker, the free try, the paid ways (the share among them), the way to
// the invite window, and the HUD's speed button.
#include "screens/offers/OfferPlay.h"

#include "game/hud/HUD.h"
#include "sandbox/social/SocialSheet.h"
#include "sandbox/video/SandboxVideo.h"
#include "screens/gemstore/PurchasingMgr.h"
#include "screens/social/InviteUICtrl.h"
#include "screens/speedboost/SpeedBoostUI.h"

namespace zb {
namespace {

using test::OfferGame;

TEST(SpeedBoostTicker, ReadsMinutesAndSecondsAndDropsHours)
{
    struct Case {
        int64_t millis;
        const char* shown;
    };
    for (const Case c : {Case{0, ""}, Case{999, ""}, Case{-5000, ""}, Case{1000, "00:01"}, Case{75'000, "01:15"},
                         Case{125'000, "02:05"}, Case{3'720'000, "02:00"}, Case{3'599'000, "59:59"}})
        EXPECT_EQ(SpeedBoostUI::Ticker(c.millis), c.shown) << c.millis;
}

bool OfferOpen()
{
    return SpeedBoostUI::Inst()->IsShowing();
}

TEST(SpeedBoost, AFreeTryFirstThenGemsAndAVideoAndTheButtonCountsDown)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder), true);
    test::GameDriver& game = play.game;
    const int64_t gems = test::Player().gems;
    EXPECT_TRUE(game.ShowsText("Speed x2"));
    ASSERT_TRUE(game.Tap("SpeedButton"));
    game.Step();
    ASSERT_TRUE(OfferOpen());
    EXPECT_TRUE(game.Find("SpeedFreeTryButton"));
    EXPECT_FALSE(game.Find("SpeedGemButton"));
    EXPECT_TRUE(game.ShowsText("150 seconds"));
    game.Picture("speed-boost-free.png");
    ASSERT_TRUE(game.Tap("SpeedFreeTryButton"));
    ASSERT_TRUE(game.RunUntilServed([] { return GenericDialog::IsShowing(); }));
    EXPECT_TRUE(game.ShowsText("Success"));
    EXPECT_FALSE(OfferOpen());
    EXPECT_TRUE(test::Player().speed_boost_free_try);
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.RunFor(1);
    const std::string ticker = SpeedBoostUI::Inst()->_speedBoostRemaingTimeStr;
    EXPECT_EQ(ticker.substr(0, 3), "02:") << ticker;
    EXPECT_TRUE(game.ShowsText(ticker)) << "on the HUD's speed button";

    ASSERT_TRUE(game.Tap("SpeedButton"));
    game.Step();
    EXPECT_FALSE(game.Find("SpeedFreeTryButton"));
    ASSERT_TRUE(game.Find("SpeedVideoButton"));
    game.Picture("speed-boost-paid.png");
    const int64_t end = test::Player().speed_boost_end_time;
    ASSERT_TRUE(game.Tap("SpeedGemButton"));
    SpeedBoostUI::Inst()->OnGemButtonClicked(); // pressed again while the first runs
    ASSERT_TRUE(game.RunUntilServed([&] { return test::Player().speed_boost_end_time > end; }));
    game.RunFor(0.5);
    EXPECT_EQ(test::Player().gems, gems - 3) << "one boost for two presses";
    EXPECT_TRUE(OfferOpen()) << "the gem way leaves the offer open";

    ASSERT_TRUE(game.Tap("SpeedVideoButton"));
    game.RunFor(sandbox::SandboxVideo::kVideoSeconds + 0.2);
    const int64_t afterGems = test::Player().speed_boost_end_time;
    ASSERT_TRUE(game.Tap("VideoClose"));
    ASSERT_TRUE(game.RunUntilServed([&] { return test::Player().speed_boost_end_time > afterGems; }));
    game.RunFor(0.5);
    EXPECT_FALSE(OfferOpen());

    // Past the end the button reads its label again.
    for (int i = 0; i < 500 && test::Player().InSpeedBoostInEffect(); ++i)
        game.Step(1.0);
    game.Step();
    EXPECT_EQ(SpeedBoostUI::Inst()->_speedBoostRemaingTimeStr, "");
    EXPECT_TRUE(game.ShowsText("Speed x2"));
}

TEST(SpeedBoost, TooFewGemsLeadToTheGemStoreAndAFailureSaysSo)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder).Server({{"new_player_initial_gems", 2}}));
    test::GameDriver& game = play.game;
    test::Player().speed_boost_free_try = true; // the paid face
    SpeedBoostUI::Inst()->Show();
    game.Step();
    ASSERT_TRUE(game.Tap("SpeedGemButton"));
    game.Step();
    EXPECT_TRUE(game.ShowsText("You don't have enough gems."));
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.Step();
    EXPECT_TRUE(PurchasingMgr::_inst()->IsShowing()) << "the dialog leads to the gem store";
    EXPECT_EQ(test::Player().gems, 2);
    PurchasingMgr::_inst()->CloseStore();
    game.RunFor(1);

    // A request that does not reach the server grants nothing and says so.
    game.StopServer();
    test::Player().gems = 50;
    ASSERT_TRUE(game.Tap("SpeedGemButton"));
    ASSERT_TRUE(game.RunUntilServed([] { return GenericDialog::IsShowing(); }));
    game.Step();
    EXPECT_TRUE(game.ShowsText("Something went wrong. Please try again later."));
    EXPECT_FALSE(test::Player().InSpeedBoostInEffect());
}

bool SheetShown()
{
    return bool(sandbox::SocialSheet::Shown());
}

bool Interactable(test::GameDriver& game, const char* name)
{
    return game.Find(name)->GetComponent<Button>()->Interactable();
}

TEST(SpeedBoost, AShareGrantsTheBoostWhileTheOtherWaysWaitAndTheGiftLeadsToInvites)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder));
    test::GameDriver& game = play.game;
    test::Player().speed_boost_free_try = true; // the paid face
    SpeedBoostUI::Inst()->Show();
    game.Step();
    ASSERT_TRUE(game.Tap("SpeedShareButton"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    EXPECT_FALSE(Interactable(game, "SpeedGemButton")) << "no other way while the share runs";
    EXPECT_FALSE(Interactable(game, "SpeedShareButton"));
    ASSERT_TRUE(game.Tap("SocialSheetConfirm")); // the login
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    ASSERT_TRUE(game.Tap("SocialSheetCancel"));
    game.RunFor(1);
    EXPECT_FALSE(OfferOpen()) << "a cancelled share closes the offer";
    EXPECT_FALSE(test::Player().InSpeedBoostInEffect());
    EXPECT_FALSE(GenericDialog::IsShowing());

    SpeedBoostUI::Inst()->Show();
    game.Step();
    EXPECT_TRUE(Interactable(game, "SpeedGemButton"));
    ASSERT_TRUE(game.Tap("SpeedShareButton"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    ASSERT_TRUE(game.RunUntilServed([] { return test::Player().InSpeedBoostInEffect(); }));
    game.RunFor(1);
    EXPECT_FALSE(OfferOpen());
    EXPECT_NE(SpeedBoostUI::Inst()->_speedBoostRemaingTimeStr, "") << "the ticker follows the granted boost";

    SpeedBoostUI::Inst()->Show();
    game.Step();
    ASSERT_TRUE(game.Tap("SpeedFreeGems"));
    game.Step();
    EXPECT_TRUE(InviteUICtrl::_inst()->IsShowing());
}

} // namespace
} // namespace zb
