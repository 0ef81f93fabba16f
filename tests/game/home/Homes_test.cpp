// The homes of the table without a server: reservations, placement, swaps, ghosts and the merge rule.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "framework/pools/Template.h"
#include "game/FieldEngine.h"
#include "game/home/GhostCtrl.h"
#include "game/home/HomeMgr.h"
#include "game/home/RunnerConfig.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "platform/Log.h"

namespace zb {
namespace {

// Slots run from 0 to 11, so kHomes itself is the first index past the end. The reservation test
// passes it to ReleaseFreeHome to see it refused.
constexpr int kHomes = 12;

/// A ghost marker of three levels: one child holding a ghost a level.
Ref<SceneObject> GhostTemplate()
{
    return MakeTemplate("Ghost", [](SceneObject& instance) {
        auto ghosts = SceneObject::Create("Ghosts", &instance.transform());
        // Level n lands at child index n - 1, and all of them start switched off. The ghost test
        // relies on this order when it expects index 2 to be lit for a runner of level 3.
        for (int level = 1; level <= RunnerConfigDB::kMaxLevel; ++level)
            SceneObject::Create("Ghost " + std::to_string(level), &ghosts->transform())->SetActive(false);
        instance.AddComponent<GhostCtrl>();
    });
}

class HomesTest : public ::testing::Test {
protected:
    // Builds the table inside the engine's set-up callback: a runner template for each row of
    // stats, the ghost template, then one object that carries both RunnerConfigDB and HomeMgr,
    // with the homes as its children.
    HomesTest()
        : _engine([this] {
              auto config = std::make_shared<RunnerConfig>();
              for (auto& row : LoadRunnerStats()) {
                  // Read before the row is moved into the config, because the moved-from pointer
                  // can no longer be relied on for the template's name.
                  const int level = row->level;
                  config->_runners.push_back(
                      {std::move(row), MakeTemplate("Runner " + std::to_string(level), [](SceneObject& o) {
                           o.AddComponent<BoxCollider>();
                           o.AddComponent<RunnerCtrl>();
                       })});
              }
              config->_ghostTemplate = GhostTemplate();
              auto table = SceneObject::Create("Table");
              table->AddComponent<RunnerConfigDB>()->_config = config;
              _homes = table->AddComponent<HomeMgr>();
              // Homes are appended in slot order, so the index in _homes is the slot number.
              // Home() and the slots written into the models depend on that.
              for (int i = 0; i < kHomes; ++i)
                  _homes->_homes.push_back(SceneObject::Create("Home " + std::to_string(i), &table->transform())
                                               ->AddComponent<RunnerHome>());
          })
    {}

    // Makes a runner the way the home table does: a model with its slot, an instance from that
    // model, then Initialize in HOME mode, which also finds the home. The slot is only a wish.
    // With -1, or with a slot that is taken, the runner lands elsewhere, so tests read
    // runner->_home or the model's slot afterwards.
    Ref<RunnerCtrl> Runner(int level, int slot, bool running = false)
    {
        auto model = std::make_shared<RunnerModel>(RunnerConfigDB::_inst()->GetStatsForLevel(level));
        model->slot = slot;
        model->is_running = running;
        auto runner = RunnerConfigDB::_inst()->InstantiateFromModel(model);
        runner->Initialize(RunnerCtrl::Mode::HOME, model, true);
        return runner;
    }
    RunnerHome& Home(int slot) { return *_homes->_homes[size_t(slot)]; }

