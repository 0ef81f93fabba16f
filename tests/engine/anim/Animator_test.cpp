/*
 * Drives an Animator by hand in fixed steps and records which poses it asked for and which events
 * it fired. Both states last 1 s, so normalised time reads as seconds.
 */
#include "engine/anim/Animator.h"

#include <memory>

#include <gtest/gtest.h>

namespace zb {
namespace {

struct AnimatorFixture : ::testing::Test {
    AnimatorFixture()
    {
        animator->AddState({"spin", 1.0f, true, [this](const AnimatorFrame& f) { poses.push_back({"spin", f}); }});
        animator->AddState({"once", 1.0f, false, [this](const AnimatorFrame& f) { poses.push_back({"once", f}); }});
    }
    struct Posed {
        std::string state;
        AnimatorFrame frame;
    };
    std::shared_ptr<Animator> animator = std::make_shared<Animator>();
    std::vector<Posed> poses;
    std::vector<std::string> fired;
};

TEST_F(AnimatorFixture, EventsFireOncePerLoopInTimeOrder)
{
    // The later event is added first; firing follows the event times, not the order of adding.
    animator->AddEvent("spin", 0.5f, [this] { fired.push_back("half"); });
    animator->AddEvent("spin", 0.0f, [this] { fired.push_back("start"); });
    animator->Play("spin");
    for (int i = 0; i < 6; ++i)
        animator->Advance(0.25f); // 1.5 s: loops start at 0 and 1, halves at 0.5 and 1.5
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "half", "start", "half"}));
    fired.clear();
    // The clock goes from 1.5 to 3.5. The event at 1.5 has fired already, so a step leaves out its
    // start and includes its end: 2, 2.5, 3 and 3.5.
    animator->Advance(2.0f); // one big step still fires each loop's events once
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "half", "start", "half"}));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
}

TEST_F(AnimatorFixture, AStateThatDoesNotLoopHoldsAndFiresItsEndOnce)
{
    animator->AddEvent("once", 1.0f, [this] { fired.push_back("end"); });
    animator->Play("once");
    animator->Advance(0.75f);
    animator->Advance(0.75f);
    animator->Advance(0.75f);
    EXPECT_EQ(fired, (std::vector<std::string>{"end"}));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
    animator->Play("missing"); // logged, nothing changes
    EXPECT_TRUE(animator->IsPlaying("once"));
}

TEST_F(AnimatorFixture, AnEventThatPlaysAnotherStateEndsTheOldStatesEvents)
{
    // Play is called from inside Advance. The step would reach 0.5 as well, but the change of
    // state drops that event, and nothing is posed in this step.
    animator->AddEvent("once", 0.25f, [this] { animator->Play("spin"); });
    animator->AddEvent("once", 0.5f, [this] { fired.push_back("late"); });
    animator->Play("once");
    animator->Advance(1.0f);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(animator->IsPlaying("spin"));
    EXPECT_TRUE(poses.empty());
}

TEST_F(AnimatorFixture, CrossFadeWeighsBothPosesUntilItEnds)
{
    int rests = 0;
    animator->SetRestPose([&rests] { ++rests; });
    animator->Play("spin");
    // After 0.25 s of a 0.5 s fade both weights are 0.5. At 0.5 s the fade is over and only "once"
    // is posed.
    animator->CrossFade("once", 0.5f);
    animator->Advance(0.25f);
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_EQ(poses[0].state, "spin");
    EXPECT_FLOAT_EQ(poses[0].frame.weight, 0.5f);
    EXPECT_EQ(poses[1].state, "once");
    EXPECT_FLOAT_EQ(poses[1].frame.weight, 0.5f);
    EXPECT_FLOAT_EQ(poses[1].frame.normalizedTime, 0.25f);
    poses.clear();
    animator->Advance(0.25f);
    ASSERT_EQ(poses.size(), 1u);
    EXPECT_FLOAT_EQ(poses[0].frame.weight, 1.0f);
    EXPECT_FALSE(animator->InTransition());
    // The rest pose is applied once per Advance, not once per blended state.
    EXPECT_EQ(rests, 2);
}

} // namespace
} // namespace zb
