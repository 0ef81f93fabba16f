// The UFO over the home table and the bonus its tap offers: its timetable, the unlock level, the
// golden box and the coin multiplier, each for a video, for gems or for a share.
#include "screens/offers/OfferPlay.h"

#include "app/GameSetup.h"
#include "game/battle/CombatHUD.h"
#include "game/home/MainUICtrl.h"
#include "game/home/UFOCtrl.h"
#include "sandbox/social/SandboxSocialNetwork.h"
#include "sandbox/social/SocialSheet.h"
#include "sandbox/video/SandboxVideo.h"
#include "screens/ufo/UFOBonusUI.h"
#include "support/Gifts.h"

namespace zb {
namespace {

using test::OfferGame;

// Reads the controller's state, not the scene, so it serves as a condition to wait on. Whether the
// saucer can be seen is a separate question, which the tests ask with Find("UFO").
bool Shown()
{
    return UFOCtrl::_inst()->_state == UFOCtrl::State::Show;
}

/// Plays until the saucer has been in the air for `seconds`.
void FlyTheSaucer(test::GameDriver& game, double seconds)
{
    // A fatal assertion in a helper leaves only the helper. Callers wrap this one in
    // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
    ASSERT_TRUE(game.RunUntil(Shown, 12));
    game.RunFor(seconds);
    ASSERT_TRUE(game.Find("UFO"));
}

TEST(UfoFlyer, ShowsForItsStayThenHidesForTheIntervalAndFlies)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder));
    test::GameDriver& game = play.game;
    ASSERT_NO_FATAL_FAILURE(FlyTheSaucer(game, 0.5));
    // FlyTheSaucer ran 0.5 seconds past the moment the state became Show, so that moment is
    // recovered by subtraction: a clock at 10.5 now means the saucer appeared at 10.0.
    const double shownAt = game.clock().SteadySeconds() - 0.5;
    const float x = game.Find("UFO")->transform().LocalPosition().x;
    game.RunFor(1);
    EXPECT_NE(game.Find("UFO")->transform().LocalPosition().x, x) << "it flies";
    // About 1.5 seconds of the stay are already used, so some 28.5 remain. The limit of 31 leaves
    // room, and the exact length is checked by the clock below.
    ASSERT_TRUE(game.RunUntil([] { return !Shown(); }, 31));
    EXPECT_NEAR(game.clock().SteadySeconds() - shownAt, 30, 0.1) << "it stays 30 seconds";
    // The state has just left Show. One more frame runs before the scene is asked whether the
    // object is gone.
    game.Step();
    EXPECT_FALSE(game.Find("UFO"));
    // The two waits bracket the interval: still hidden about 29.5 seconds after leaving, in the
    // air again by about 30.5.
    game.RunFor(29.5);
    EXPECT_FALSE(Shown());
    game.RunFor(1);
    EXPECT_TRUE(Shown()) << "30 seconds later";
}

TEST(UfoFlyer, WaitsForTheUnlockLevel)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder, {{"ufo_unlock_level", 7}}));
    test::GameDriver& game = play.game;
    // FlyTheSaucer allows 12 seconds for a first flight under the default settings, so 45 seconds
    // without one point to the level and not to the timetable.
    game.RunFor(45);
    EXPECT_FALSE(Shown());
    test::Player().max_unlocked_plane = 7; // as a merge would
    // Two frames are enough: reaching the level starts the flight at once, without another wait
    // for the timetable.
    game.Step();
    game.Step();
    EXPECT_TRUE(Shown());
}

TEST(UfoFlyer, IsNeitherSeenNorTappedDuringABattle)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder));
    test::GameDriver& game = play.game;
    ASSERT_NO_FATAL_FAILURE(FlyTheSaucer(game, 0.3));
    // No battle is played here. The test rests on the HUD canvas being active, which is all it
    // takes to hide the saucer.
    CombatHUD::_inst()->_canvasGo->SetActive(true); // as the battle's entry shows it
    game.Step();
    game.Step();
    EXPECT_FALSE(game.Find("UFO")) << "the saucer stays with the home table";
    // Tap reports false when it finds nothing to press, so a hidden saucer must not react to a
    // touch either.
    EXPECT_FALSE(game.Tap("UFO"));
    CombatHUD::_inst()->_canvasGo->SetActive(false);
    game.Step();
    game.Step();
    // Only 0.3 seconds and a few frames have passed since the saucer appeared, far less than its
    // stay of 30 seconds, so it must still be on its way.
    EXPECT_TRUE(game.Find("UFO")) << "back home, it flies on";
}

