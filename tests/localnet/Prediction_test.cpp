/*
 * Checks the arithmetic that predicts a position or rotation from timed samples, and the component
 * that applies it in a scene. Generators turn successive poses into samples with velocity or
 * turning speed; predictors take up to two such samples and a current time, and interpolate or
 * extrapolate. Sample and Turn build samples by hand, so the expected values can be worked out on
 * paper. The last test joins the parts: a pose stamped with NetworkTime goes to a NetworkPose, and
 * engine frames then move its object.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/FrameworkFixture.h"
#include "localnet/NetworkPose.h"
#include "localnet/NetworkTime.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

// Smaller than the least nonzero value compared with it, an acceleration of 0.0005994, so a plain
// zero would not pass for that.
constexpr float kEps = 1e-4f;

std::shared_ptr<PositionPredictionData> Sample(Vec3 p, Vec3 v = Vec3(0), Vec3 a = Vec3(0))
{
    auto s = std::make_shared<PositionPredictionData>();
    s->_position = p;
    s->_velocity = v;
    s->_acceleration = a;
    return s;
}

// The axis is fixed to y and the speed is in degrees a second: 90 gives a quarter turn after one
// second.
std::shared_ptr<RotationPredictionData> Turn(Quat q, float speed, float acceleration = 0)
{
    auto s = std::make_shared<RotationPredictionData>();
    s->_rotation = q;
    s->_axis = Vec3(0, 1, 0);
    s->_speed = speed;
    s->_acceleration = acceleration;
    return s;
}

void ExpectVec(Vec3 got, Vec3 want)
{
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.z, want.z, kEps);
}

/// The same rotation: the quaternions agree up to sign.
void ExpectRotation(Quat got, float degreesAboutY)
{
    const Quat want = glm::angleAxis(glm::radians(degreesAboutY), Vec3(0, 1, 0));
    // The dot product is the cosine of half the angle between the two, so 1e-5 lets through a
    // difference of about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-5f) << degreesAboutY;
}

TEST(PositionPredictor, PassesThroughWithoutSamplesAndStartsAtTheFirst)
{
    PositionPredictor p;
    // With no sample set, the current position passed in comes back unchanged. Once there is one,
    // the current position (9, 9, 9) no longer shows in the result.
    ExpectVec(p.Update(0.1f, 5, Vec3(3, 4, 5)), Vec3(3, 4, 5));
    p.Set(Sample(Vec3(1, 0, 0)), 10);
    ExpectVec(p.Update(0.1f, 10, Vec3(9, 9, 9)), Vec3(1, 0, 0));
}

TEST(PositionPredictor, OneSampleExtrapolatesBothWays)
{
    const auto s = Sample(Vec3(1, 0, 0), Vec3(1, 0, 0));
    // The sample is at time 10 and moves one unit a second: at 12 it is 1 + 2 = 3, at 9 it is 1 -
    // 1 = 0. The last two cases lie 0.5 ms after and 1.5 ms before the sample. There the position
    // is held, since extrapolating would give 1.0005 and 0.9985, outside the tolerance.
    const std::pair<float, Vec3> cases[] = {
        {12.0f, Vec3(3, 0, 0)}, {9.0f, Vec3(0, 0, 0)}, {10.0005f, Vec3(1, 0, 0)}, {9.9985f, Vec3(1, 0, 0)}};
    for (const auto& [now, want] : cases)
        ExpectVec(PositionPredictor::GetCurrentPosition(s.get(), 10, nullptr, 0, now, Vec3(7)), want);
    // With an acceleration of 2 along y, two seconds add half of 2 times 4.
    const auto accelerating = Sample(Vec3(0), Vec3(0), Vec3(0, 2, 0));
    ExpectVec(PositionPredictor::GetCurrentPosition(accelerating.get(), 0, nullptr, 0, 2, Vec3(0)), Vec3(0, 4, 0));
}

TEST(PositionPredictor, TwoSamplesInterpolateOnTheirCurve)
{
    const auto p0 = Sample(Vec3(0, 0, 0), Vec3(1, 0, 0));
    const auto p1 = Sample(Vec3(1, 0, 0), Vec3(1, 0, 0));
    // Both velocities equal the slope between the samples, so the curve is a straight line. Times
    // 2 and -1 lie outside the samples and continue from the nearer one: 1 + 1 = 2 and 0 - 1 = -1.
    const std::pair<float, Vec3> cases[] = {{0.5f, Vec3(0.5f, 0, 0)},
                                            {0.0f, Vec3(0, 0, 0)},
                                            {1.0f, Vec3(1, 0, 0)},
                                            {2.0f, Vec3(2, 0, 0)},
                                            {-1.0f, Vec3(-1, 0, 0)}};
    for (const auto& [now, want] : cases)
        ExpectVec(PositionPredictor::GetCurrentPosition(p1.get(), 1, p0.get(), 0, now, Vec3(7)), want);

    // Two samples at one time: the previous one's position at that time, extrapolation either side.
    const auto q0 = Sample(Vec3(0, 0, 0), Vec3(0, 1, 0));
    const auto q1 = Sample(Vec3(5, 0, 0), Vec3(1, 0, 0));
    // Later times follow the newer sample, 5 + 1 = 6 along x at time 4. Earlier times follow the
    // previous one, 0 - 1 = -1 along y at time 2. No division by the zero time between them may
    // show up in the result.
    ExpectVec(PositionPredictor::GetCurrentPosition(q1.get(), 3, q0.get(), 3, 3, Vec3(7)), Vec3(0, 0, 0));
    ExpectVec(PositionPredictor::GetCurrentPosition(q1.get(), 3, q0.get(), 3, 4, Vec3(7)), Vec3(6, 0, 0));
    ExpectVec(PositionPredictor::GetCurrentPosition(q1.get(), 3, q0.get(), 3, 2, Vec3(7)), Vec3(0, -1, 0));
}

TEST(PositionPredictionDataGenerator, SmoothsMeasuredVelocity)
{
    test::LogCapture log;
    PositionPredictionDataGenerator g;
    g.Initialize(Vec3(0));
    g.Update(1, Vec3(1, 0, 0));
    // The move was one unit in one second, but the stored velocity is only 0.2997: the generator
    // takes up part of a change at a time.
    ExpectVec(g.Get()->_velocity, Vec3(0.2997f, 0, 0));
    ExpectVec(g.Get()->_acceleration, Vec3(0.5994f, 0, 0));
    g.Update(1, Vec3(2, 0, 0));
    // The same measured velocity: the acceleration eases back toward zero.
    ExpectVec(g.Get()->_acceleration, Vec3(0.0005994f, 0, 0));
    ExpectVec(g.Get()->_position, Vec3(2, 0, 0));
    // Half a millisecond is refused with a warning, and the last sample stays as it was. Taken at
    // face value, the jump of 7 units would mean a speed of 14000.
    g.Update(0.0005f, Vec3(9, 9, 9));
    EXPECT_TRUE(log.Contains("delta time is too small"));
    ExpectVec(g.Get()->_position, Vec3(2, 0, 0));
}

TEST(RotationPredictor, OneSampleTurnsAboutItsAxis)
{
    RotationPredictor p;
    // With easing off, Update returns the prediction itself, which can be compared with an exact
    // angle.
    p._easeType = RotationPredictor::EaseType::Off;
    p.Set(Turn(Quat(1, 0, 0, 0), 90), 0);
    ExpectRotation(p.Update(0.1f, 1, Quat(1, 0, 0, 0)), 90);
    ExpectRotation(p.Update(0.1f, -1, Quat(1, 0, 0, 0)), -90);
    ExpectRotation(p.Update(0.1f, 0.0005f, Quat(1, 0, 0, 0)), 0);

    RotationPredictor accelerating;
    accelerating._easeType = RotationPredictor::EaseType::Off;
    accelerating.Set(Turn(Quat(1, 0, 0, 0), 90, 10), 0);
    // 90 times 2, plus half of 10 times 4, makes 200 degrees.
    ExpectRotation(accelerating.Update(0.1f, 2, Quat(1, 0, 0, 0)), 200);
}

TEST(RotationPredictor, SpeedDifferenceDecidesAutoEasing)
{
    // The speed goes from 100 to 110 or to 120. A difference of 10 leaves easing off and one of 20
    // turns it on, so the limit lies between them and is not pinned more closely. The ease type is
    // left at its default here.
    const std::tuple<float, bool, float> cases[] = {{110, false, 10}, {120, true, 20}};
    for (const auto& [second, eased, diff] : cases) {
        RotationPredictor p;
        p.Set(Turn(Quat(1, 0, 0, 0), 100), 0);
        p.Set(Turn(Quat(1, 0, 0, 0), second), 1);
        p.Update(0.1f, 2, Quat(1, 0, 0, 0));
        EXPECT_EQ(p._easeCheck, eased);
        EXPECT_FLOAT_EQ(p._minDiff, diff);
    }
}

TEST(RotationPredictor, InterpolatesBetweenTwoSamples)
{
    const Quat quarter = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    RotationPredictor p;
    p._easeType = RotationPredictor::EaseType::Off;
    // Neither sample turns by itself, so half the time between them gives half the angle, 45 of 90
    // degrees.
    p.Set(Turn(Quat(1, 0, 0, 0), 0), 0);
    p.Set(Turn(quarter, 0), 1);
    ExpectRotation(p.Update(0.1f, 0.5f, Quat(1, 0, 0, 0)), 45);

    RotationPredictor sameTime;
    sameTime._easeType = RotationPredictor::EaseType::Off;
    sameTime.Set(Turn(quarter, 0), 4);
    // As with positions, two samples at one time give the previous one's value at that time: the
    // quarter turn, not the identity set last.
    sameTime.Set(Turn(Quat(1, 0, 0, 0), 0), 4);
    ExpectRotation(sameTime.Update(0.1f, 4, Quat(1, 0, 0, 0)), 90);
}

TEST(RotationPredictionDataGenerator, MeasuresSignedSpeedAlongTheShortArc)
{
    RotationPredictionDataGenerator g;
    g.Initialize(Quat(1, 0, 0, 0));
    g.Update(1, glm::angleAxis(glm::radians(-30.0f), Vec3(1, 0, 0)));
    // The direction is carried by the sign of the speed while the axis keeps pointing along
    // positive x. The factor 0.999 is the share of the measured speed that one update takes up.
    EXPECT_NEAR(g.Get()->_speed, -30 * 0.999f, 1e-3f);
    EXPECT_GT(g.Get()->_axis.x, 0);

    // The same orientation again: speed 0, the axis stays.
    RotationPredictionDataGenerator still;
    still.Initialize(Quat(1, 0, 0, 0));
    still.Update(1, glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1)));
    const Vec3 axis = still.Get()->_axis;
    still.Update(1, glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1)));
    ExpectVec(still.Get()->_axis, axis);

    // One degree whose quaternion changed sign is one degree, not 359.
    RotationPredictionDataGenerator flipped;
    flipped.Initialize(Quat(1, 0, 0, 0));
    flipped.Update(1, -glm::angleAxis(glm::radians(1.0f), Vec3(0, 1, 0)));
    EXPECT_NEAR(flipped.Get()->_speed, 0.999f, 1e-3f);
}

TEST(NetworkTime, StartsAtFirstUseAndKeepsAnEarlyOffset)
{
    VirtualClock clock;
    Clock::Install(&clock);
    NetworkTime::SetOffset(1); // before the first reading: it counts
    EXPECT_NEAR(NetworkTime::Now(), 1.0f, 1e-3f);
    // Offsets add up instead of replacing each other: 1 + 1 and the 2.5 seconds advanced make 4.5.
    NetworkTime::SetOffset(1);
    clock.Advance(2.5);
    EXPECT_NEAR(NetworkTime::Now(), 4.5f, 1e-3f);
    NetworkTime::Reset();
    EXPECT_NEAR(NetworkTime::Now(), 0.0f, 1e-3f);
    // The clock is a local of this test, so it is taken out before it goes out of scope.
    Clock::Install(nullptr);
}

TEST(NetworkPose, HoldsStillThenFollowsItsSamples)
{
    RegisterLinkTypes();
    Ref<NetworkPose> pose;
    // The scene is built inside the callback, so the component is carried out through the captured
    // reference.
    test::HeadlessEngine engine([&] {
        auto object = SceneObject::Create("remote");
        object->transform().SetLocalPosition(Vec3(0, 1, 0));
        pose = object->AddComponent<NetworkPose>();
    });
    // Until a first pose arrives, the component must leave the object where the scene put it.
    engine.StepFrames(10);
    ExpectVec(pose->transform().LocalPosition(), Vec3(0, 1, 0));

    auto data = std::make_shared<NetworkPoseData>();
    // Stamped with the present time, so the prediction starts from zero elapsed seconds and the
    // target is at x = 2 after the run below.
    data->_timeInSeconds = NetworkTime::Now();
    data->_positionFrame = Sample(Vec3(0), Vec3(1, 0, 0));
    data->_rotationFrame = Turn(Quat(1, 0, 0, 0), 0);
    pose->SetPose(data);
    engine.RunFor(2.0);
    // Eased toward a target that moves at one unit a second, it trails by a few hundredths.
    const Vec3 p = pose->transform().LocalPosition();
    EXPECT_GT(p.x, 1.9f);
    EXPECT_LT(p.x, 2.0f);
    // The object began at a height of 1. Two seconds are enough for that difference to ease away
    // completely.
    EXPECT_NEAR(p.y, 0.0f, kEps);
}

} // namespace
} // namespace zb
