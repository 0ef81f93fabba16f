// The data manager's runner operations on the real play field against the real local server: buying,
// free runners, merging, running, trashing, slots and the bonus placement, with their failures.
#include "game/data/DataMgrFixture.h"

#include "game/home/HomeMgr.h"
#include "game/home/RunnerConfig.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "net/NetworkResponse.h"
#include "scenes/home/PlayField.h"

namespace zb::test {
namespace {

// Adds the real play field to the data manager fixture, with helpers that look at the homes
// themselves, so a test can compare the manager's list of runners with what stands on the table.
// Tests call Boot() and then log in before using them.
class RunnerOpsTest : public DataMgrTest {
protected:
    void SetUp() override
    {
        DataMgrTest::SetUp();
        // Set after the base SetUp, so that nothing done there can replace it, and before a test
        // calls Boot().
        buildTable = [] { BuildPlayField(); };
    }
    Ref<HomeMgr> homes() const { return HomeMgr::_inst(); }
    /// Buys a runner of `level` with coins, on a home found here.
    bool Buy(int level)
    {
        auto buy = mgr()->BuyRunner("nomlet_shop", level, 0, false, nullptr, -1);
        // A purchase that never finishes, one that fails and one that is refused all come out as
        // false.
        return Wait(buy) && buy.ResultOr(false);
    }
    /// The home whose runner is the model's.
    Ref<RunnerHome> HomeOf(const RunnerModelPtr& model) const
    {
        // The check that the home has a runner matters: a model without an instance would
        // otherwise equal an empty home, null against null.
        for (const auto& home : homes()->_homes)
            if (home && home->_homeRunner && home->_homeRunner == model->instance)
                return home;
        return {};
    }
    int ReservedCount() const
    {
        // Each reserved home adds 1. Tests expect 0 once an operation has ended, since a
        // reservation left behind would keep that home out of use.
        int count = 0;
        for (bool reserved : homes()->_reserved)
            count += reserved;
        return count;
    }
    /// Reserves every free home but `keep`; returns the slots taken.
    std::vector<int> FillTableBut(int keep)
    {
        std::vector<int> taken;
        // Each call takes one more home until none is free and -1 comes back. Homes that are
        // occupied or already reserved are not in the returned list.
        for (int slot; (slot = homes()->ReserveFreeHome()) != -1;)
            taken.push_back(slot);
        // Gives back the homes taken last, and stops early if fewer were taken than `keep` asks
        // for. The caller has to release the rest.
        for (int i = 0; i < keep && !taken.empty(); ++i) {
            homes()->ReleaseFreeHome(taken.back());
            taken.pop_back();
        }
        return taken;
    }
};

TEST_F(RunnerOpsTest, ABoughtRunnerLandsAtItsHomeAndRaisesThePrice)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    // Bank and price are both read before the purchase, because buying changes both.
    const int64_t bank = m->_player->sc_bank;
    const int64_t price = m->GetNomletCoinPrice(1);
    EXPECT_EQ(price, RunnerConfigDB::_inst()->GetStatsForLevel(1)->sc_price);
    ASSERT_TRUE(Buy(1));
    ASSERT_EQ(m->_runners.size(), 1u);
    const auto& model = m->_runners[0];
    ASSERT_TRUE(model->instance);
    EXPECT_TRUE(HomeOf(model));
    EXPECT_EQ(HomeOf(model)->_slot, model->slot);
    EXPECT_EQ(model->owner_id, m->_player->id);
    EXPECT_EQ(m->_player->sc_bank, bank - price); // the server charged what the client asked
    // The reservation only bridges the time until the runner stands on its home; after that the
    // runner itself occupies it.
    EXPECT_EQ(ReservedCount(), 0);
    EXPECT_TRUE(analytics->Has("bc/coins nomlet_shop nomlet_lv1 -" + std::to_string(price)));
    ASSERT_EQ(m->_purchaseRecords.size(), 1u);
    EXPECT_EQ(m->_purchaseRecords[0].quantity, 1);
    EXPECT_GT(m->GetNomletCoinPrice(1), price);
    // Each loading screen the purchase raised has to be taken down again, or it would stay over
    // the game.
    EXPECT_EQ(LoadingUI::RefCount(), 0);
}

TEST_F(RunnerOpsTest, PricesGrowInSinglePrecisionAndSaturate)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    const int64_t base = RunnerConfigDB::_inst()->GetStatsForLevel(4)->sc_price;
    InventoryModel record;
    record.item_id = "4";
    record.category = InventoryModel::NomletPurchaseRecordCategory;
    m->_purchaseRecords = {record};
    EXPECT_EQ(m->GetNomletCoinPrice(4), base); // pow of 0 is 1
    m->_purchaseRecords[0].quantity = 2;
    // Changes the shared config row itself, so `base` no longer applies from here on.
    RunnerConfigDB::_inst()->GetStatsForLevel(4)->sc_price = 1500;
    EXPECT_EQ(m->GetNomletCoinPrice(4), 1983); // 1500 x 1.15f^2 = 1983.75 in single precision
    m->_purchaseRecords[0].quantity = 100000;
    // 1.15 to the power of 100000 is infinite in a float, and converting that to an integer is
    // undefined, so the price has to stop at the largest value.
    EXPECT_EQ(m->GetNomletCoinPrice(4), std::numeric_limits<int64_t>::max());
    // There is no level 31 in the config, so the price is 0 instead of a failed lookup.
    EXPECT_EQ(m->GetNomletCoinPrice(31), 0);
    m->LocallyIncrementPurchaseRecord(31); // no row: nothing
    m->LocallyIncrementPurchaseRecord(4);
    EXPECT_EQ(m->_purchaseRecords[0].quantity, 100001);
    // Two records of one level (a login appends to the records a purchase left): the last holds.
    InventoryModel later = record;
    later.quantity = 3;
    m->_purchaseRecords = {record, later};
    EXPECT_EQ(m->GetNomletCoinPrice(4), 2281); // 1500 x 1.15f^3, not the first record's 1500
    m->LocallyIncrementPurchaseRecord(4);
    // The increment picks the same record as the price does, the last one. If the two disagreed,
    // buying would not raise the price.
    EXPECT_EQ(m->_purchaseRecords[0].quantity, 0);
    EXPECT_EQ(m->_purchaseRecords[1].quantity, 4);