/// Waits for the UFO and taps it.
void TapUfo(test::GameDriver& game)
{
    ASSERT_TRUE(game.RunUntil(Shown, 15));
    // The saucer is given a moment in the air, so that the tap has to hit it in flight and not at
    // the instant it appears.
    game.RunFor(0.3);
    ASSERT_TRUE(game.Tap("UFO"));
    game.Step();
    // The tap ends the flight: one frame later the state is no longer Show, although the stay has
    // not run out.
    EXPECT_FALSE(Shown());
}

/// A game on the open server changed by `config`, taking pictures, with the offer that a tap on the
/// UFO opens.
struct UfoOffer {
    // Members are built in the order of their declaration, not in the order written here: the
    // folder first, because the server and the game use it, then the game, then the reference to
    // it. They go in reverse, so the game ends before its folder does.
    explicit UfoOffer(const nlohmann::json& config) : play(folder, test::OpenServer(folder, config), true)
    {
        // A fatal assertion inside TapUfo does not stop the test that builds this struct, so each
        // test still checks for itself that the expected offer is on the screen.
        TapUfo(game);
    }
    const test::TempFolder folder;
    OfferGame play;
    test::GameDriver& game = play.game;
};

TEST(UfoBonus, TheGoldenBoxGrantsItsRunnersOnceForGems)
{
    // A share of 100 percent makes the golden box certain, and 0 percent in the tests below makes
    // the coin multiplier certain, so no result depends on chance.
    UfoOffer offer({{"ufo_golden_box_percentage", 100}});
    test::GameDriver& game = offer.game;
    EXPECT_TRUE(game.Find("UfoGoldenBox"));
    EXPECT_TRUE(game.Find("GoldenBoxGems"));
    EXPECT_TRUE(game.Find("GoldenBoxVideo"));
    EXPECT_FALSE(game.Find("GoldenBoxFree"));
    game.Picture("ufo-golden-box.png");
    const int64_t gems = test::Player().gems;
    const size_t runners = RemoteDataMgr::_inst()->_runners.size();
    ASSERT_TRUE(game.Tap("GoldenBoxGems"));
    // The handler is called directly and no frame is stepped in between, so the first purchase is
    // still under way. The screen's busy state has to turn the second press away.
    UFOBonusUI::_inst()->OnGoldenBoxGemButtonClicked(); // a second press while the first runs
    ASSERT_TRUE(game.RunUntilServed([] { return !UFOBonusUI::_inst()->IsBusy(); }));
    game.RunFor(3);
    // One box costs 3 gems and holds 4 runners. Had both presses counted, the player would be 6
    // gems poorer and 8 runners richer.
    EXPECT_EQ(test::Player().gems, gems - 3) << "gems are spent once";
    EXPECT_EQ(RemoteDataMgr::_inst()->_runners.size(), runners + 4);
    EXPECT_FALSE(UFOBonusUI::_inst()->IsShowing());

    // The guidance forces a golden box with its free button alone, once.
    UFOBonusUI::_inst()->_force4Nomlet = true;
    UFOBonusUI::_inst()->Show();
    game.Step();
    EXPECT_TRUE(game.Find("GoldenBoxFree"));
    EXPECT_FALSE(game.Find("GoldenBoxGems"));
    EXPECT_FALSE(game.Find("GoldenBoxVideo"));
    ASSERT_TRUE(game.Tap("GoldenBoxClose"));
    // The flag is not set again here, so this showing proves that the first one used it up. The
    // box itself still comes, because the percentage is 100.
    UFOBonusUI::_inst()->Show();
    game.Step();
    EXPECT_FALSE(game.Find("GoldenBoxFree"));
}

