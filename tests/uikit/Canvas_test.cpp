/*
 * Checks how SubCanvas3D turns an anchor into a child's transform and back, and how ZenthoCanvas
 * follows the camera and passes its sorting on to images. The tests build small trees with
 * MakeRectObject, set public fields, then call the update method directly or step the frame loop.
 * Parenting matters throughout: a sub canvas measures itself against the parent's WorldRect, and
 * an image takes its layer from the canvas above it.
 */
#include "UikitFixture.h"
#include "engine/render/Camera.h"
#include "uikit/canvas/SubCanvas3D.h"
#include "uikit/canvas/ZenthoCanvas.h"
#include "uikit/elements/ZenthoImage.h"

namespace zb::test {
namespace {

class CanvasTest : public FrameworkTest {};

void ExpectVec(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(CanvasTest, SubCanvasPlacesByAnchorsInsideItsParentRect)
{
    auto parent = MakeRectObject("rect", {4, 2});
    auto child = SceneObject::Create("object", &parent->transform());
    auto sub = child->AddComponent<SubCanvas3D>();
    // An anchor of 1 rests the child against the inside of the parent's edge, and 2 sets it just
    // outside. With a parent 4 wide and a child 2 wide, that gives 2 - 1 = 1 and 2 + 1 = 3. Both
    // are 2 high, so y has no room to move and an anchor of 0.5 still gives 0.
    struct Case {
        Vec3 anchor;
        bool stretch;
        Vec3 scale, position;
    } cases[] = {
        {{0, 0, 1}, false, {2, 2, 2}, {0, 0, 1}},    {{1, 0, 1}, false, {2, 2, 2}, {1, 0, 1}},
        {{2, 0, 1}, false, {2, 2, 2}, {3, 0, 1}},    {{-2, 0, 1}, false, {2, 2, 2}, {-3, 0, 1}},
        {{0, 0.5f, 1}, false, {2, 2, 2}, {0, 0, 1}}, {{0, 0, 1}, true, {4, 2, 3}, {0, 0, 1.5f}},
    };
    for (const Case& c : cases) {
        sub->_position = c.anchor;
        sub->_stretchToFill = c.stretch;
        sub->ApplyToTransform();
        ExpectVec(child->transform().LocalScale(), c.scale);
        ExpectVec(child->transform().LocalPosition(), c.position);
    }
}

TEST_F(CanvasTest, ReadingPlacementBackRoundTripsAndKeepsAxesWithoutSize)
{
    auto parent = MakeRectObject("rect", {4, 2});
    auto sub = SceneObject::Create("object", &parent->transform())->AddComponent<SubCanvas3D>();
    // The y of the first anchor cannot be worked out from the position alone, because a child as
    // high as its parent sits at 0 for several anchors. It has to survive the reading back.
    for (Vec3 anchor : {Vec3(0.5f, 1, 1), Vec3(2, 1, 0.25f), Vec3(-3, -2, 1)}) {
        sub->_position = anchor;
        sub->ApplyToTransform();
        sub->UpdateFromTransform();
        ExpectVec(sub->_position, anchor);
    }
    // A parent with no height: that axis keeps its anchor and scale instead of dividing by zero.
    parent->GetComponent<WorldRect>()->SetSize({4, 0});
    sub->_position = {0.5f, 0.7f, 1};
    sub->_scale = {1, 3, 1};
    // With a child scale of zero, x has a parent width to divide by but no child size, so only a
    // finite result is asked of it.
    sub->transform().SetLocalScale({0, 0, 0});
    sub->UpdateFromTransform();
    EXPECT_FLOAT_EQ(sub->_position.y, 0.7f);
    EXPECT_FLOAT_EQ(sub->_scale.y, 3);
    EXPECT_TRUE(std::isfinite(sub->_position.x));
}

TEST_F(CanvasTest, SnapRoundsOnlyWithinItsReach)
{
    EXPECT_FLOAT_EQ(SubCanvas3D::Snap(2.96f, 0.05f), 3);
    EXPECT_FLOAT_EQ(SubCanvas3D::Snap(2.9f, 0.05f), 2.9f);
    // A half rounds away from zero, and a reach of 0 turns snapping off.
    EXPECT_FLOAT_EQ(SubCanvas3D::Snap(-0.5f, 1), -1);
    EXPECT_FLOAT_EQ(SubCanvas3D::Snap(1.7f, 0), 1.7f);
}

TEST_F(CanvasTest, CameraCanvasFollowsWithSmoothingAndWorldCanvasStays)
{
    auto cameraObject = SceneObject::Create("camera");
    cameraObject->AddComponent<Camera>();
    auto follow = MakeRectObject("follow", {1, 1});
    follow->transform().SetLocalPosition({0, 0, 2});
    follow->AddComponent<ZenthoCanvas>()->_mode = ZenthoCanvas::Mode::CameraSpace;
    auto still = MakeRectObject("still", {1, 1});
    still->transform().SetLocalPosition({5, 0, 0});
    still->AddComponent<ZenthoCanvas>();
    // This step settles the canvas while the camera is still at its start, so the offset of (0, 0,
    // 2) is what it keeps once the camera moves.
    Step(0.1);
    ExpectVec(follow->transform().Position(), {0, 0, 2});
    cameraObject->transform().SetPosition({4, 0, 0});
    for (int i = 0; i < 10; ++i)
        Step(0.1);
    // A quarter of the distance is left after one second.
    ExpectVec(follow->transform().Position(), {4 - 4 * 0.25f, 0, 2});
    ExpectVec(still->transform().Position(), {5, 0, 0});
}

TEST_F(CanvasTest, CameraCanvasWithoutACameraStaysInPlace)
{
    auto follow = MakeRectObject("follow", {1, 1});
    follow->transform().SetLocalPosition({1, 2, 3});
    follow->AddComponent<ZenthoCanvas>()->_mode = ZenthoCanvas::Mode::CameraSpace;
    Steps(3);
    ExpectVec(follow->transform().Position(), {1, 2, 3});
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(CanvasTest, ElementsTakeTheCanvasLayerAndAddTheirOffset)
{
    auto root = MakeRectObject("canvas", {4, 4});
    auto canvas = root->AddComponent<ZenthoCanvas>();
    canvas->_sortingOrder = 10;
    canvas->_sortingLayer = 2;
    auto image = MakeRectObject("image", {1, 1}, &root->transform())->AddComponent<ZenthoImage>();
    image->_sortingLayerOffset = 3;
    image->UpdateSprite();
    EXPECT_EQ(image->SortingOrder(), 13);
    EXPECT_EQ(image->SortingLayer(), 2);
    // The new offset replaces the 3 instead of adding to it, giving 10 + 5, and it takes effect
    // without another UpdateSprite().
    image->SortingOrderOffset(5);
    EXPECT_EQ(image->SortingOrder(), 15);
    canvas->UpdateComponentList();
    EXPECT_EQ(canvas->_images.size(), 1u);
}

} // namespace
} // namespace zb::test