    m->_player->max_unlocked_plane = 3; // at or below the coin depth: level 1 is priced
    m->_purchaseRecords.clear();
    // Worked out in float like the prices above, then cut to a whole number by the cast.
    const float expected = float(RunnerConfigDB::_inst()->GetStatsForLevel(1)->sc_price) * 0.5f * 0.05f * 1.2f * 1.2f;
    EXPECT_EQ(m->GetSkipCost(2), int64_t(expected));
}

TEST_F(RunnerOpsTest, AShortWalletShowsWhyAndReleasesTheCallersHome)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    // The caller reserves this home and hands it over with the call. From then on BuyRunner has to
    // release it when the purchase comes to nothing.
    const int slot = homes()->ReserveFreeHome();
    ASSERT_NE(slot, -1);
    bool closedFirst = false;
    auto buy = m->BuyRunner("nomlet_shop", 12, 0, false, [&closedFirst] { closedFirst = true; }, slot);
    EXPECT_TRUE(ShowsDialog("You don't have enough coins."));
    // Checked while the dialog is still up: the callback has run before the player answers.
    EXPECT_TRUE(closedFirst);
    PressDialogButton();
    ASSERT_TRUE(Wait(buy));
    // A refusal is an ordinary result of false, not a failed operation, so callers need no error
    // handling for it.
    EXPECT_FALSE(buy.Result<bool>());
    EXPECT_FALSE(homes()->_reserved[size_t(slot)]);
    EXPECT_TRUE(m->_runners.empty());
    EXPECT_TRUE(
        analytics->Has("buy_runner/insufficient_coins 10000 " + std::to_string(m->GetNomletCoinPrice(12)) + " 0"));

    auto gems = m->BuyRunner("nomlet_shop", 12, 0, true, nullptr, -1);
    EXPECT_TRUE(ShowsDialog("You don't have enough gems."));
    PressDialogButton();
    ASSERT_TRUE(Wait(gems));
    EXPECT_FALSE(gems.Result<bool>());
    EXPECT_EQ(ReservedCount(), 0);

    auto unknown = m->BuyRunner("nomlet_shop", 31, 0, false, nullptr, -1); // fails before sending
    EXPECT_TRUE(ShowsDialog("The purchase did not go through. Please try again."));
    PressDialogButton();
    ASSERT_TRUE(Wait(unknown));
    EXPECT_FALSE(unknown.Result<bool>());
    // None of the three attempts took any coins.
    EXPECT_EQ(m->_player->sc_bank, 10000);
}