    // Must stay declared before _engine. The set-up lambda assigns it while _engine is being
    // constructed, and a member declared later would be initialised after that and lose the value.
    Ref<HomeMgr> _homes;
    test::FieldEngine _engine;
};

TEST_F(HomesTest, ReservationsTakeFreeHomesInSlotOrder)
{
    // Home 3 is the one left out, so the first reservation must return 3 and the second finds
    // nothing and returns -1.
    for (int slot : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11})
        Runner(1, slot);
    EXPECT_TRUE(_homes->IsEmptySpaceAvailable());
    EXPECT_EQ(_homes->ReserveFreeHome(), 3);
    EXPECT_EQ(_homes->ReserveFreeHome(), -1);
    // A reserved home no longer counts as empty, although no runner stands in it yet.
    EXPECT_FALSE(_homes->IsEmptySpaceAvailable());
    EXPECT_FALSE(_homes->ReleaseFreeHome(kHomes));
    EXPECT_FALSE(_homes->ReleaseFreeHome(-1));
    EXPECT_FALSE(_homes->ReleaseFreeHome(2)); // holds a runner, never reserved
    EXPECT_TRUE(_homes->ReleaseFreeHome(3));
    // The first release cleared the reservation, so a second one has nothing to give back.
    EXPECT_FALSE(_homes->ReleaseFreeHome(3));
    // A reserved home that received its runner cannot be released.
    EXPECT_EQ(_homes->ReserveFreeHome(), 3);
    Runner(2, 3);
    EXPECT_FALSE(_homes->ReleaseFreeHome(3));
    EXPECT_EQ(Home(3)._homeRunner->_model->Level(), 2);
}

TEST_F(HomesTest, APlacementFallsBackToTheFirstFreeHome)
{
    // Slot -1 names no home, so the search starts at the front and finds home 0.
    auto first = Runner(1, -1);
    EXPECT_EQ(first->_home, RefOf(Home(0)));
    auto second = Runner(1, 0); // home 0 holds a runner already
    EXPECT_EQ(second->_home, RefOf(Home(1)));
    EXPECT_EQ(second->transform().Parent(), &Home(1).transform());
    // A defender takes its slot whatever the home holds.
    auto defender = RunnerConfigDB::_inst()->InstantiateFromModel(
        std::make_shared<RunnerModel>(RunnerConfigDB::_inst()->GetStatsForLevel(4)));
    _homes->SetRunnerAtSlot(defender, 0, true, true);
    // The defender goes into _battleRunner, a field apart from _homeRunner, so home 0 holds both
    // and the first runner is not pushed out.
    EXPECT_EQ(Home(0)._battleRunner, defender);
    EXPECT_EQ(Home(0)._homeRunner, first);
}

TEST_F(HomesTest, ARunnerWithoutAHomeWaitsHiddenForOne)
{
    std::vector<Ref<RunnerCtrl>> runners;
    for (int slot = 0; slot < kHomes; ++slot)
        runners.push_back(Runner(1, slot));
    _engine.expectedExceptions = 1; // "More runners than homes!"
    // The thirteenth runner asks for slot 3, but every home is full, so there is nothing to fall
    // back to and it joins the waiting list.
    auto extra = Runner(5, 3);
    EXPECT_FALSE(extra->_home);
    EXPECT_FALSE(extra->Owner().ActiveSelf());
    EXPECT_EQ(_homes->Waiting().size(), 1u);
    _engine.StepFrames(3);
    EXPECT_FALSE(extra->_home); // still no room
    Destroy(runners[7]->OwnerRef());
    // The home's reference is cleared by hand so that home 7 counts as free. The waiting runner
    // then takes it within two frames, and its model's slot changes from 3 to 7.
    Home(7)._homeRunner = nullptr;
    _engine.StepFrames(2);
    EXPECT_EQ(extra->_home, RefOf(Home(7)));
    EXPECT_TRUE(extra->Owner().ActiveSelf());
    EXPECT_EQ(extra->_model->slot, 7);
    EXPECT_TRUE(_homes->Waiting().empty());
}

TEST_F(HomesTest, AReservedSlotFoundOccupiedIsReportedAndFreed)
{
    Runner(1, 0);
    // Set directly, because ReserveFreeHome hands out free homes and would not produce a
    // reservation on an occupied one.
    _homes->_reserved[0] = true;
    _engine.expectedExceptions = 1; // "Slot was reserved but is already occupied!"
    auto second = Runner(1, 0);
    EXPECT_FALSE(_homes->_reserved[0]);
    EXPECT_EQ(second->_home, RefOf(Home(1)));
    EXPECT_EQ(second->_model->slot, 1) << "the model follows the home it took";
}

TEST_F(HomesTest, SwapsMoveRunnersAndTheirSlots)
{
    auto a = Runner(1, 0);
    auto b = Runner(2, 1);
    // SwapRunner is called on the home that receives the runner, and its argument is the home the
    // runner comes from.
    Home(5).SwapRunner(RefOf(Home(1))); // b onto the empty home 5
    EXPECT_EQ(Home(5)._homeRunner, b);
    EXPECT_FALSE(Home(1)._homeRunner);
    EXPECT_EQ(b->_model->slot, 5);
    EXPECT_EQ(a->_model->slot, 0);
    Home(0).SwapRunner(RefOf(Home(5))); // b onto a: they change homes
    EXPECT_EQ(Home(0)._homeRunner, b);
    EXPECT_EQ(Home(5)._homeRunner, a);
    EXPECT_EQ(b->_model->slot, 0);
    EXPECT_EQ(a->_model->slot, 5);
    EXPECT_EQ(a->transform().Parent(), &Home(5).transform());
}

TEST_F(HomesTest, GhostsShowTheLevelOfARunnerOutOnTheTrack)
{
    auto runner = Runner(3, 2, true);
    ASSERT_TRUE(Home(2)._ghostCtrl);
    EXPECT_EQ(Home(2)._ghostCtrl->Owner().Name(), "Ghost: 3");
    const auto& ghosts = Home(2)._ghostCtrl->_ghosts;
    ASSERT_EQ(ghosts.size(), size_t(RunnerConfigDB::kMaxLevel));
    // Exactly one ghost is lit: index 2, which stands for level 3.
    for (size_t i = 0; i < ghosts.size(); ++i)
        EXPECT_EQ(ghosts[i]->ActiveSelf(), i == 2) << i;
    // Killing the ghost keeps its marker object, which is renamed to level 0 with every child
    // switched off.
    Home(2).KillGhost();
    EXPECT_EQ(Home(2)._ghostCtrl->Owner().Name(), "Ghost: 0");
    for (const auto& ghost : ghosts)
        EXPECT_FALSE(ghost->ActiveSelf());
    // Battle mode hides the home's own runner and ghost, and brings the ghost back after.
    _homes->SetToBattleMode(true);
    EXPECT_FALSE(runner->Owner().ActiveSelf());
    EXPECT_FALSE(Home(2)._ghostCtrl->Owner().ActiveSelf());
    // The ghost had been killed before battle mode began, yet level 3 shows again. Leaving battle
    // mode therefore sets the ghost up anew and does not merely unhide it.
    _homes->SetToBattleMode(false);
    EXPECT_TRUE(runner->Owner().ActiveSelf());
    EXPECT_EQ(Home(2)._ghostCtrl->Owner().Name(), "Ghost: 3");
}

TEST_F(HomesTest, MergeRuleAndLevelLookups)
{
    struct Case {
        int a, b, result;
    };
    // Two runners merge only at equal levels and below the top one: 29 and 29 give 30, while 30
    // and 30 or 5 and 6 give -1.
    for (const Case& c : {Case{29, 29, 30}, Case{30, 30, -1}, Case{5, 6, -1}, Case{3, 3, 4}}) {
        auto a = Runner(c.a, -1), b = Runner(c.b, -1);
        EXPECT_EQ(RunnerConfigDB::MergeResult(*a, *b), c.result) << c.a << " + " << c.b;
        Destroy(a->OwnerRef());
        Destroy(b->OwnerRef());
        // Both homes are emptied by hand, so that the next case again finds them free.
        a->_home->_homeRunner = nullptr;
        b->_home->_homeRunner = nullptr;
        _engine.Step();
    }
    auto db = RunnerConfigDB::_inst();
    EXPECT_EQ(db->GetStatsForLevel(30)->level, 30);
    // 0 and 31 lie just outside the valid levels 1 to 30, and both lookups answer with null.
    EXPECT_FALSE(db->GetStatsForLevel(0));
    EXPECT_FALSE(db->GetStatsForLevel(31));
    EXPECT_FALSE(db->GetNomletTemplate(31));
    EXPECT_FALSE(db->InstantiateFromModel(std::make_shared<RunnerModel>()));
    auto shown = db->InstantiateForUI(4);
    ASSERT_TRUE(shown);
    // The copy for the UI has lost its RunnerCtrl only once a frame has run, so the check waits
    // for one step.
    _engine.Step();
    EXPECT_FALSE(shown->GetComponent<RunnerCtrl>());
}

} // namespace
} // namespace zb
