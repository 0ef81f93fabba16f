#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/track/BetterDeltaTime.h"
#include "game/track/SplineTrack.h"
#include "game/track/TrackMgr.h"
#include "platform/Log.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

// A square of side 20 centred on the origin in the x-y plane, points anticlockwise from the bottom left.
const Vec3 kCorners[4] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};

struct Field {
    Ref<SplineTrack> track;
    Ref<SceneObject> rider;
};

/// A track object at `trackAt` turned by `turn`, its points under a child "Points" at `corners`,
/// and a rider under the track object.
Field BuildTrack(bool twoD, bool local, const Vec3 (&corners)[4], Vec3 trackAt = Vec3(0), Vec3 turn = Vec3(0))
{
    SceneObject::Create("Tracks")->AddComponent<TrackMgr>();
    auto object = SceneObject::Create("Track");
    object->transform().SetPosition(trackAt);
    object->transform().SetLocalEulerAngles(turn);
    auto points = SceneObject::Create("Points", &object->transform());
    for (int i = 0; i < 4; ++i)
        SceneObject::Create("c" + std::to_string(i), &points->transform())->transform().SetLocalPosition(corners[i]);
    auto track = object->AddComponent<SplineTrack>();
    track->_name = "main";
    track->_2d = twoD;
    track->_local = local;
    track->_splinePointsParent = points;
    auto rider = SceneObject::Create("Rider", &object->transform());
    return {track, rider};
}

class TrackTest : public ::testing::Test {
protected:
    void Boot(bool twoD, bool local, Vec3 at = Vec3(0), Vec3 turn = Vec3(0), const Vec3 (&corners)[4] = kCorners)
    {
        _engine = std::make_unique<test::HeadlessEngine>(
            [=, this, &corners] { _field = BuildTrack(twoD, local, corners, at, turn); });
        _engine->Step(0);
    }
    ~TrackTest() override { EXPECT_EQ(Log::ExceptionCount(), _exceptions); }

    std::unique_ptr<test::HeadlessEngine> _engine;
    Field _field;
    int _exceptions = Log::ExceptionCount();
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(TrackTest, FourPointsCloseIntoSevenControlsAndFourSections)
{
    Boot(true, false);
    std::vector<std::string> names;
    for (const auto& p : _field.track->_trackPoints)
        names.push_back(p->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"c3", "c0", "c1", "c2", "c3", "c0", "c1"}));
    EXPECT_EQ(_field.track->_spline->Sections(), 4);
    ExpectNear(_field.track->GetStartPosition(), kCorners[0], 1e-5f);
    ASSERT_TRUE(TrackMgr::_inst());
    EXPECT_EQ(TrackMgr::_inst()->GetTrack("main"), _field.track);
    EXPECT_FALSE(TrackMgr::_inst()->GetTrack("defend"));
    TrackMgr::_inst()->SetMainTrackVisible(false);
    EXPECT_FALSE(_field.track->Owner().ActiveSelf());
}

TEST_F(TrackTest, FractionsMeasureLengthAndCloseOnTheFirstPoint)
{
    Boot(true, false);
    const SplineTrack& track = *_field.track;
    ExpectNear(track.Point(0), kCorners[0], 1e-4f);
    ExpectNear(track.Point(1), kCorners[0], 1e-4f);
    ExpectNear(track.Point(1.5f), track.Point(1), 0);
    // Equal sides: a quarter and a half of the length land near the second and third corners.
    ExpectNear(track.Point(0.25f), kCorners[1], 0.2f);
    ExpectNear(track.Point(0.5f), kCorners[2], 0.2f);
}

TEST_F(TrackTest, FlatPlacementTurnsAboutZAlongTheTrack)
{
    Boot(true, false, {5, 0, 0});
    Transform& rider = _field.rider->transform();
    _field.track->Place(rider, 0.125f); // halfway along the bottom side (which bulges out), heading +x
    ExpectNear(rider.Position(), _field.track->Point(0.125f), 0);
    EXPECT_NEAR(rider.Position().x, 5.0f, 1e-3f);
    const Vec3 e = rider.EulerAngles();
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 1.0f);
    _field.track->Place(rider, 0.375f); // the right side, heading +y
    EXPECT_NEAR(rider.EulerAngles().z, 90.0f, 1.0f);
}

