// Pictures of the home table, the runner shop and the reward dialog as a player sees them, saved
// in the build folder to be judged by eye. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/home/MainUICtrl.h"
#include "game/startup/StartUpLoading.h"
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"

namespace zb {
namespace {

bool Ready()
{
    auto data = RemoteDataMgr::_inst();
    auto startUp = StartUpLoading::Inst();
    return data && data->IsLoginDone() && startUp && !startUp->IsActive();
}

/// Buys the quick-buy level and lets the runner land.
void Buy(test::GameDriver& game)
{
    auto data = RemoteDataMgr::_inst();
    const size_t before = data->_runners.size();
    auto shop = NomletShop::Inst();
    shop->OnBuyButtonClicked(shop->GetNomletLevelForQuickBuy(), false);
    ASSERT_TRUE(game.RunUntilReplied([&] { return data->_runners.size() == before + 1 && !data->IsSpawning(); }));
    game.RunFor(2);
}

TEST(StorePictures, HomeShopAndReward)
{
    const test::TempFolder folder;
    test::GameDriver game({.pictures = true, .dataDir = folder.StoryTold().path()});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    for (int i = 0; i < 4; ++i)
        Buy(game);
    ASSERT_TRUE(game.Drag("Home 0", "Home 1")); // a level 2
    ASSERT_TRUE(game.RunUntilReplied([] { return !RewardUI::IsReady(); })) << "a new level is celebrated";
    game.Step();
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    game.RunFor(1);
    ASSERT_TRUE(game.Drag("Home 2", "TrackStart"));
    game.RunFor(6);
    if (!game.Picture("store_home.png"))
        GTEST_SKIP() << "no GL context";
    NomletShop::Inst()->Show();
    ASSERT_TRUE(game.RunUntilReplied([&] { return bool(game.Find("NomletShop")); }));
    game.RunFor(1);
    EXPECT_TRUE(game.Picture("store_shop.png"));
    NomletShop::Inst()->Close();
    game.Step();
    RewardUI::Show(4, RunnerModel::GetNomletName(4), 1, 5, 0, 12'500, "RW_TITLE_NOMLET_UNLOCKED",
                   "RW_MSG_NOMLET_UNLOCKED", false);
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture("store_reward.png"));
}

} // namespace
} // namespace zb
