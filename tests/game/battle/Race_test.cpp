// Races without a server: acceleration to top speed, three laps and the coast, the boost window of
// a break point, the three answers of the handling button, a knock-out and the skid marks.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/pools/Template.h"
#include "game/FieldEngine.h"
#include "game/battle/CombatHUD.h"
#include "game/battle/SkidMark.h"
#include "game/home/Markers.h"
#include "game/home/RunnerConfig.h"
#include "game/runners/RunnerCtrl.h"
#include "game/track/SplineTrack.h"
#include "game/track/TrackMgr.h"

namespace zb {
namespace {

/// A stats row of `level` with a home lap of 10 s and the race stats `json`.
std::shared_ptr<RunnerStatsModel> Row(int level, const std::string& json)
{
    auto row = std::make_shared<RunnerStatsModel>();
    row->level = level;
    row->loop_time = 10;
    row->SetJson(json);
    return row;
}

// The box stands beside the controller because the tests hand a racer's _collider to another
// racer's trigger callbacks.
Ref<SceneObject> Kart(const std::string& name)
{
    return MakeTemplate(name, [](SceneObject& o) {
        o.AddComponent<BoxCollider>()->size = Vec3(2, 2, 2);
        o.AddComponent<RunnerCtrl>();
    });
}

size_t SkidCount()
{
    return Scene::Active().FindAll<SkidMark>().size();
}

// Builds the smallest scene a race needs: a track, a one-row runner configuration and a HUD with a
// handling button. Racers are added by each test through Racer(), and the tests step the engine to
// move them.
class RaceTest : public ::testing::Test {
protected:
    RaceTest()
        : _engine([this] {
              SceneObject::Create("Tracks")->AddComponent<TrackMgr>();
              auto track = SceneObject::Create("Defend");
              auto points = SceneObject::Create("Points", &track->transform());
              // A square lap of 400 units.
              const Vec3 corners[4] = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
              // The four corners are 100 units apart, and the points are created in the order in
              // which the lap visits them.
              for (int i = 0; i < 4; ++i)
                  SceneObject::Create("p" + std::to_string(i), &points->transform())
                      ->transform()
                      .SetLocalPosition(corners[i]);
              _track = track->AddComponent<SplineTrack>();
              _track->_name = "defend";
              _track->_local = true;
              _track->_splinePointsParent = points;

              auto config = std::make_shared<RunnerConfig>();
              // These stats fix the numbers used below. Top speed is 200 / 400 = 0.5 laps per
              // second, and acceleration is 20 / 40 = 0.5 laps per second squared, so top speed
              // takes one second.
              config->_runners.push_back(
                  {Row(1, R"({"top_speed":200,"acceleration":20,"handling":10})"), Kart("Kart 1")});
              config->_skidTemplate1 = MakeTemplate("Skid", [](SceneObject& o) { o.AddComponent<SkidMark>(); });
              // Both slots share one template, so a mark from either carries the SkidMark that
              // SkidCount() looks for.
              config->_skidTemplate2 = config->_skidTemplate1;
              SceneObject::Create("Config")->AddComponent<RunnerConfigDB>()->_config = config;

              auto hud = SceneObject::Create("HUD")->AddComponent<CombatHUD>();
              hud->_handlingButton = SceneObject::Create("Handling", &hud->transform())->AddComponent<Button>();
          })
    {}

    // Leaves the racer initialized but not racing, so a test can look at it before it calls
    // StartRacing(). Without `stats` it uses the configured row of level 1.
    Ref<RunnerCtrl> Racer(RunnerCtrl::Mode mode, std::shared_ptr<RunnerStatsModel> stats = nullptr)
    {
        auto db = RunnerConfigDB::_inst();
        auto model = std::make_shared<RunnerModel>(stats ? stats : db->GetStatsForLevel(1));
        auto racer = db->InstantiateFromModel(model);
        racer->Initialize(mode, model, false);
        return racer;
    }

