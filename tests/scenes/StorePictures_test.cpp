// Pictures of the home table, the runner shop and the reward dialog as a player sees them, saved
// in the build folder to be judged by eye. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/home/MainUICtrl.h"
#include "game/startup/StartUpLoading.h"
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "support/GameDriver.h"
#include "support/Gifts.h"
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
    ASSERT_TRUE(game.RunUntilServed([&] { return data->_runners.size() == before + 1 && !data->IsSpawning(); }));
    game.RunFor(2);
}

/// The homes of the sitting runners of `level`, in slot order.
std::vector<std::string> HomesOf(int level)
{
    std::vector<int> slots;
    for (const RunnerModelPtr& runner : RemoteDataMgr::_inst()->_runners)
        if (runner && runner->Level() == level && !runner->is_running)
            slots.push_back(runner->slot);
    std::sort(slots.begin(), slots.end());
    std::vector<std::string> homes;
    for (int slot : slots)
        homes.push_back("Home " + std::to_string(slot));
    return homes;
}

/// Free runners of `level` up to two, merged by a drag into one of the next level, which is celebrated.
void MergeUp(test::GameDriver& game, int level)
{
    for (int tries = 0; tries < 2 && HomesOf(level).size() < 2; ++tries) {
        ASSERT_TRUE(test::GiveRunners(game, level, 1));
        game.RunFor(2);
    }
    const std::vector<std::string> homes = HomesOf(level);
    ASSERT_GE(homes.size(), 2u) << "level " << level;
    ASSERT_TRUE(game.Drag(homes[0], homes[1]));
    ASSERT_TRUE(game.RunUntilServed([] { return !RewardUI::IsReady(); })) << "level " << level + 1 << " is celebrated";
    game.Step();
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    game.RunFor(1);
}

TEST(StorePictures, HomeShopAndReward)
{
    const test::TempFolder folder;
    test::GameDriver game({.pictures = true, .dataDir = folder.StoryTold().path()});
    game.Step();
    ASSERT_TRUE(game.RunUntilServed(Ready));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    Buy(game);
    // A table some days into the game: level 7 reached, runners of many levels, three of them lapping.
    for (int level = 1; level <= 6; ++level)
        MergeUp(game, level);
    // Level 6 opens battles with a mystery box.
    ASSERT_TRUE(game.RunUntilServed([&] { return bool(game.Find("MysteryOkButton")); }));
    game.RunFor(1);
    ASSERT_TRUE(game.Tap("MysteryOkButton"));
    game.RunFor(1);
    for (int level : {6, 4, 5, 3, 6, 2, 5, 1, 4})
        ASSERT_TRUE(test::GiveRunners(game, level, 1));
    game.RunFor(2);
    for (int level : {7, 6, 5})
        ASSERT_TRUE(game.Drag(HomesOf(level).at(0), "TrackStart"));
    game.RunFor(6);
    if (!game.Picture("store_home.png"))
        GTEST_SKIP() << "no GL context";
    NomletShop::Inst()->Show();
    ASSERT_TRUE(game.RunUntilServed([&] { return bool(game.Find("NomletShop")); }));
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
