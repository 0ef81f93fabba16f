#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "framework/cameras/XRCameras.h"

namespace zb {
namespace {

using XRCamerasTest = test::FrameworkTest;

TEST_F(XRCamerasTest, EyeRigsAreNotListedAndALoadClearsTheCache)
{
    SceneObject::Create("LeftEye")->AddComponent<Camera>();
    EXPECT_EQ(MainCamera::GetCamera(), nullptr);
    Ref<SceneObject> rig = SceneObject::Create("rig");
    Ref<SceneObject> eye = SceneObject::Create("view", &rig->transform());
    Ref<Camera> camera = eye->AddComponent<Camera>();
    // Listing is rebuilt while it is empty, so the new camera is found.
    EXPECT_EQ(MainCamera::GetCamera(), camera.Get());
    EXPECT_EQ(MainCamera::Parent(), &rig->transform());
    EXPECT_EQ(XRCameras::Cameras().size(), 1u);

    SceneObject::Create("later")->AddComponent<Camera>();
    EXPECT_EQ(XRCameras::Cameras().size(), 1u); // cached
    engine->GetScene().Load(0);
    Step();
    EXPECT_EQ(XRCameras::Cameras().size(), 0u); // the new scene has none
}

} // namespace
} // namespace zb