TEST_F(RunnerOpsTest, TwoQuickPurchasesRunOneAfterTheOther)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    auto first = m->BuyRunner("nomlet_shop", 1, 0, false, nullptr, -1);
    // Started before the first has had a reply, as two fast taps would do.
    auto second = m->BuyRunner("nomlet_shop", 1, 0, false, nullptr, -1);
    EXPECT_TRUE(m->IsSpawning());
    ASSERT_TRUE(Wait(first));
    // The first is finished and the second is not, which shows that they queue up instead of
    // running side by side.
    EXPECT_FALSE(second.IsDone());
    ASSERT_TRUE(Wait(second));
    EXPECT_TRUE(first.Result<bool>());
    EXPECT_TRUE(second.Result<bool>());
    EXPECT_FALSE(m->IsSpawning());
    ASSERT_EQ(m->_runners.size(), 2u);
    EXPECT_NE(m->_runners[0]->slot, m->_runners[1]->slot);
    // Both purchases count on one record of the level, not on two records of 1.
    EXPECT_EQ(m->_purchaseRecords.at(0).quantity, 2);
}

TEST_F(RunnerOpsTest, FreeRunnersRespectThePauseAndAFullTable)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    m->PauseFreeSpawning();
    auto paused = m->GetFreePlane(1, "free_drop", -1);
    // A paused drop still completes, with false, so whoever waits for it does not hang.
    ASSERT_TRUE(Wait(paused));
    EXPECT_FALSE(paused.Result<bool>());
    EXPECT_EQ(ReservedCount(), 0);
    m->UnpauseFreeSpawning();

    // Reservations alone make the table full here; no runner stands on it.
    auto taken = FillTableBut(0);
    auto quiet = m->GetFreePlane(1, "free_drop", -1);
    ASSERT_TRUE(Wait(quiet));
    EXPECT_FALSE(GenericDialog::IsShowing());
    // The source decides how a full table is reported: a "free_drop" comes by itself and stays
    // quiet, while "ads" tells the player why nothing arrived.
    auto loud = m->GetFreePlane(1, "ads", -1);
    EXPECT_TRUE(ShowsDialog("The table is full. Merge or trash a nomlet to make room."));
    PressDialogButton();
    ASSERT_TRUE(Wait(loud));
    EXPECT_TRUE(analytics->Has("free_drop/table_full"));
    for (int slot : taken)
        homes()->ReleaseFreeHome(slot);

    auto granted = m->GetFreePlane(1, "ads", -1);
    ASSERT_TRUE(Wait(granted));
    EXPECT_TRUE(granted.Result<bool>());
    ASSERT_EQ(m->_runners.size(), 1u);
    EXPECT_TRUE(HomeOf(m->_runners[0]));
    // Compares pointers: after the grant, the login result and the manager have to share one
    // player object, or later changes would reach only one of them.
    EXPECT_EQ(m->_loginResult->player, m->_player);
}

TEST_F(RunnerOpsTest, MergesChangeTheListWhateverTheReply)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    ASSERT_TRUE(Buy(1));
    ASSERT_TRUE(Buy(1));
    auto a = m->_runners[0], b = m->_runners[1];
    // The client makes the merged runner itself and gives it the slot it will take before the
    // server is asked.
    auto merged = std::make_shared<RunnerModel>(2);
    merged->slot = a->slot;
    ASSERT_TRUE(Wait(m->MergeRunners(a, b, merged)));
    ASSERT_EQ(m->_runners.size(), 1u);
    EXPECT_EQ(m->_runners[0], merged);
    EXPECT_EQ(m->_player->max_unlocked_plane, 2);
    EXPECT_TRUE(analytics->Has("progress/nomlet_level 2"));

    // A merge the server refuses (it knows no such runners) still changes the list, silently.
    auto ghost1 = std::make_shared<RunnerModel>(2), ghost2 = std::make_shared<RunnerModel>(2);
    // These two exist only in the local list, so the server has nothing to merge.
    m->_runners.push_back(ghost1);
    m->_runners.push_back(ghost2);
    auto refused = std::make_shared<RunnerModel>(3);
    const auto player = m->_player;
    ASSERT_TRUE(Wait(m->MergeRunners(ghost1, ghost2, refused)));
    // The comparison is by pointer, so it asks for these very models in this order, not for equal
    // copies.
    EXPECT_EQ(m->_runners, (std::vector<RunnerModelPtr>{merged, refused}));
    EXPECT_EQ(m->_player, player);
    EXPECT_FALSE(analytics->Has("progress/nomlet_level 3"));

    // A merged runner trashed before the reply is not brought back.
    ASSERT_TRUE(Buy(1));
    ASSERT_TRUE(Buy(1));
    // The list already holds `merged` and `refused`, so the two new runners are at 2 and 3.
    auto c = m->_runners[2], d = m->_runners[3];
    auto gone = std::make_shared<RunnerModel>(2);
    auto merge = m->MergeRunners(c, d, gone);
    // Sent before the merge has been waited for, so the reply arrives when its runner is already
    // gone.
    auto trash = m->TrashRunner(gone);
    ASSERT_TRUE(Wait(merge));
    ASSERT_TRUE(Wait(trash));
    EXPECT_EQ(m->_runners, (std::vector<RunnerModelPtr>{merged, refused}));
}

