// The home table played through the real scene against the local server: runners bought, dragged
// onto each other, the track, other homes and the bin, recalled, lapping and paying into the pot.
#include <functional>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "game/track/SplineTrack.h"
#include "support/GameDriver.h"
#include "support/ServerFaults.h"

namespace zb {
namespace {

class FieldTest : public ::testing::Test {
protected:
    FieldTest() : _game(test::GameDriver::Options{.firstScene = kFieldScene})
    {
        EXPECT_TRUE(_game.RunUntil([] { return RemoteDataMgr::_inst() && RemoteDataMgr::_inst()->IsLoginDone(); }));
        _rdm = RemoteDataMgr::_inst();
    }

    /// Buys a runner of `level` (received as `upgraded` when given) and lets it land.
    void Buy(int level, int upgraded = 0)
    {
        auto handle = _rdm->BuyRunner("test", level, upgraded, false, nullptr, -1);
        ASSERT_TRUE(_game.RunUntil([&] { return handle.IsDone(); }));
        ASSERT_TRUE(handle.ResultOr(false));
        _game.RunFor(0.6);
    }
    Ref<RunnerCtrl> At(int slot) const { return HomeMgr::_inst()->_homes[size_t(slot)]->_homeRunner; }
    int LevelAt(int slot) const
    {
        auto runner = At(slot);
        return runner && runner->_model ? runner->_model->Level() : 0;
    }
    std::string Name(int slot) const { return "Home " + std::to_string(slot); }
    /// Waits for the server's replies to land (they take real time, the game's clock does not).
    bool Until(const std::function<bool()>& done) { return _game.RunUntil(done, 60); }
    /// A level-2 runner on home 1, merged from two bought ones.
    void MergeTwo()
    {
        Buy(1);
        Buy(1);
        ASSERT_TRUE(_game.Drag(Name(0), Name(1)));
        ASSERT_TRUE(Until([&] { return _rdm->_runners.size() == 1; }));
        _game.RunFor(0.5);
    }

