// Whole play-throughs of the home table against the local server, with real taps and drags: the
// first run from an empty data folder, a restart that finds the table and wallet as they were left,
// and the roads where the server or the table says no.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/data/RunnerStatsModel.h"
#include "game/home/MainUICtrl.h"
#include "game/startup/StartUpLoading.h"
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {
namespace {

Ref<RemoteDataMgr> Data()
{
    return RemoteDataMgr::_inst();
}

bool Ready()
{
    auto data = Data();
    auto startUp = StartUpLoading::Inst();
    return data && data->IsLoginDone() && !(startUp && startUp->IsActive());
}

/// Level of the runner in each home, 0 for an empty one.
std::vector<int> Table()
{
    std::vector<int> levels(size_t(PlayerModel::MAX_SLOTS), 0);
    for (const RunnerModelPtr& runner : Data()->_runners)
        if (runner && runner->stats && runner->slot >= 0 && runner->slot < PlayerModel::MAX_SLOTS)
            levels[size_t(runner->slot)] = runner->stats->level;
    return levels;
}

RunnerModelPtr RunnerIn(int slot)
{
    for (const RunnerModelPtr& runner : Data()->_runners)
        if (runner && runner->slot == slot)
            return runner;
    return nullptr;
}

void BuyQuickBuyLevel()
{
    auto shop = NomletShop::Inst();
    shop->OnBuyButtonClicked(shop->GetNomletLevelForQuickBuy(), false);
}

std::string Home(int slot)
{
    return "Home " + std::to_string(slot);
}

/// A driver whose table stays as the test makes it: no free drops.
void HoldFreeDrops()
{
    if (auto field = MainUICtrl::_inst())
        field->_pauseFreeDrop = true;
}

/// Buys the quick-buy level as the pot menu's quick buy does, and waits until the runner has landed.
void QuickBuy(test::GameDriver& game)
{
    const size_t before = Data()->_runners.size();
    BuyQuickBuyLevel();
    ASSERT_TRUE(game.RunUntil([&] { return Data()->_runners.size() == before + 1 && !Data()->IsSpawning(); }, 10));
    game.RunFor(1); // the drop lands
}

void CloseReward(test::GameDriver& game)
{
    ASSERT_TRUE(game.RunUntil([] { return !RewardUI::IsReady(); }, 5));
    game.Step();
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    game.RunFor(0.5);
}

/// Drags the runner of one home to another place and lets it settle.
void DragHome(test::GameDriver& game, int slot, const std::string& to)
{
    ASSERT_TRUE(game.Drag(Home(slot), to)) << Home(slot) << " to " << to;
    game.RunFor(1);
}

TEST(PlayThrough, FromAnEmptyFolderThroughTheHomeLoopAndBackAfterARestart)
{
    const test::TempFolder folder;
    std::vector<int> leftTable;
    int64_t leftCoins = 0, leftGems = 0;
    {
        test::GameDriver game({.dataDir = folder.path()});
        game.Step();
        EXPECT_TRUE(game.Find("Story")) << "an empty folder is a first run";
        ASSERT_TRUE(game.RunUntil(Ready, 30));
        HoldFreeDrops();
        EXPECT_EQ(Table(), std::vector<int>(12, 0));
        const int64_t startCoins = Data()->_player->sc_bank;
        EXPECT_TRUE(game.ShowsText("10,000"));

        QuickBuy(game);
        QuickBuy(game);
        EXPECT_EQ(Table(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_LT(Data()->_player->sc_bank, startCoins);

        DragHome(game, 0, Home(1)); // merge
        CloseReward(game);
        EXPECT_EQ(Table(), (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Data()->_player->max_unlocked_plane, 2);

        DragHome(game, 1, "TrackStart"); // send out
        ASSERT_TRUE(RunnerIn(1));
        EXPECT_TRUE(RunnerIn(1)->is_running);
        game.RunFor(20); // laps fill the pot
        EXPECT_GT(MainUICtrl::_inst()->Pot(), 0);
        ASSERT_TRUE(game.Tap(Home(1))); // recall
        game.RunFor(1);
        EXPECT_FALSE(RunnerIn(1)->is_running);

        const int64_t beforeBank = Data()->_player->sc_bank;
        ASSERT_TRUE(game.Tap("Chest")); // bank
        ASSERT_TRUE(game.RunUntil([&] { return Data()->_player->sc_bank > beforeBank; }, 10));
        EXPECT_EQ(MainUICtrl::_inst()->Pot(), 0);

        QuickBuy(game);
        DragHome(game, 0, Home(5)); // swap onto an empty home
        EXPECT_EQ(Table(), (std::vector<int>{0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
        DragHome(game, 5, "Trash");
        EXPECT_EQ(Table(), (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

        // Two more of level 2 open the shop at level 3.
        QuickBuy(game);
        QuickBuy(game);
        DragHome(game, 0, Home(2));
        EXPECT_EQ(Table()[2], 2);
        DragHome(game, 2, Home(1));
        CloseReward(game);
        EXPECT_EQ(Table()[1], 3);
        ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("ShopButton")); }, 2)) << "the shop opens at level 3";

        ASSERT_TRUE(game.Tap("ShopButton"));
        game.RunFor(1);
        ASSERT_TRUE(game.Find("NomletShop"));
        const size_t before = Data()->_runners.size();
        ASSERT_TRUE(game.Tap("BuyWithCoins"));
        ASSERT_TRUE(game.RunUntil([&] { return Data()->_runners.size() == before + 1; }, 10));
        ASSERT_TRUE(game.Tap("ShopClose"));
        game.RunFor(1);
        EXPECT_FALSE(game.Find("NomletShop"));

        leftTable = Table();
        leftCoins = Data()->_player->sc_bank;
        leftGems = Data()->_player->gems;
    }
    test::GameDriver game({.dataDir = folder.path()});
    game.Step();
    EXPECT_FALSE(game.Find("Story")) << "the story is told once";
    ASSERT_TRUE(game.RunUntil(Ready, 30));
    EXPECT_EQ(Table(), leftTable);
    EXPECT_EQ(Data()->_player->sc_bank, leftCoins);
    EXPECT_EQ(Data()->_player->gems, leftGems);
}

TEST(PlayThrough, AFullTableTurnsPurchasesAwayWithoutTakingCoins)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntil(Ready, 30));
    HoldFreeDrops();
    for (int slot = 0; slot < PlayerModel::MAX_SLOTS; ++slot) {
        auto gift = Data()->GetFreePlane(1, "free_drop", -1);
        ASSERT_TRUE(game.RunUntil([&] { return gift.IsDone(); }, 10));
    }
    game.RunFor(1);
    EXPECT_EQ(Table(), std::vector<int>(12, 1));
    const int64_t coins = Data()->_player->sc_bank;
    BuyQuickBuyLevel();
    ASSERT_TRUE(game.RunUntil([] { return GenericDialog::IsShowing(); }, 5));
    EXPECT_TRUE(game.ShowsText("Your table is full!"));
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.RunFor(1);
    EXPECT_EQ(Data()->_player->sc_bank, coins);
    EXPECT_EQ(Data()->_runners.size(), 12u);
}

TEST(PlayThrough, ARefusedPurchaseLeavesTheTableAndFreesTheHome)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntil(Ready, 30));
    HoldFreeDrops();
    // The game believes it holds far more than the server has granted, so the server refuses.
    Data()->_player->sc_bank = 1'000'000;
    BuyQuickBuyLevel();
    ASSERT_TRUE(game.RunUntil([] { return GenericDialog::IsShowing(); }, 10));
    EXPECT_TRUE(game.ShowsText("The purchase did not go through."));
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.RunFor(1);
    EXPECT_EQ(Table(), std::vector<int>(12, 0));
    EXPECT_LT(Data()->_player->sc_bank, 1'000'000) << "the local deduction stands until the server's balance comes";
    // The refused purchase gave its home back: a real one lands in it.
    Data()->_player->sc_bank = 10'000;
    QuickBuy(game);
    EXPECT_EQ(Table()[0], 1);
}

/// A copy of the server's data with texts of its game configuration replaced.
std::filesystem::path ServerAssetsWith(const std::filesystem::path& folder,
                                       const std::vector<std::pair<std::string, std::string>>& edits)
{
    const std::filesystem::path shipped = std::filesystem::path(ZB_SOURCE_ASSETS);
    const auto copy = folder / "server-assets";
    std::filesystem::create_directories(copy);
    std::filesystem::copy(shipped / "server", copy / "server", std::filesystem::copy_options::recursive);
    std::filesystem::copy(shipped / "data", copy / "data", std::filesystem::copy_options::recursive);
    const auto config = copy / "server" / "game_config.json";
    std::ifstream in(config);
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    for (const auto& [from, to] : edits) {
        const size_t at = body.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            body.replace(at, from.size(), to);
    }
    in.close();
    std::ofstream(config) << body;
    return copy;
}

TEST(PlayThrough, AForcedUpdateKeepsTheGameBehindItsDialog)
{
    const test::TempFolder folder;
    const auto assets = ServerAssetsWith(
        folder.path(), {{"\"force_update_enabled\": false", "\"force_update_enabled\": true"},
                        {"\"force_update_min_version\": \"0.1.0\"", "\"force_update_min_version\": \"99.0.0\""}});
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .serverAssets = assets});
    ASSERT_TRUE(game.RunUntil([] { return GenericDialog::IsShowing(); }, 30));
    game.RunFor(30);
    EXPECT_TRUE(GenericDialog::IsShowing());
    EXPECT_FALSE(Data()->IsLoginDone());
    EXPECT_TRUE(StartUpLoading::Inst()->IsActive()) << "the table stays hidden";
}

} // namespace
} // namespace zb
