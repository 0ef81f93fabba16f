// Whole play-throughs of the home table against the local server, with real taps and drags: the
// first run from an empty data folder, a restart that finds the table and wallet as they were left,
// and the roads where the server or the table says no.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/data/RunnerStatsModel.h"
#include "game/home/CoinSplash.h"
#include "game/home/MainUICtrl.h"
#include "game/hud/HUD.h"
#include "game/startup/StartUpLoading.h"
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "support/GameDriver.h"
#include "support/Gifts.h"
#include "support/ServerAssets.h"
#include "support/ServerFaults.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb {
namespace {

Ref<RemoteDataMgr> Data()
{
    return RemoteDataMgr::_inst();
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

/// The homes whose runners have this level, in slot order.
std::vector<int> HomesOf(int level)
{
    std::vector<int> slots;
    const std::vector<int> table = Table();
    for (int slot = 0; slot < int(table.size()); ++slot)
        if (table[size_t(slot)] == level)
            slots.push_back(slot);
    return slots;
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
    ASSERT_TRUE(game.RunUntilReplied([&] { return Data()->_runners.size() == before + 1 && !Data()->IsSpawning(); }));
    game.RunFor(3); // the drop lands
}

/// Taps the pot menu's quick buy and waits until the runner has landed.
void TapQuickBuy(test::GameDriver& game)
{
    const size_t before = Data()->_runners.size();
    ASSERT_TRUE(game.Tap("QuickBuyButton"));
    ASSERT_TRUE(game.RunUntilReplied([&] { return Data()->_runners.size() == before + 1 && !Data()->IsSpawning(); }));
    game.RunFor(3); // the drop lands
}

void CloseReward(test::GameDriver& game)
{
    ASSERT_TRUE(game.RunUntilReplied([] { return !RewardUI::IsReady(); }));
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

/// The first run, from an empty folder through the home loop; it writes what it left (the level in
/// each home, the coins and the gems) to "left.txt".
void PlayFirstRun(const std::filesystem::path& folder)
{
    test::GameDriver game({.dataDir = folder, .guidance = true});
    game.Step();
    EXPECT_TRUE(game.Find("Story")) << "an empty folder is a first run";
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    EXPECT_EQ(Table(), std::vector<int>(12, 0));
    const int64_t startCoins = Data()->_player->sc_bank;
    EXPECT_TRUE(game.ShowsText("10,000"));

    // The first run's guidance leads, and the player does what its fingers show.
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("TutorialBanner")); }, 10));
    EXPECT_TRUE(MainUICtrl::_inst()->_pauseFreeDrop) << "the table is the guidance's while it leads";
    EXPECT_FALSE(game.Find("Trash"));
    game.RunFor(1.2);
    ASSERT_TRUE(game.Tap("TutorialBanner"));
    ASSERT_TRUE(game.Find("QuickBuyFinger"));
    TapQuickBuy(game);
    game.RunFor(1);
    ASSERT_TRUE(game.Find("QuickBuyFinger")) << "a second runner is asked for";
    TapQuickBuy(game);
    EXPECT_EQ(Table(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_LT(Data()->_player->sc_bank, startCoins);

    game.RunFor(1);
    EXPECT_TRUE(game.Find("HomeFinger")) << "the finger drags from home to home";
    DragHome(game, 0, Home(1)); // merge
    CloseReward(game);
    game.RunFor(0.5);
    if (!game.Find("HomeFinger")) // the banner says what a merge did, and waits for a tap
        ASSERT_TRUE(game.Tap("TutorialBanner"));
    EXPECT_EQ(Table(), (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Data()->_player->max_unlocked_plane, 2);

    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("HomeFinger")); }, 3)) << "the finger shows the track";
    DragHome(game, 1, "TrackStart"); // send out
    ASSERT_TRUE(RunnerIn(1));
    EXPECT_TRUE(RunnerIn(1)->is_running);
    game.RunFor(6); // the table is the player's again, and the banner goes
    EXPECT_FALSE(MainUICtrl::_inst()->_pauseFreeDrop);
    EXPECT_TRUE(game.Find("Trash"));
    EXPECT_FALSE(game.Find("TutorialBanner"));
    HoldFreeDrops();
    game.RunFor(60); // laps fill the pot
    EXPECT_GT(MainUICtrl::_inst()->Pot(), 0);
    ASSERT_TRUE(game.Tap(Home(1))); // recall
    game.RunFor(1);
    EXPECT_FALSE(RunnerIn(1)->is_running);

    const int64_t beforeBank = Data()->_player->sc_bank;
    ASSERT_TRUE(game.Tap("CollectButton")); // bank the chest
    ASSERT_TRUE(game.RunUntilReplied([&] { return Data()->_player->sc_bank > beforeBank; }));

    // Free drops bring two more runners of level 1: one changes homes, one goes in the bin.
    MainUICtrl::_inst()->_pauseFreeDrop = false;
    ASSERT_TRUE(game.RunUntilReplied([] { return HomesOf(1).size() == 2; }));
    HoldFreeDrops();
    game.RunFor(3); // the last drop lands
    const std::vector<int> dropped = HomesOf(1);
    DragHome(game, dropped[0], Home(11)); // swap onto an empty home
    EXPECT_EQ(Table()[size_t(dropped[0])], 0);
    EXPECT_EQ(Table()[11], 1);
    DragHome(game, dropped[1], "Trash");
    EXPECT_EQ(HomesOf(1), (std::vector<int>{11}));
    DragHome(game, 11, "Trash");
    EXPECT_EQ(Table(), (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // The shop's button shows from level 3; at level 2 its handler opens the same shop.
    EXPECT_FALSE(game.Find("ShopButton"));
    HUD::Inst()->BuyNomlet();
    ASSERT_TRUE(game.RunUntilReplied([&] { return bool(game.Find("NomletShop")); }));
    game.RunFor(0.5);
    const size_t before = Data()->_runners.size();
    ASSERT_TRUE(game.Tap("BuyWithCoins"));
    ASSERT_TRUE(game.RunUntilReplied([&] { return Data()->_runners.size() == before + 1; }));
    ASSERT_TRUE(game.Tap("ShopClose"));
    game.RunFor(1);
    EXPECT_FALSE(game.Find("NomletShop"));

    std::ofstream left(folder / "left.txt");
    for (int level : Table())
        left << level << " ";
    left << Data()->_player->sc_bank << " " << Data()->_player->gems << "\n";
}

/// A quit ends the process, so the first run gets a process of its own; its failures show as it
/// runs and its exit status says whether there were any.
bool FirstRunInAProcessOfItsOwn(const std::filesystem::path& folder)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        PlayFirstRun(folder);
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PlayThrough, FromAnEmptyFolderThroughTheHomeLoopAndBackAfterARestart)
{
    const test::TempFolder folder;
    ASSERT_TRUE(FirstRunInAProcessOfItsOwn(folder.path()));
    std::ifstream in(folder.path() / "left.txt");
    std::vector<int> leftTable(12, -1);
    int64_t leftCoins = -1, leftGems = -1;
    for (int& level : leftTable)
        in >> level;
    in >> leftCoins >> leftGems;
    ASSERT_TRUE(in) << "the first run wrote what it left";

    test::GameDriver game({.dataDir = folder.path()});
    game.Step();
    EXPECT_FALSE(game.Find("Story")) << "the story is told once";
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    EXPECT_EQ(Table(), leftTable);
    EXPECT_EQ(Data()->_player->sc_bank, leftCoins);
    EXPECT_EQ(Data()->_player->gems, leftGems);
}

