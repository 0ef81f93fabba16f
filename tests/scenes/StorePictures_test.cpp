// Pictures of the home table, the runner shop and the reward dialog as a player sees them, saved
// in the build folder to be judged by eye. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include "game/data/RemoteDataMgr.h"
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "support/GameDriver.h"

namespace zb {
namespace {

bool LoggedIn()
{
    auto data = RemoteDataMgr::_inst();
    return data && data->IsLoginDone();
}

TEST(StorePictures, HomeShopAndReward)
{
    test::GameDriver game({.pictures = true});
    ASSERT_TRUE(game.RunUntil(LoggedIn, 30));
    game.RunFor(14); // past the story
    if (!game.Picture("store_home.png"))
        GTEST_SKIP() << "no GL context";
    NomletShop::Inst()->Show();
    game.RunFor(1);
    EXPECT_TRUE(game.Picture("store_shop.png"));
    NomletShop::Inst()->Close();
    game.Step();
    RewardUI::Show(4, RunnerModel::GetNomletName(4), 1, 0, 0, 0, "RW_TITLE_NOMLET_UNLOCKED", "RW_MSG_NOMLET_UNLOCKED",
                   false);
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture("store_reward.png"));
}

} // namespace
} // namespace zb