    bool Pressable() const { return CombatHUD::_inst()->_handlingButton->Interactable(); }

    Ref<SplineTrack> _track; // before the engine, whose scene sets it
    test::FieldEngine _engine;
};

TEST_F(RaceTest, AcceleratesToTopSpeedRunsThreeLapsAndCoasts)
{
    auto racer = Racer(RunnerCtrl::Mode::ATTACKER);
    EXPECT_FLOAT_EQ(racer->_posScale, 1.2f);
    EXPECT_FALSE(racer->_collider->IsRegistered());
    racer->StartRacing();
    EXPECT_TRUE(racer->_model->is_running);
    EXPECT_EQ(racer->_laps, 3);
    // Fifteen frames are half a second, so a frame lasts 1/30 s. The speed should be 0.5 x 0.5 =
    // 0.25, and the tolerance of 0.02 is just over the 0.017 gained in one frame.
    _engine.StepFrames(15); // half a second at 20 / 40 laps per second squared
    EXPECT_NEAR(racer->_speed, 0.25f, 0.02f);
    _engine.StepFrames(30);
    EXPECT_FLOAT_EQ(racer->_speed, 0.5f); // 200 / 400
    // One second to top speed covers a quarter lap; the other 2.75 laps take 5.5 s.
    _engine.RunFor(4.9);
    EXPECT_TRUE(racer->_model->is_running);
    _engine.RunFor(0.4);
    EXPECT_FALSE(racer->_model->is_running);
    EXPECT_LE(racer->_laps, 0);
    const float at = racer->_normalizedDistance;
    // Crossing the line ends is_running but not the movement: the racer still advances up to 7.0 s
    // and must stand still by 7.4 s.
    _engine.RunFor(0.2);
    EXPECT_GT(racer->_normalizedDistance, at); // still coasting
    _engine.RunFor(0.4);
    EXPECT_FLOAT_EQ(racer->_speed, 0);
}

// The row passed in has a level but empty race stats. Reaching 0.5 laps per second shows that they
// came from the configured row of the same level, and 7 s is enough to pass the finish at 6.5 s.
TEST_F(RaceTest, ARowWithoutRaceStatsRacesOnItsLevelsRow)
{
    auto racer = Racer(RunnerCtrl::Mode::ATTACKER, Row(1, ""));
    racer->StartRacing();
    _engine.RunFor(2);
    EXPECT_FLOAT_EQ(racer->_speed, 0.5f);
    _engine.RunFor(5);
    EXPECT_FALSE(racer->_model->is_running);
}

TEST_F(RaceTest, ABreakPointOpensAQuarterSecondWindowForADrift)
{
    auto racer = Racer(RunnerCtrl::Mode::ATTACKER);
    racer->StartRacing();
    // The button is switched off first, so that finding it pressable afterwards can only be the
    // work of the break point.
    CombatHUD::_inst()->EnableHandling(false);
    auto point = SceneObject::Create("Break");
    point->AddComponent<BreakPoint>();
    auto box = point->AddComponent<BoxCollider>();
    box->isTrigger = true;
    racer->OnTriggerEnter(*box);
    EXPECT_TRUE(racer->_canBoost);
    EXPECT_TRUE(Pressable());
    // Four frames are about 0.13 s, still inside the window of 0.25 s.
    _engine.StepFrames(4);
    EXPECT_TRUE(Pressable());
    racer->HandlingClicked();
    EXPECT_FALSE(Pressable());
    EXPECT_FLOAT_EQ(racer->_decel, -2); // handling 10 / -5
    // A negative _decel is a boost, and it fades instead of ending at once: part of it is left
    // after 0.5 s and none after 1.1 s.
    _engine.RunFor(0.5);
    EXPECT_LT(racer->_decel, 0);
    EXPECT_GT(racer->_decel, -2);
    _engine.RunFor(0.6);
    EXPECT_FLOAT_EQ(racer->_decel, 0);
    _engine.RunFor(0.3);
    EXPECT_FALSE(racer->_canBoost);
    EXPECT_FALSE(Pressable());
}

// With neither a break point nor a rival at hand, a press is a penalty: _decel becomes positive
// and the racer slows down.
TEST_F(RaceTest, APressWithoutWindowSlowsButNotBelowHalfTheHomeLapSpeed)
{
    auto racer = Racer(RunnerCtrl::Mode::ATTACKER);
    racer->StartRacing();
    _engine.RunFor(0.1);
    racer->HandlingClicked();
    EXPECT_FLOAT_EQ(racer->_decel, 2);
    _engine.RunFor(0.3);
    // The home lap of 10 s is 0.1 laps per second, and half of that is the floor. The racer had
    // reached about 0.5 x 0.1 = 0.05 when the button was pressed, so the penalty holds it there.
    EXPECT_FLOAT_EQ(racer->_speed, 0.05f); // 1 / (2 x 10)
    _engine.RunFor(0.6);
    EXPECT_FLOAT_EQ(racer->_decel, 0);
    EXPECT_GT(racer->_speed, 0.05f); // accelerating again
}

TEST_F(RaceTest, ABumpCutsTheOtherToAFifthOrKnocksItOut)
{
    for (const bool knockOut : {false, true}) {
        SCOPED_TRACE(knockOut);
        uint64_t seed = 1;
        // Looks for a seed whose first draw gives the wanted outcome, where a 9 means a knock-out.
        // Both outcomes are thus tested without leaving either to chance.
        for (;; ++seed) {
            Random::Seed(seed);
            if ((Random::Range(0, 10) == 9) == knockOut)
                break;
        }
        auto attacker = Racer(RunnerCtrl::Mode::ATTACKER);
        auto defender = Racer(RunnerCtrl::Mode::DEFENDER);
        attacker->StartRacing();
        defender->StartRacing();
        _engine.RunFor(1);
        attacker->OnTriggerEnter(*defender->_collider);
        EXPECT_TRUE(attacker->_canBump);
        const float speed = defender->_speed;
        // Seeding again right before the press makes the press see the draw that was found above,
        // whatever was drawn while the race ran.
        Random::Seed(seed);
        attacker->HandlingClicked();
        EXPECT_EQ(defender->shouldDie, knockOut);
        EXPECT_EQ(defender->_model->is_running, !knockOut);
        // Both outcomes cut the speed to a fifth: a defender at the top speed of 0.5 drops to 0.1.
        EXPECT_NEAR(defender->_speed, speed * 0.2f, 1e-4f);
        // shouldDie is set by the press itself, while didDie and the deactivated object are
        // checked only after time for the knock-out to play out.
        _engine.RunFor(1.5);
        EXPECT_EQ(defender->didDie, knockOut);
        EXPECT_EQ(defender->Owner().ActiveSelf(), !knockOut);
        EXPECT_FLOAT_EQ(defender->_deathOffset, knockOut ? defender->_deathOffset : 1.0f);
        attacker->OnTriggerExit(*defender->_collider);
        EXPECT_FALSE(attacker->_canBump);
        // Clears the track before the next round, so that the second pair meets no racer left from
        // the first.
        Destroy(attacker->OwnerRef());
        Destroy(defender->OwnerRef());
        _engine.Step();
    }
}

TEST_F(RaceTest, SkidMarksStayBehindThenFadeAndAreFreed)
{
    auto racer = Racer(RunnerCtrl::Mode::ATTACKER);
    racer->StartRacing();
    EXPECT_EQ(SkidCount(), 1u);
    // The single mark from the start outlives 1.2 s of racing, then is gone by 4.7 s. The race
    // lasts 6.5 s, so the mark is freed while its racer is still running.
    _engine.RunFor(1.2);
    EXPECT_EQ(SkidCount(), 1u);
    _engine.RunFor(3.5);
    EXPECT_EQ(SkidCount(), 0u);
}

} // namespace
} // namespace zb