TEST(PlayThrough, AFullTableTurnsPurchasesAwayWithoutTakingCoins)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    HoldFreeDrops();
    ASSERT_TRUE(test::GiveRunners(game, 1, PlayerModel::MAX_SLOTS));
    game.RunFor(1);
    EXPECT_EQ(Table(), std::vector<int>(12, 1));
    const int64_t coins = Data()->_player->sc_bank;
    BuyQuickBuyLevel();
    ASSERT_TRUE(game.RunUntilReplied([] { return GenericDialog::IsShowing(); }));
    game.Step(); // the dialog's labels translate their keys
    EXPECT_TRUE(game.ShowsText("The table is full."));
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.RunFor(1);
    EXPECT_EQ(Data()->_player->sc_bank, coins);
    EXPECT_EQ(Data()->_runners.size(), 12u);
}

TEST(PlayThrough, TheTablesOwnFreeDropsAreAllGrantedUpToAFullTable)
{
    // One level of drop depth: once level 3 is reached the table drops runners of level 2.
    const test::TempFolder folder;
    test::ServerAssets assets(folder.path() / "assets");
    assets.Config({{"free_plane_drop_depth", 1}});
    auto faults = std::make_shared<test::ServerFaults>(1);
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .serverAssets = assets.path(), .faults = faults});
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    HoldFreeDrops();
    ASSERT_TRUE(test::GiveRunners(game, 1, 4));
    game.RunFor(3);
    for (int level : {1, 1, 2}) {
        const std::vector<int> homes = HomesOf(level);
        ASSERT_GE(homes.size(), 2u);
        DragHome(game, homes[0], Home(homes[1]));
        if (level == 1 && homes.size() == 4)
            CloseReward(game); // level 2 reached
    }
    CloseReward(game); // level 3 reached
    ASSERT_EQ(Data()->_player->max_unlocked_plane, 3);
    ASSERT_EQ(Table(), (std::vector<int>{0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Eleven drops at the table's own pace, each one waiting out the interval after the last.
    MainUICtrl::_inst()->_pauseFreeDrop = false;
    ASSERT_TRUE(game.RunUntil([] { return Data()->_runners.size() == 12u && !Data()->IsSpawning(); }, 12 * 30));
    game.RunFor(3); // the last drop lands
    EXPECT_EQ(HomesOf(2).size(), 11u);
    EXPECT_EQ(faults->Served("runners/free", 200), 4 + 11);
    EXPECT_EQ(faults->Served("runners/free", 403), 0);
}

TEST(PlayThrough, ARefusedPurchaseLeavesTheTableAndFreesTheHome)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    HoldFreeDrops();
    auto nextPrice = [] { return Data()->GetNomletCoinPrice(NomletShop::Inst()->GetNomletLevelForQuickBuy()); };
    while (Data()->_player->sc_bank >= nextPrice())
        QuickBuy(game);
    const std::vector<int> table = Table();
    const int64_t serverCoins = Data()->_player->sc_bank;
    // The game believes it holds more than the server has, so the server refuses the purchase.
    Data()->_player->sc_bank = serverCoins + nextPrice();
    BuyQuickBuyLevel();
    ASSERT_TRUE(game.RunUntilReplied([] { return GenericDialog::IsShowing(); }));
    game.Step();
    EXPECT_TRUE(game.ShowsText("The purchase did not go through."));
    ASSERT_TRUE(game.Tap("DialogButton"));
    game.RunFor(1);
    EXPECT_EQ(Table(), table);
    EXPECT_EQ(Data()->_player->sc_bank, serverCoins) << "the local deduction stands until the server's balance comes";
    // The refused purchase gave its home back: the next free runner lands in it.
    const int freeHome = int(std::find(table.begin(), table.end(), 0) - table.begin());
    ASSERT_TRUE(test::GiveRunners(game, 1, 1));
    EXPECT_EQ(Table()[size_t(freeHome)], 1);
}

TEST(PlayThrough, ABanksCoinsFlyToTheWalletsCoinWhichPulsesWhenTheyLand)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    HoldFreeDrops();
    QuickBuy(game);
    DragHome(game, 0, "TrackStart");
    game.RunFor(10);
    auto splash = MainUICtrl::_inst()->_coinSplash;
    ASSERT_TRUE(splash);
    ASSERT_TRUE(splash->_coinObj);
    EXPECT_EQ(splash->_coinObj, game.Find("CoinsIcon"));
    const Vec3 target = Camera::Main()->WorldToScreenPoint(splash->_targetPos);
    const Vec2 icon = *game.ScreenPointOf("CoinsIcon");
    const float iconSize = splash->_coinObj->GetComponent<RectTransform>()->ScreenRect().w;
    EXPECT_LT(glm::distance(Vec2(target), icon), iconSize / 2) << "the coins land on the icon";

    ASSERT_TRUE(game.Tap("CollectButton"));
    float largest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        game.Step();
        largest = std::max(largest, splash->_coinObj->transform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.2f) << "the icon pulses";
    game.RunFor(1);
    EXPECT_FLOAT_EQ(splash->_coinObj->transform().LocalScale().x, 1);
}

TEST(PlayThrough, AForcedUpdateKeepsTheGameBehindItsDialog)
{
    const test::TempFolder folder;
    const auto assets = test::ServerAssetsWith(
        folder.path(),
        {{"game_config.json", "\"force_update_enabled\": false", "\"force_update_enabled\": true"},
         {"game_config.json", "\"force_update_min_version\": \"0.1.0\"", "\"force_update_min_version\": \"99.0.0\""}});
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .serverAssets = assets});
    ASSERT_TRUE(game.RunUntilReplied([] { return GenericDialog::IsShowing(); }));
    game.RunFor(30);
    EXPECT_TRUE(GenericDialog::IsShowing());
    EXPECT_FALSE(Data()->IsLoginDone());
    EXPECT_TRUE(StartUpLoading::Inst()->IsActive()) << "the table stays hidden";
}

} // namespace
} // namespace zb
