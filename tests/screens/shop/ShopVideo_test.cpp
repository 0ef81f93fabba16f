// The runner shop's free video runner, played through the game against the local server.
#include <gtest/gtest.h>

#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "sandbox/video/SandboxVideo.h"
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "support/GameDriver.h"

namespace zb {
namespace {

TEST(ShopVideo, OnlyARunnerThatArrivedIsCongratulated)
{
    test::GameDriver game;
    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 120));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    auto rdm = RemoteDataMgr::_inst();
    game.video().SetLoadSeconds(0);
    struct Case {
        const char* name;
        size_t runners; ///< on the table afterwards
        bool congratulated;
    };
    // The second video within the video interval finishes, but the server gives no runner for it.
    for (const Case c : {Case{"first video", 1, true}, Case{"second video at once", 1, false}}) {
        SCOPED_TRACE(c.name);
        game.video().ScriptNext(ShowResult::Finished);
        auto buy = NomletShop::Inst()->OnFreeVideoBuyClicked(1);
        ASSERT_TRUE(game.RunUntilReplied([&] { return buy.IsDone() || !RewardUI::IsReady(); }));
        game.RunFor(1);
        EXPECT_EQ(game.ShowsText("Congratulations!"), c.congratulated);
        if (!RewardUI::IsReady())
            RewardUI::Inst()->OnClick();
        ASSERT_TRUE(game.RunUntilReplied([&] { return buy.IsDone(); }));
        game.RunFor(1);
        EXPECT_EQ(rdm->_runners.size(), c.runners);
    }
}

} // namespace
} // namespace zb
