// The hit test on the job system's worker: clicks arrive, and a receiver destroyed while its test
// runs is simply gone from the result.
#include <thread>

#include "PointerScene.h"

namespace zb::test {
namespace {

using E = InputTracker::InputEvent;

class WorkerPointerTest : public FrameworkTest {};

TEST_F(WorkerPointerTest, AClickReachesTheButtonThroughTheWorkersHitTest)
{
    ASSERT_TRUE(ZenthoUIInput::_isMultiThreaded);
    PointerScene scene;
    PointerScene::Move(PointerScene::At(0, 0));
    ASSERT_TRUE(PumpUntil(*this, [&] { return !scene.centerEvents.empty(); }));
    PointerScene::Down(PointerScene::At(0, 0));
    ASSERT_TRUE(PumpUntil(*this, [&] { return scene.centerEvents.back() == E::Pressed; }));
    PointerScene::Up(PointerScene::At(0, 0));
    ASSERT_TRUE(PumpUntil(*this, [&] { return scene.clicks == 1; }));
    EXPECT_EQ(scene.centerEvents.front(), E::Enter);
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(WorkerPointerTest, AReceiverDestroyedWhileItsTestRunsIsGoneFromTheResult)
{
    PointerScene scene;
    PointerScene::Move(PointerScene::At(0, 0));
    ASSERT_TRUE(PumpUntil(*this, [&] { return !scene.centerEvents.empty(); }));
    std::shared_ptr<InputTracker> mouse = ZenthoUIInput::_trackers[0];
    // Destroy the button in frames where a test may be in flight, then keep clicking where it was.
    ASSERT_TRUE(PumpUntil(*this, [&] { return mouse->_job != nullptr; }));
    Destroy(scene.button->OwnerRef());
    for (int i = 0; i < 5; ++i) {
        PointerScene::Down(PointerScene::At(0, 0));
        StepFor(0.02);
        PointerScene::Up(PointerScene::At(0, 0));
        StepFor(0.02);
    }
    ASSERT_TRUE(PumpUntil(*this, [&] { return mouse->_job == nullptr && !mouse->_focusObject; }));
    EXPECT_EQ(scene.clicks, 0);
    EXPECT_EQ(NewExceptions(), 0);
    // The panel goes too: the trackers are let go, a test still running finishes harmlessly.
    Destroy(scene.panel->OwnerRef());
    StepFor(0.02);
    EXPECT_EQ(ZenthoUIInput::_trackers[0], nullptr);
    EXPECT_TRUE(PumpUntil(*this, [&] { return mouse->_job == nullptr; }));
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(WorkerPointerTest, ATerminatedTestIsDeliveredOnceOnTheMainThread)
{
    PointerScene scene;
    Step();
    int delivered = 0;
    bool onMain = false;
    const std::thread::id main = std::this_thread::get_id();
    JobPtr job = ZenthoUIInput::CheckCollisionAsync({{0, 0, -10}, {0, 0, 1}}, [&](ZenthoUIInput::CollisionResult* r) {
        ++delivered;
        onMain = std::this_thread::get_id() == main;
        EXPECT_NE(r, nullptr);
    });
    ASSERT_NE(job, nullptr);
    job->Terminate();
    EXPECT_EQ(delivered, 0); // not from the termination, while the worker may still write
    ASSERT_TRUE(PumpUntil(*this, [&] { return delivered > 0; }));
    Steps(3);
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(onMain);
}

} // namespace
} // namespace zb::test
