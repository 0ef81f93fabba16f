/*
 * Checks the camera's mapping between world points, screen points and rays, for perspective and
 * orthographic projection, and how the main camera is chosen. Screen points count from the bottom
 * left, and their z is the distance along the view direction, negative behind the camera. Expected
 * numbers follow from the 720 x 1280 screen that SetUp sets, except where a target texture
 * replaces it.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Texture.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Set({720, 1280}, 1); }
    Ref<Camera> MakeCamera(Vec3 position, Vec3 euler = Vec3(0))
    {
        auto go = SceneObject::Create("camera");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
    test::HeadlessEngine scene;
};

// A 60 degree camera at z = -10 on a 720 x 1280 screen: tan 30 = 0.57735, aspect = 0.5625, so one unit
// to the right at distance 10 is 1 / (10 * 0.57735 * 0.5625) = 0.30792 of the half width (360).
TEST_F(CameraTest, PerspectiveProjectsBothWays)
{
    auto camera = MakeCamera({0, 0, -10});
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {360, 640, 10});
    ExpectNear(camera->WorldToScreenPoint({1, 0, 0}), {470.8513f, 640, 10});
    // The shift equals the one for x: 1 / (10 * 0.57735) = 0.17321 of the half height 640 is
    // 110.85.
    ExpectNear(camera->WorldToScreenPoint({0, 1, 0}), {360, 750.8513f, 10});
    ExpectNear(camera->WorldToScreenPoint({0, 0, -15}), {360, 640, -5});
    ExpectNear(camera->ScreenToWorldPoint({470.8513f, 750.8513f, 10}), {1, 1, 0});
    // The way back takes the distance as z: 4 in front of z = -10 is -6.
    ExpectNear(camera->ScreenToWorldPoint({360, 640, 4}), {0, 0, -6});
}

TEST_F(CameraTest, RaysStartOnTheNearPlane)
{
    auto camera = MakeCamera({0, 0, -10});
    const Ray centre = camera->ScreenPointToRay({360, 640});
    // The near plane is 0.3 in front of the camera: -10 + 0.3 = -9.7.
    ExpectNear(centre.origin, {0, 0, -9.7f});
    ExpectNear(centre.direction, {0, 0, 1});
    // The top right corner: (tan 30 * 0.5625, tan 30, 1) normalised.
    const Ray corner = camera->ScreenPointToRay({720, 1280});
    // Scaled to the near plane, the corner lies 0.3 * 0.57735 * 0.5625 = 0.097428 across and 0.3 *
    // 0.57735 = 0.173205 up.
    ExpectNear(corner.origin, {0.097428f, 0.173205f, -9.7f});
    ExpectNear(corner.direction, {0.270746f, 0.481325f, 0.833680f});
}

TEST_F(CameraTest, TurnedCameraSeesItsOwnRight)
{
    // Turned -90 degrees about y it looks along -x, and +z is on its right.
    auto camera = MakeCamera({10, 0, 0}, {0, -90, 0});
    ExpectNear(camera->WorldToScreenPoint({0, 0, 1}), {470.8513f, 640, 10});
    ExpectNear(camera->ScreenPointToRay({360, 640}).direction, {-1, 0, 0});
}

TEST_F(CameraTest, OrthographicAndViewportAndTarget)
{
    auto camera = MakeCamera({0, 0, -10});
    camera->projection = Projection::Orthographic;
    camera->orthographicSize = 5;
    // Half height 5, half width 5 * 0.5625 = 2.8125: one unit is 128 points.
    ExpectNear(camera->WorldToScreenPoint({1, 2, 3}), {488, 640 + 256, 13});
    // Orthographic rays are parallel: 128 points to the right moves the origin by one unit and
    // leaves the direction alone.
    const Ray ray = camera->ScreenPointToRay({488, 640});
    ExpectNear(ray.origin, {1, 0, -9.7f});
    ExpectNear(ray.direction, {0, 0, 1});

    camera->projection = Projection::Perspective;
    // A target texture takes the place of the screen, and rect is a fraction of it.
    camera->targetTexture = Texture::RenderTarget(200, 100);
    camera->rect = {0.5f, 0, 0.5f, 1};
    // The right half of a 200 x 100 texture: a square viewport from x = 100.
    EXPECT_EQ(camera->PixelRect(), (Rect{100, 0, 100, 100}));
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {150, 50, 10});
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndForgetsDisabledOnes)
{
    EXPECT_FALSE(Camera::Main());
    auto first = MakeCamera({0, 0, 0});
    auto tagged = MakeCamera({0, 0, 0});
    // Without a tag the first camera is taken. A disabled camera or one with an inactive owner
    // drops out, and with none left the result is empty.
    EXPECT_EQ(Camera::Main(), first);
    tagged->Owner().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    first->Owner().SetActive(false);
    EXPECT_FALSE(Camera::Main());
}

TEST_F(CameraTest, CullingMaskSelectsLayers)
{
    auto camera = MakeCamera({0, 0, 0});
    camera->cullingMask = (1u << 0) | (1u << 5);
    EXPECT_TRUE(camera->Sees(0));
    EXPECT_TRUE(camera->Sees(5));
    EXPECT_FALSE(camera->Sees(4));
    // Layer 40 has no bit in the mask and counts as unseen. A plain shift of a 32-bit value by 40
    // would be undefined.
    EXPECT_FALSE(camera->Sees(40));
}

} // namespace
} // namespace zb