TEST_F(RunnerOpsTest, RunRecallSlotAndTrashReachTheServer)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    ASSERT_TRUE(Buy(1));
    auto model = m->_runners[0];
    model->is_running = true;
    ASSERT_TRUE(Wait(m->StartRunning(model)));
    model->is_running = false;
    ASSERT_TRUE(Wait(m->StopRunning(model)));
    // Moves the runner five slots on, wrapping round so that the result stays below MAX_SLOTS.
    model->slot = (model->slot + 5) % PlayerModel::MAX_SLOTS;
    auto slot = m->UpdateRunnerSlot(model);
    ASSERT_TRUE(Wait(slot));
    auto reply = slot.Result<std::shared_ptr<NetworkResponse<std::string>>>();
    ASSERT_TRUE(reply->Success()) << reply->rawResponse;
    EXPECT_NE(reply->result->find("\"slot\":" + std::to_string(model->slot)), std::string::npos);

    auto trash = m->TrashRunner(model);
    // Checked before any waiting: the runner leaves the list with the call, not with the reply.
    EXPECT_TRUE(m->_runners.empty()); // at once
    ASSERT_TRUE(Wait(trash));
    // The claim brings back the server's own list of runners, which shows that the trashing was
    // recorded there too.
    ASSERT_TRUE(Wait(m->ClaimEarnings("collection", "collecting", false, false)));
    EXPECT_TRUE(m->_loginResult->runners.empty()); // the server has no runner left
}

TEST_F(RunnerOpsTest, BonusRunnersLandOnePerFreeHome)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    // The promo has to come first, for it makes the server grant the two runners that are then
    // claimed.
    ASSERT_TRUE(Wait(m->GetPromoReward("NOMNOM"))); // grants two runners of level 3
    auto taken = FillTableBut(1);
    auto reward = m->ClaimNomletReward("promo_NOMNOM", 3, 2);
    // The claim completes although only one of its two runners has a home; the other is placed
    // later.
    ASSERT_TRUE(Wait(reward));
    EXPECT_TRUE(reward.Result<bool>());
    // A few extra frames give the second runner the chance to land where it should not.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(m->_runners.size(), 1u); // one free home: one lands, the other waits
    EXPECT_TRUE(analytics->Has("promo_nomlet/NOMNOM 3 2"));
    // Freeing the homes is all it takes: the waiting runner lands without another claim.
    for (int slot : taken)
        homes()->ReleaseFreeHome(slot);
    ASSERT_TRUE(RunUntil([&] { return m->_runners.size() == 2u; }));
    for (const auto& runner : m->_runners) {
        EXPECT_EQ(runner->Level(), 3);
        EXPECT_TRUE(HomeOf(runner));
    }
}

TEST_F(RunnerOpsTest, LoginPlacesOwnedRunnersAndLeavesOutUnknownLevels)
{
    // A scripted reply stands in for the local server's. Level 31 has a stats row as well as a
    // runner, so neither may upset the login.
    BootScripted(R"({"player": {"id": "p1", "sc_bank": 5, "max_unlocked_plane": 2},
        "runners": [{"runner_id": "a", "slot": 4, "stats": {"level": 2, "loop_time": 3, "sc_per_loop": 5}},
                    {"runner_id": "b", "slot": 5, "stats": {"level": 31}}],
        "stats": [{"level": 2, "sc_price": 777, "loop_time": 3}, {"level": 31}]})");
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    ASSERT_EQ(m->_runners.size(), 1u);
    EXPECT_EQ(m->_runners[0]->runner_id, "a");
    ASSERT_TRUE(HomeOf(m->_runners[0]));
    EXPECT_EQ(HomeOf(m->_runners[0])->_slot, 4);
    EXPECT_EQ(m->GetNomletCoinPrice(2), 777); // the server's row replaced the built-in one
    // The index is the level less one, so level 31 is logged as 30.
    EXPECT_TRUE(log.Contains("Could not map index 30 to runner config"));
}

} // namespace
} // namespace zb::test
