/*
 * Steps a renderer that was given no window and checks that cameras and UI lists are still counted
 * and particles still simulated, while nothing is drawn or captured.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiLayerRegistry.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

TEST(RendererTest, HeadlessFramesNeedNoGlAndStillSimulate)
{
    Screen::Set({720, 1280}, 1);
    test::HeadlessEngine scene;
    auto& renderer = scene.engine().AddSystem(std::make_unique<Renderer>());
    scene.engine().SetRendering(true);
    EXPECT_FALSE(renderer.HasGl());
    EXPECT_EQ(renderer.Describe(), "none");

    auto go = SceneObject::Create("camera");
    go->AddComponent<Camera>();
    // A mesh in the scene makes the zero draw calls below mean something.
    go->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1})),
                                   Material::Make(ShaderKind::Lit));
    auto particles = go->AddComponent<ParticleSystem>();
    // One burst and no steady emission make the count exactly 5.
    particles->bursts = {{0, 5}};
    particles->emissionRate = 0;
    UiDrawList list;
    UiLayerRegistry::Register(&list, 0);
    bool captured = false;
    renderer.CaptureNextFrame([&](const Image&) { captured = true; });
    scene.Step();
    scene.Step();
    // The registry was given a pointer to a local list, so it is taken out before the list goes
    // out of scope.
    UiLayerRegistry::Unregister(&list);

    // Still 1 after two steps: the counts are per frame, not a running sum.
    EXPECT_EQ(renderer.Stats().cameras, 1u);
    EXPECT_EQ(renderer.Stats().uiLists, 1u);
    EXPECT_EQ(renderer.Stats().drawCalls, 0u);
    EXPECT_FALSE(captured); // nothing to read back; the request is dropped with a warning
    EXPECT_EQ(particles->ParticleCount(), 5);
}

} // namespace
} // namespace zb
