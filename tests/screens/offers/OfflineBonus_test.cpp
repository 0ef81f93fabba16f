// The offline bonus after two hours away: the coins the runners earned meanwhile, collected as
// they are, doubled for a video, and a claim that fails.
#include "screens/offers/OfferPlay.h"

#include "game/data/RunnerModel.h"
#include "game/startup/ReloaderMain.h"
#include "sandbox/video/SandboxVideo.h"
#include "screens/offline/OfflineBonusUI.h"
#include "support/Gifts.h"

namespace zb {
namespace {

using test::OfferGame;

bool BonusShown()
{
    return test::HomeReady() && OfflineBonusUI::_inst() && OfflineBonusUI::_inst()->IsActive();
}

/// Two runners lapping, then two hours away and back: the login offers the bonus.
void AwayForTwoHours(test::GameDriver& game)
{
    ASSERT_TRUE(test::GiveRunners(game, 1, 2));
    for (const RunnerModelPtr& runner : RemoteDataMgr::_inst()->_runners) {
        auto start = RemoteDataMgr::_inst()->StartRunning(runner);
        ASSERT_TRUE(game.RunUntilServed([&] { return start.IsDone(); }));
    }
    game.RunFor(1);
    EXPECT_FALSE(OfflineBonusUI::_inst()->IsActive()) << "no bonus without time away";
    game.clock().Advance(2 * 3600);
    ReloaderMain::Reload();
    ASSERT_TRUE(game.RunUntilServed(BonusShown));
    game.RunFor(0.5);
}

TEST(OfflineBonus, ShowsWhatWasEarnedAndCollectsItDoubledForAVideo)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder), true);
    test::GameDriver& game = play.game;
    AwayForTwoHours(game);
    const int64_t pot = RemoteDataMgr::_inst()->_loginResult->player->sc_unclaimed;
    const int64_t bank = test::Player().sc_bank;
    ASSERT_GT(pot, 0);
    EXPECT_TRUE(game.ShowsText("While you were away, your nomlets earned"));
    EXPECT_TRUE(game.ShowsText("Video: collect x2"));
    EXPECT_TRUE(game.ShowsText("8 gems: collect x5"));
    game.Picture("offline-bonus.png");

    ASSERT_TRUE(game.Tap("OfflineVideo"));
    game.RunFor(1);
    ASSERT_TRUE(game.Tap("VideoSkip"));
    game.RunFor(0.5);
    EXPECT_TRUE(OfflineBonusUI::_inst()->IsActive()) << "a skipped video leaves the bonus waiting";
    game.RunFor(sandbox::SandboxVideo::kDefaultLoadSeconds);
    ASSERT_TRUE(game.Tap("OfflineVideo"));
    game.RunFor(sandbox::SandboxVideo::kVideoSeconds + 0.2);
    ASSERT_TRUE(game.Tap("VideoClose"));
    ASSERT_TRUE(game.RunUntilServed([] { return !OfflineBonusUI::_inst()->IsActive(); }));
    EXPECT_GE(test::Player().sc_bank, bank + 2 * pot);
    EXPECT_FALSE(GenericDialog::IsShowing());
}

TEST(OfflineBonus, AClaimThatFailsSaysSoAndCloses)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder));
    test::GameDriver& game = play.game;
    AwayForTwoHours(game);
    const int64_t bank = test::Player().sc_bank;
    game.StopServer();
    ASSERT_TRUE(game.Tap("OfflineCollect"));
    ASSERT_TRUE(game.RunUntilServed([] { return GenericDialog::IsShowing(); }));
    game.Step();
    EXPECT_TRUE(game.ShowsText("Something went wrong. Please try again later."));
    EXPECT_TRUE(OfflineBonusUI::_inst()->IsActive()) << "the notice comes first";
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.RunFor(0.5);
    EXPECT_FALSE(OfflineBonusUI::_inst()->IsActive());
    EXPECT_EQ(test::Player().sc_bank, bank);
}

} // namespace
} // namespace zb