TEST(UfoBonus, AGoldenBoxWonOnAFullTableSaysTheRunnersWaitForAPlate)
{
    UfoOffer offer({{"ufo_golden_box_percentage", 100}});
    test::GameDriver& game = offer.game;
    // With free drops paused, only the gifts below change the number of runners, so the count that
    // fills the table stays right.
    MainUICtrl::_inst()->_pauseFreeDrop = true; // the gifts fill the table to the last home
    // Fills exactly the homes that are left: with 2 runners already there, MAX_SLOTS - 2 are
    // given. The offer was opened before this, so the table becomes full while the box is waiting.
    ASSERT_TRUE(test::GiveRunners(game, 1, PlayerModel::MAX_SLOTS - int(RemoteDataMgr::_inst()->_runners.size())));
    game.RunFor(3);
    ASSERT_TRUE(game.Find("GoldenBoxGems"));
    ASSERT_TRUE(game.Tap("GoldenBoxGems"));
    // A full table does not block the purchase. It goes through, and a dialog explains where the
    // runners are.
    ASSERT_TRUE(game.RunUntilServed([] { return GenericDialog::IsShowing(); }));
    game.Step();
    EXPECT_TRUE(game.ShowsText("Your new nomlets wait for a free plate"));
}

TEST(UfoBonus, TheCoinMultiplierRunsAfterAWatchedVideoWithItsCoinRain)
{
    UfoOffer offer({{"ufo_golden_box_percentage", 0}});
    test::GameDriver& game = offer.game;
    EXPECT_TRUE(game.Find("UfoCoinBoost"));
    EXPECT_TRUE(game.ShowsText("For 60 seconds every lap pays x5 coins!"));
    game.Picture("ufo-coin-boost.png");
    ASSERT_TRUE(game.Tap("CoinBoostVideo"));
    game.RunFor(1);
    ASSERT_TRUE(game.Tap("VideoSkip"));
    game.RunFor(0.5);
    EXPECT_FALSE(UFOBonusUI::_inst()->IsShowing()) << "a skipped video closes the offer";
    EXPECT_FALSE(test::Player().IsUFOBonusInEffect());

    // The skipped video is used up. The sandbox gets its loading time before the offer is opened
    // again, so that another video is ready for the button.
    game.RunFor(sandbox::SandboxVideo::kDefaultLoadSeconds);
    UFOBonusUI::_inst()->Show();
    game.Step();
    ASSERT_TRUE(game.Tap("CoinBoostVideo"));
    // Runs slightly past the end of the video, so that the close button of a fully watched video
    // is pressed, not the skip button as above.
    game.RunFor(sandbox::SandboxVideo::kVideoSeconds + 0.2);
    ASSERT_TRUE(game.Tap("VideoClose"));
    // The bonus does not start with the closing of the video. It has to be waited for while the
    // server answers.
    ASSERT_TRUE(game.RunUntilServed([] { return test::Player().IsUFOBonusInEffect(); }));
    game.RunFor(1);
    EXPECT_FALSE(UFOBonusUI::_inst()->IsShowing());
    EXPECT_TRUE(game.Find("UfoCoinRain"));
    game.Picture("ufo-coin-rain.png");
    // Steps of one second pass the 60 seconds of the bonus quickly. The bound of 100 keeps a bonus
    // that never ends from hanging the test: the check for the rain below would fail instead.
    for (int i = 0; i < 100 && test::Player().IsUFOBonusInEffect(); ++i)
        game.Step(1.0);
    game.Step();
    EXPECT_FALSE(game.Find("UfoCoinRain"));
}

// Turns what the sheet's accessor returns into a plain bool, so the function can be handed to
// RunUntil as a condition.
bool SheetShown()
{
    return bool(sandbox::SocialSheet::Shown());
}

