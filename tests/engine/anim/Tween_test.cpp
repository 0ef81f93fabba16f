/*
 * Runs tweens on a headless engine in fixed frames and checks their values, callbacks and
 * lifetime. The fixture adds a TweenSystem, and tweens started through Tween move on only when
 * Frames steps the engine. Easing curves are checked on their own, without an engine.
 */
#include "engine/anim/Tween.h"

#include <gtest/gtest.h>

#include "engine/anim/TweenSystem.h"
#include "platform/Log.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

// Frames of 1/8 s keep the expected values exact in binary.
constexpr double kFrame = 0.125;

class TweenTest : public ::testing::Test {
protected:
    TweenTest()
    {
        _headless.engine().AddSystem(std::make_unique<TweenSystem>());
        _headless.Step(0); // the first frame has no duration
    }
    // Compares with the count read at construction, so an exception logged by an earlier test does
    // not fail this one.
    ~TweenTest() override { EXPECT_EQ(Log::ExceptionCount(), _exceptions); }
    void Frames(int count) { _headless.StepFrames(count, kFrame); }

    test::HeadlessEngine _headless;
    int _exceptions = Log::ExceptionCount();
};

TEST(Easing, CurvesAtHandWorkedPoints)
{
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Input outside 0 to 1 is clamped: OutBack at 2 gives 1 and InBack at -1 gives 0. Results may
    // leave that range, as InBack at 0.5 shows.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::OutSine, 0.5f, 0.707107f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.2f, 0.3025f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::Punch, 0.05f, 0.707107f},   {Ease::Punch, 0.1f, 1.0f},        {Ease::Punch, 0.4f, -0.444444f},
        {Ease::Punch, 1.0f, 0.0f},         {Ease::OutBack, 2.0f, 1.0f},      {Ease::InBack, -1.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
    // Punch is not in this list because it returns to 0 at the end.
    for (Ease e : {Ease::Linear, Ease::OutSine, Ease::InBack, Ease::OutBack, Ease::OutBounce}) {
        EXPECT_NEAR(Evaluate(e, 0), 0.0f, 1e-6f) << int(e);
        EXPECT_NEAR(Evaluate(e, 1), 1.0f, 1e-6f) << int(e);
    }
}

TEST_F(TweenTest, MoveAfterDelayCompletesOnceAtTheTarget)
{
    auto object = SceneObject::Create("mover");
    int completed = 0;
    // The delay takes 2 frames and the move 4. Frame 3 is a quarter of the way, x = 2, and frame 6
    // arrives at 8.
    Tween::MoveLocal(object, {8, 0, 0}, 0.5f).SetDelay(0.25f).OnComplete([&completed] { ++completed; });
    Frames(2);
    EXPECT_EQ(object->transform().LocalPosition().x, 0.0f);
    Frames(1);
    EXPECT_EQ(object->transform().LocalPosition().x, 2.0f);
    Frames(3);
    EXPECT_EQ(object->transform().LocalPosition(), Vec3(8, 0, 0));
    EXPECT_EQ(completed, 1);
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::IsTweening(object));
}

TEST_F(TweenTest, CancelledOrOrphanedTweensNeverComplete)
{
    auto kept = SceneObject::Create("kept");
    auto doomed = SceneObject::Create("doomed");
    int completed = 0;
    const auto count = [&completed] { ++completed; };
    const TweenHandle cancelled = Tween::ScaleLocal(kept, {3, 3, 3}, 0.5f).OnComplete(count);
    const TweenHandle orphaned = Tween::Move(doomed, {0, 4, 0}, 0.5f).OnComplete(count);
    Frames(2);
    // Cancelling leaves the scale where it is, halfway from 1 to 3, without a completion call.
    // Destroying the target ends its tween just as silently.
    cancelled.Cancel();
    Destroy(doomed);
    Frames(4);
    EXPECT_EQ(kept->transform().LocalScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(cancelled.IsRunning());
    EXPECT_FALSE(orphaned.IsRunning());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(TweenSystem::Require().Count(), 0u);
}

TEST_F(TweenTest, RotationInterpolatesEulerAngles)
{
    auto object = SceneObject::Create("turner");
    // Halfway is 45 degrees about y, so forward is (sin 45, 0, cos 45).
    Tween::RotateLocal(object, {0, 90, 0}, 0.5f);
    Frames(2);
    const Vec3 forward = object->transform().Forward();
    EXPECT_NEAR(forward.x, 0.707107f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.707107f, 1e-5f);
}

TEST_F(TweenTest, ValueTweensFollowTheirCurveAndOwner)
{
    auto owner = SceneObject::Create("owner");
    float value = 0;
    Color colour;
    std::vector<float> ratios;
    // OutBack overshoots: at half time it gives 1.0876975, so the value is 10 - 10 * 1.0876975 =
    // -0.876975. OnUpdate gets the plain time ratio 0.5, not the eased one.
    Tween::Value(owner, 10.0f, 0.0f, 0.5f, [&value](float v) { value = v; })
        .SetEase(Ease::OutBack)
        .OnUpdate([&ratios](float r) { ratios.push_back(r); });
    Tween::Value(owner, Color{0, 0, 0, 1}, Color{1, 0.5f, 0, 1}, 1.0f, [&colour](Color c) { colour = c; });
    Frames(2);
    EXPECT_NEAR(value, -0.876975f, 1e-5f);
    EXPECT_EQ(colour, (Color{0.25f, 0.125f, 0, 1}));
    EXPECT_EQ(ratios, (std::vector<float>{0.25f, 0.5f}));
    Tween::CancelAll(owner);
    Frames(1);
    EXPECT_EQ(ratios.size(), 2u);
}

TEST_F(TweenTest, OnCompleteMayChainTheNextTween)
{
    auto object = SceneObject::Create("chained");
    // The second tween is started from the first one's completion call. It begins where the first
    // ended and first moves in the next frame, so y is still 0 after frame 1.
    Tween::MoveLocal(object, {1, 0, 0}, kFrame).OnComplete([object] { Tween::MoveLocal(object, {1, 2, 0}, kFrame); });
    Frames(1);
    EXPECT_EQ(object->transform().LocalPosition(), Vec3(1, 0, 0));
    Frames(1);
    EXPECT_EQ(object->transform().LocalPosition(), Vec3(1, 2, 0));
}

} // namespace
} // namespace zb