    test::GameDriver _game;
    Ref<RemoteDataMgr> _rdm;
};

TEST_F(FieldTest, TwoOfALevelDroppedOnEachOtherMergeOnTheTargetsHome)
{
    Buy(1);
    Buy(1);
    ASSERT_EQ(LevelAt(0), 1);
    ASSERT_EQ(LevelAt(1), 1);
    ASSERT_TRUE(_game.Drag(Name(0), Name(1)));
    EXPECT_FALSE(At(0));
    EXPECT_EQ(LevelAt(1), 2);
    ASSERT_TRUE(Until([&] { return _rdm->_runners.size() == 1 && _rdm->_player->max_unlocked_plane == 2; }));
    _game.RunFor(0.5);
    EXPECT_EQ(_rdm->_runners[0]->Level(), 2);
    EXPECT_EQ(_rdm->_runners[0]->slot, 1); // sent with the slot it takes
    EXPECT_EQ(_rdm->_runners[0]->instance, At(1));
    EXPECT_EQ(_game.Find("Nomlet 1"), nullptr); // both shrank away
    EXPECT_EQ(_rdm->_player->max_unlocked_plane, 2);
}

TEST_F(FieldTest, DifferentLevelsSwapHomesAndAnEmptyHomeTakesARunner)
{
    MergeTwo();
    Buy(1);
    ASSERT_EQ(LevelAt(0), 1);
    ASSERT_EQ(LevelAt(1), 2);
    ASSERT_TRUE(_game.Drag(Name(0), Name(1)));
    _game.RunFor(0.5);
    EXPECT_EQ(LevelAt(0), 2);
    EXPECT_EQ(LevelAt(1), 1);
    EXPECT_EQ(At(0)->_model->slot, 0);
    EXPECT_EQ(At(1)->_model->slot, 1);
    EXPECT_NEAR(glm::length(At(0)->transform().LocalPosition()), 0.0f, 1e-4f); // settled on its home
    ASSERT_TRUE(_game.Drag(Name(1), Name(7)));
    _game.RunFor(0.5);
    EXPECT_FALSE(At(1));
    EXPECT_EQ(LevelAt(7), 1);
    EXPECT_EQ(At(7)->_model->slot, 7);
    // Dropped on nothing of use (the cloth), a runner goes back home.
    ASSERT_TRUE(_game.Drag(Name(7), "Cloth"));
    _game.RunFor(0.5);
    EXPECT_EQ(LevelAt(7), 1);
}

TEST_F(FieldTest, TheBinDeletesARunner)
{
    MergeTwo();
    Buy(1);
    ASSERT_TRUE(_game.Drag(Name(1), "Trash"));
    _game.Step();
    EXPECT_FALSE(At(1));
    ASSERT_EQ(_rdm->_runners.size(), 1u);
    EXPECT_EQ(_rdm->_runners[0]->Level(), 1);
    EXPECT_EQ(_game.Find("Ghost: 2"), nullptr);
    EXPECT_EQ(_game.Find("Nomlet 2"), nullptr);
}

TEST_F(FieldTest, ARunnerSentOutLapsPaysAndComesBackWhenItsHomeIsTapped)
{
    Buy(1);
    const int64_t pot = MainUICtrl::_inst()->Pot();
    ASSERT_TRUE(_game.Drag(Name(0), "TrackStart"));
    _game.RunFor(0.2);
    auto runner = At(0);
    ASSERT_TRUE(runner);
    EXPECT_TRUE(runner->_model->is_running);
    EXPECT_EQ(runner->transform().Parent(), &runner->_track->transform());
    EXPECT_TRUE(_game.Find("Ghost: 1"));
    EXPECT_TRUE(_game.ShowsText("/sec"));
    EXPECT_FALSE(_game.ShowsText("0/sec"));
    // Level 1 laps in 3 s and pays 6 coins at the pay point, 2.25 s after it set off (0.1 s after
    // the drop, when its move to the start ended).
    _game.RunFor(1.5);
    EXPECT_EQ(MainUICtrl::_inst()->Pot(), pot);
    _game.RunFor(0.7);
    EXPECT_EQ(MainUICtrl::_inst()->Pot(), pot + 6);
    _game.RunFor(3.0);
    EXPECT_EQ(MainUICtrl::_inst()->Pot(), pot + 12);
    ASSERT_TRUE(_game.Tap(Name(0)));
    EXPECT_FALSE(runner->_model->is_running);
    _game.RunFor(0.5);
    EXPECT_EQ(runner->transform().Parent(), &HomeMgr::_inst()->_homes[0]->transform());
    EXPECT_NEAR(glm::length(runner->transform().LocalPosition()), 0.0f, 1e-4f);
    EXPECT_EQ(_game.Find("Ghost: 1"), nullptr);
    const int64_t after = MainUICtrl::_inst()->Pot();
    _game.RunFor(4);
    EXPECT_EQ(MainUICtrl::_inst()->Pot(), after);
}

TEST_F(FieldTest, TheChestBanksThePot)
{
    Buy(1);
    ASSERT_TRUE(_game.Drag(Name(0), "TrackStart"));
    _game.RunFor(12); // the server counts the laps by its own clock
    const int64_t pot = MainUICtrl::_inst()->Pot();
    ASSERT_GE(pot, 6 * 3);
    const int64_t bank = _rdm->_player->sc_bank;
    ASSERT_TRUE(_game.Tap("CollectButton"));
    EXPECT_TRUE(Until([&] { return _rdm->_player->sc_bank > bank; }));
    // The pot shows the server's remainder once the coin splash has landed.
    EXPECT_TRUE(Until([&] { return MainUICtrl::_inst()->Pot() < pot; }));
}

TEST_F(FieldTest, AFreeRunnerDropsWithinHalfAMinute)
{
    ASSERT_TRUE(_rdm->_runners.empty());
    EXPECT_TRUE(Until([&] { return !_rdm->_runners.empty(); }));
    _game.RunFor(0.6);
    EXPECT_EQ(LevelAt(0), 1);
}

TEST_F(FieldTest, AFreeRunnerMergesWithOneOfItsLevelBothWays)
{
    // A free runner dropped on a bought one and a bought one dropped on a free one, at once when the
    // free one appears (it is still falling) and after it has landed.
    struct Case {
        bool dragTheFreeOne;
        double wait;
    };
    for (const Case c : {Case{true, 0}, Case{false, 0}, Case{true, 0.2}, Case{false, 0.6}}) {
        const std::string what = std::string(c.dragTheFreeOne ? "free onto bought" : "bought onto free") + " after " +
                                 std::to_string(c.wait) + " s";
        MainUICtrl::_inst()->_pauseFreeDrop = true;
        Buy(1);
        MainUICtrl::_inst()->_pauseFreeDrop = false;
        const int bought = _rdm->_runners.back()->slot;
        const size_t before = _rdm->_runners.size();
        ASSERT_TRUE(Until([&] { return _rdm->_runners.size() == before + 1; })) << what;
        MainUICtrl::_inst()->_pauseFreeDrop = true;
        const int free = _rdm->_runners.back()->slot;
        _game.RunFor(c.wait);
        ASSERT_EQ(LevelAt(free), 1) << what;
        ASSERT_TRUE(c.dragTheFreeOne ? _game.Drag(Name(free), Name(bought)) : _game.Drag(Name(bought), Name(free)));
        const int target = c.dragTheFreeOne ? bought : free;
        EXPECT_EQ(LevelAt(target), 2) << what;
        EXPECT_FALSE(At(c.dragTheFreeOne ? free : bought)) << what;
        ASSERT_TRUE(Until([&] { return _rdm->_runners.size() == before; })) << what;
        _game.RunFor(0.5);
    }
}

TEST(FieldWhileAReplyIsHeld, ARunnerMovedOntoAPromisedHomeKeepsItAndTheNewcomerTakesTheHomeLeft)
{
    auto faults = std::make_shared<test::ServerFaults>(1);
    test::GameDriver game(test::GameDriver::Options{.firstScene = kFieldScene, .faults = faults});
    ASSERT_TRUE(game.RunUntil([] { return RemoteDataMgr::_inst() && RemoteDataMgr::_inst()->IsLoginDone(); }));
    auto rdm = RemoteDataMgr::_inst();
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    auto bought = rdm->BuyRunner("test", 1, 0, false, nullptr, -1);
    ASSERT_TRUE(game.RunUntil([&] { return bought.IsDone(); }));
    game.RunFor(0.6);
    const RunnerModelPtr sitting = rdm->_runners.at(0);
    ASSERT_EQ(sitting->slot, 0);

    // A gift on its way holds home 1 while the server holds its reply; the player moves the
    // runner there, for the home looks empty.
    faults->Set(test::ServerFaults::Mode::Slow, 5);
    auto gift = rdm->GetFreePlane(1, "social_gift", -1);
    ASSERT_TRUE(game.Drag("Home 0", "Home 1"));
    faults->Set(test::ServerFaults::Mode::None);
    ASSERT_TRUE(game.RunUntil([&] { return gift.IsDone(); }));
    EXPECT_TRUE(gift.ResultOr(false));
    game.RunFor(0.6);

    auto homes = HomeMgr::_inst();
    ASSERT_EQ(rdm->_runners.size(), 2u);
    EXPECT_EQ(homes->_homes[1]->_homeRunner, sitting->instance);
    EXPECT_EQ(sitting->slot, 1);
    const RunnerModelPtr newcomer = rdm->_runners.at(1);
    EXPECT_EQ(homes->_homes[0]->_homeRunner, newcomer->instance);
    EXPECT_EQ(newcomer->slot, 0);
    EXPECT_FALSE(homes->_reserved[0] || homes->_reserved[1]);
}

} // namespace
} // namespace zb