TEST(UfoBonus, TheShareVariantOffersOnlyTheShareAndGrantsTheLargerBonus)
{
    // Both percentages at 100 force a golden box in its share form, and a level requirement of 0
    // lets a new player qualify for it.
    UfoOffer offer(
        {{"ufo_golden_box_percentage", 100}, {"ufo_facebook_percentage", 100}, {"ufo_facebook_level_requirement", 0}});
    test::GameDriver& game = offer.game;
    ASSERT_TRUE(game.Find("GoldenBoxShare"));
    EXPECT_FALSE(game.Find("GoldenBoxGems"));
    EXPECT_FALSE(game.Find("GoldenBoxVideo"));
    EXPECT_TRUE(game.ShowsText("Share for 12 nomlets"));
    EXPECT_FALSE(game.ShowsText("The UFO dropped a golden box full of nomlets. Open it to put them on your table!"));
    game.Picture("ufo-golden-box-share.png");

    // A cancelled share closes the offer and grants nothing.
    const size_t runners = RemoteDataMgr::_inst()->_runners.size();
    ASSERT_TRUE(game.Tap("GoldenBoxShare"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    ASSERT_TRUE(game.Tap("SocialSheetConfirm")); // the login
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    // Two sheets follow each other on a first share: the login, then the post. Only the post is
    // cancelled, so the player stays logged in.
    ASSERT_TRUE(game.Tap("SocialSheetCancel"));
    game.RunFor(1);
    EXPECT_FALSE(UFOBonusUI::_inst()->IsShowing());
    EXPECT_EQ(RemoteDataMgr::_inst()->_runners.size(), runners);

    UFOBonusUI::_inst()->Show();
    game.Step();
    ASSERT_TRUE(game.Tap("GoldenBoxShare"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    // A single sheet this time. The login from the cancelled attempt still holds, so this
    // confirmation is the post itself.
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    ASSERT_TRUE(game.RunUntilServed([] { return GenericDialog::IsShowing(); }));
    game.Step();
    EXPECT_TRUE(game.ShowsText("Thanks for sharing! The golden box's nomlets are on your table."));
    EXPECT_EQ(RemoteDataMgr::_inst()->_runners.size(), runners + 12) << "the larger box, not the ordinary 4";
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.RunFor(0.5);
    EXPECT_FALSE(UFOBonusUI::_inst()->IsShowing());

    // Having posted, the player is not offered the share again within the interval.
    UFOBonusUI::_inst()->Show();
    game.Step();
    // The share percentage is still 100, so chance cannot explain the missing button. The box
    // falls back to its gem button.
    EXPECT_FALSE(game.Find("GoldenBoxShare"));
    EXPECT_TRUE(game.Find("GoldenBoxGems"));
}

TEST(UfoBonus, ASharedCoinMultiplierPaysTheShareRateAndAFailedShareSaysSo)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder, {{"ufo_golden_box_percentage", 0},
                                                     {"ufo_facebook_percentage", 100},
                                                     {"ufo_facebook_level_requirement", 0}}));
    test::GameDriver& game = play.game;
    auto& social = game.services().Social();
    // The scripted error serves one share only. The second attempt below succeeds without any
    // further script.
    social.Script(sandbox::SandboxSocialNetwork::Operation::Share, sandbox::SandboxSocialNetwork::Outcome::Error);
    // The offer is opened directly instead of through UfoOffer, so no flight or tap is needed and
    // the error can be scripted before the offer appears.
    UFOBonusUI::_inst()->Show();
    game.Step();
    ASSERT_TRUE(game.Find("CoinBoostShare"));
    EXPECT_FALSE(game.Find("CoinBoostGems"));
    // Sharing pays x10, twice the x5 that the video offer promises.
    EXPECT_TRUE(game.ShowsText("Share for x10 coins"));
    ASSERT_TRUE(game.Tap("CoinBoostShare"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    ASSERT_TRUE(game.Tap("SocialSheetConfirm")); // the login; the share fails without a sheet
    ASSERT_TRUE(game.RunUntil([] { return GenericDialog::IsShowing(); }, 5));
    game.Step();
    EXPECT_TRUE(game.ShowsText("Something went wrong. Please try again later."));
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.RunFor(0.5);
    EXPECT_FALSE(UFOBonusUI::_inst()->IsShowing());
    EXPECT_FALSE(test::Player().IsUFOBonusInEffect());

    UFOBonusUI::_inst()->Show();
    game.Step();
    ASSERT_TRUE(game.Tap("CoinBoostShare"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    ASSERT_TRUE(game.RunUntilServed([] { return test::Player().IsUFOBonusInEffect(); }));
    game.RunFor(0.5);
    EXPECT_FALSE(UFOBonusUI::_inst()->IsShowing());
    // The reason stored with the player marks this boost as earned by a share.
    EXPECT_EQ(test::Player().ufo_boost_reason, "fb");
}

} // namespace
} // namespace zb
