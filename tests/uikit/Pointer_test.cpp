/*
 * Checks how pointer input becomes receiver events, clicks and tint colours on a world-space
 * panel. Most cases build a PointerScene, send it mouse moves and buttons, advance frames with
 * Step or Steps, and compare the recorded event lists. Two take shortcuts: one hands ray results
 * straight to the tracker through the probe, the other calls OnEvent on a receiver directly. Tests
 * on the fixture run with the static multithreading flag off.
 */
#include "PointerScene.h"
#include "engine/core/Time.h"

namespace zb {

/// Hands a tracker a test result as if it arrived from a worker.
struct InputTrackerProbe {
    // The Hit is filled by position, so these values must follow the order of its members. It is a
    // local, so the pointer given to PostUpdate is good only until Deliver returns.
    static float Deliver(InputTracker& t, Ref<ZenthoUIInput> panel, Ref<ZenthoUIInputReceiver> receiver)
    {
        InputTracker::Hit hit{std::move(panel), 10, std::move(receiver), Vec3(0), true};
        return t.PostUpdate(Ray{}, &hit);
    }
};

namespace test {
namespace {

using E = InputTracker::InputEvent;

class PointerTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        ZenthoUIInput::_isMultiThreaded = false;
    }
    void TearDown() override
    {
        // Puts back a fixed true, not a value saved in SetUp. The flag is static, so without this
        // the change would outlast the test.
        ZenthoUIInput::_isMultiThreaded = true;
        FrameworkTest::TearDown();
    }
};

TEST(RayHitsRect, CountsEdgesAndOnlyHitsInFront)
{
    const Mat4 at(1);
    float d = 0;
    Vec3 local;
    // From z = -5 along +z the plane at z = 0 is 5 away, and the ray lands exactly on the corner
    // (1, 1), which counts as inside. The next ray is only 0.01 past the edge and misses.
    EXPECT_TRUE(RayHitsRect({{1, 1, -5}, {0, 0, 1}}, at, {-1, -1}, {1, 1}, d, local));
    EXPECT_FLOAT_EQ(d, 5);
    EXPECT_EQ(local, Vec3(1, 1, 0));
    EXPECT_FALSE(RayHitsRect({{1.01f, 0, -5}, {0, 0, 1}}, at, {-1, -1}, {1, 1}, d, local));
    EXPECT_FALSE(RayHitsRect({{0, 0, 5}, {0, 0, 1}}, at, {-1, -1}, {1, 1}, d, local));  // behind
    EXPECT_FALSE(RayHitsRect({{0, 0, -5}, {1, 0, 0}}, at, {-1, -1}, {1, 1}, d, local)); // parallel
    EXPECT_FALSE(RayHitsRect({{0, 0, -5}, {0, 0, 0}}, at, {-1, -1}, {1, 1}, d, local)); // no ray
}

TEST_F(PointerTest, NearestPanelAndDeepestReceiverWin)
{
    PointerScene scene;
    auto far = MakeRectObject("far", {8, 4});
    // Seen from z = -10 this panel lies at distance 11 and the scene's panel at 10, so the ray
    // crosses both and the nearer must be returned.
    far->transform().SetPosition({0, 0, 1});
    far->AddComponent<ZenthoUIInput>();
    // A receiver on the panel's own object (depth 0) loses to the button below it (depth 1).
    auto own = scene.panel->Owner().AddComponent<ZenthoUIInputReceiver>();
    scene.panel->_receivers.push_back(own);
    Step();
    EXPECT_EQ(scene.center->ClickPriority(), 1);
    EXPECT_EQ(own->ClickPriority(), 0);
    float distance = 0;
    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    EXPECT_TRUE(ZenthoUIInput::GetZenthoUIEvent(ray, distance) == scene.panel);
    EXPECT_FLOAT_EQ(distance, 10);
    Vec3 hit;
    EXPECT_TRUE(scene.panel->GetReceiver(ray, hit) == scene.center);
    // The offset lifts this receiver from 0 to 2, above the button's 1. No Step follows, so the
    // change has to count at the very next GetReceiver call.
    own->_clickPriorityOffset = 2;
    EXPECT_TRUE(scene.panel->GetReceiver(ray, hit) == own);
    // A ray on the panel but off every receiver finds the panel and no receiver.
    EXPECT_FALSE(scene.panel->GetReceiver({{-3.5f, 1.5f, -10}, {0, 0, 1}}, hit) == scene.center);
}

TEST_F(PointerTest, MouseClickGivesEnterPressedDraggingReleasedAndAClick)
{
    PointerScene scene;
    scene.Move(PointerScene::At(0, 0));
    Steps(3, 0.2);
    scene.Down(PointerScene::At(0, 0));
    Steps(2, 0.2);
    scene.Up(PointerScene::At(0, 0));
    Steps(2, 0.2);
    // The pointer stays still while down, yet one Dragging is expected: holding over a further
    // frame is enough. Staying over the button after the release adds no second Enter.
    EXPECT_EQ(scene.centerEvents, (std::vector<E>{E::Enter, E::Pressed, E::Dragging, E::Released}));
    EXPECT_EQ(scene.clicks, 1);
}

TEST_F(PointerTest, APressAndReleaseInOneFrameStillClicks)
{
    PointerScene scene;
    scene.Move(PointerScene::At(0, 0));
    Steps(3, 0.2);
    scene.Down(PointerScene::At(0, 0));
    // No Step separates down from up, so the button is already up when the next frame runs. The
    // press must still be noticed for the click to count.
    scene.Up(PointerScene::At(0, 0));
    Steps(3, 0.2);
    EXPECT_EQ(scene.clicks, 1);
}

TEST_F(PointerTest, DraggingOffTheButtonExitsWithoutAClickAndIsNotResumed)
{
    PointerScene scene;
    scene.button->_transition._transition = ZenthoUIEffect::Transition::ColorTint;
    scene.Move(PointerScene::At(0, 0));
    Steps(3, 0.2);
    scene.Down(PointerScene::At(0, 0));
    Steps(2, 0.2);
    scene.Move(PointerScene::At(3, 0));
    Steps(2, 0.2);
    scene.Up(PointerScene::At(3, 0));
    Steps(2, 0.2);
    // Exit stands in place of Released once the pointer leaves. The side receiver gets Enter
    // alone, because a press begun elsewhere gives it neither Pressed nor Released.
    EXPECT_EQ(scene.centerEvents, (std::vector<E>{E::Enter, E::Pressed, E::Dragging, E::Exit}));
    EXPECT_EQ(scene.sideEvents, (std::vector<E>{E::Enter}));
    EXPECT_EQ(scene.clicks, 0);
}

TEST_F(PointerTest, LeavingEveryPanelEndsTheFocusWithOneExit)
{
    PointerScene scene;
    scene.Move(PointerScene::At(0, 0));
    Steps(3, 0.2);
    scene.Move(PointerScene::At(0, 30)); // off the panel
    Steps(3, 0.2);
    scene.Move(PointerScene::At(3, 0));
    Steps(3, 0.2);
    EXPECT_EQ(scene.centerEvents, (std::vector<E>{E::Enter, E::Exit}));
    EXPECT_EQ(scene.sideEvents, (std::vector<E>{E::Enter}));
}

TEST_F(PointerTest, APressReleasedAfterMovingToAnotherReceiverDoesNotClickThere)
{
    PointerScene scene;
    Step();
    InputTracker& mouse = *ZenthoUIInput::_trackers[0];
    mouse.Destroy(); // its results come from the probe only
    InputTrackerProbe::Deliver(mouse, scene.panel, nullptr);
    // The earlier result with a panel but no receiver leaves no event; this one gives the centre
    // its Enter.
    InputTrackerProbe::Deliver(mouse, scene.panel, scene.center);
    scene.Down(PointerScene::At(0, 0));
    Step();
    InputTrackerProbe::Deliver(mouse, scene.panel, scene.center);
    scene.Up(PointerScene::At(3, 0));
    Step();
    // A late result finds the pointer already up over the side receiver.
    InputTrackerProbe::Deliver(mouse, scene.panel, scene.side);
    // The centre was pressed, so losing the pointer ends it with Exit, not Released. The side
    // receiver sees the button up without having had the press, hence no click.
    EXPECT_EQ(scene.centerEvents, (std::vector<E>{E::Enter, E::Pressed, E::Exit}));
    EXPECT_EQ(scene.sideEvents, (std::vector<E>{E::Enter}));
    EXPECT_EQ(scene.clicks, 0);
}

TEST_F(PointerTest, ColorTintFadesFromWhereItIsAndTheSecondTouchIsIgnored)
{
    PointerScene scene;
    auto image = MakeRectObject("face", {2, 2})->AddComponent<ZenthoImage>();
    image->UpdateSprite();
    auto tint = scene.button->_transition._colorTint;
    scene.button->_transition._transition = ZenthoUIEffect::Transition::ColorTint;
    tint->_targetGraphic = image;
    scene.center->OnEvent(InputTracker::InputType::Touch2, E::Pressed, {}, {});
    EXPECT_EQ(image->Color(), (Color{1, 1, 1, 1}));
    scene.center->OnEvent(InputTracker::InputType::Mouse, E::Pressed, {}, {});
    Step(0.05);
    const Color half = image->Color();
    // The fade is half done after 0.05 s: from 1 to 0.75 on the way to 0.5. The release then
    // starts at 0.75 and covers half of the remaining 0.25, giving 0.875; starting from the full
    // pressed tint would give 0.75.
    EXPECT_NEAR(half.r, 0.75f, 0.01f);
    scene.center->OnEvent(InputTracker::InputType::Mouse, E::Released, {}, {});
    EXPECT_EQ(scene.clicks, 1);
    Step(0.05);
    EXPECT_NEAR(image->Color().r, 0.75f + 0.25f * 0.5f, 0.01f); // half way back from where it was
    Steps(3, 0.05);
    // Compared without a tolerance, so a finished fade has to land on its target exactly.
    EXPECT_EQ(image->Color(), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(tint->IsFading());
}

} // namespace
} // namespace test
} // namespace zb