TEST_F(TrackTest, WorldPlacementKeepsItsTurnPastTheEndOfTheLap)
{
    Boot(false, false);
    Transform& rider = _field.rider->transform();
    _field.track->Place(rider, 0.125f);
    const Vec3 forward = rider.Forward();
    ExpectNear(forward, Vec3(1, 0, 0), 0.01f);
    _field.track->Place(rider, 0.9995f); // the left side heading -y, yet nothing lies ahead within the lap
    ExpectNear(rider.Forward(), forward, 1e-5f);
    ExpectNear(rider.Position(), _field.track->Point(0.9995f), 1e-4f);
}

// Like the home table: the track's own plane is x-z, and its own +y points at world -z.
const Vec3 kFlatCorners[4] = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};

TEST_F(TrackTest, LocalPlacementLooksAcrossTheSeamAndFacesBack)
{
    Boot(false, true, {0, 0, 30}, {-90, 0, 0}, kFlatCorners);
    const Transform& frame = _field.track->transform();
    ExpectNear(frame.TransformDirection({0, 1, 0}), Vec3(0, 0, -1), 1e-5f);
    Transform& rider = _field.rider->transform();
    _field.track->Place(rider, 0.9995f);
    ExpectNear(rider.LocalPosition(), _field.track->Point(0.9995f), 1e-4f);
    // It looked at point(0.0005) on the bottom side across the seam, then turned round on the
    // table's plane: its back faces the way it travels, and it stands upright on the table.
    const Vec3 travel =
        frame.TransformDirection(glm::normalize(_field.track->Point(0.0005f) - _field.track->Point(0.9995f)));
    ExpectNear(-rider.Forward(), travel, 0.05f);
    ExpectNear(rider.Up(), Vec3(0, 0, -1), 0.01f);
}

TEST(BetterDeltaTime, MeansTheLastThirtyClampedFrames)
{
    EXPECT_FLOAT_EQ(BetterDeltaTime::DT(), 1.0f / 30.0f); // no instance yet
    Ref<BetterDeltaTime> bdt;
    test::HeadlessEngine engine([&] { bdt = SceneObject::Create("Time")->AddComponent<BetterDeltaTime>(); });
    engine.Step(0.5); // the first frame has no length: the start and the first update add 1/90 s
    ASSERT_TRUE(bdt);
    EXPECT_EQ(bdt->_list.size(), 2u);
    EXPECT_FLOAT_EQ(BetterDeltaTime::DT(), 1.0f / 90.0f);
    engine.Step(0.5); // clamped down to 1/15 s
    EXPECT_NEAR(BetterDeltaTime::DT(), (2.0f / 90.0f + 1.0f / 15.0f) / 3.0f, 1e-6f);
    engine.StepFrames(40, 1.0 / 30.0);
    EXPECT_EQ(bdt->_list.size(), 30u);
    EXPECT_NEAR(BetterDeltaTime::DT(), 1.0f / 30.0f, 1e-6f);
    engine.Step(0.001); // clamped up to 1/90 s
    EXPECT_NEAR(BetterDeltaTime::DT(), (29.0f / 30.0f + 1.0f / 90.0f) / 30.0f, 1e-6f);
    engine.Step(1.0 / 15.0);
    EXPECT_NEAR(BetterDeltaTime::DT(), (28.0f / 30.0f + 1.0f / 90.0f + 1.0f / 15.0f) / 30.0f, 1e-6f);
}

TEST(BetterDeltaTime, ASecondInstanceRemovesItself)
{
    Ref<SceneObject> second;
    test::HeadlessEngine engine([&] {
        SceneObject::Create("Time")->AddComponent<BetterDeltaTime>();
        second = SceneObject::Create("Time 2");
        second->AddComponent<BetterDeltaTime>();
    });
    engine.Step(0);
    EXPECT_FALSE(second);
    ASSERT_TRUE(BetterDeltaTime::_inst());
    EXPECT_EQ(BetterDeltaTime::_inst()->Owner().Name(), "Time");
}

} // namespace
} // namespace zb
