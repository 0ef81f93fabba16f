// Draws with real GL through SDL's offscreen driver (no display needed) and reads the pixels back.
// Skipped where no GL ES 3 context can be made.
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiLayerRegistry.h"
#include "platform/sdl/SdlWindow.h"

namespace zb {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb At(const Image& image, int x, int y)
{
    const uint32_t p = image.Pixel(x, y);
    return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
}

class GlRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test presets choose the dummy driver, which has no GL; offscreen has, without a display.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || std::strcmp(driver, "dummy") == 0)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            window = std::make_unique<SdlWindow>(SdlWindowOptions{"test", false, glm::ivec2(90, 160), false});
            renderer = &scene.engine->AddSystem(std::make_unique<Renderer>(window.get()));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL: " << e.what();
        }
        scene.engine->SetWindow(window.get());
        scene.engine->SetRendering(true);
    }

    Ref<Camera> MakeCamera(Color background)
    {
        auto go = SceneObject::Create("camera");
        go->transform().SetPosition({0, 0, -10});
        auto camera = go->AddComponent<Camera>();
        camera->backgroundColor = background;
        return camera;
    }
    void AddQuad(Vec3 position, Color color, float size = 1)
    {
        auto go = SceneObject::Create("quad");
        go->transform().SetPosition(position);
        go->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::Quad({size, size})),
                                       Material::Make(ShaderKind::Unlit, color));
    }
    Image Frame()
    {
        Image captured;
        renderer->CaptureNextFrame([&](const Image& image) { captured = image; });
        scene.Step();
        return captured;
    }

    test::RenderTestScene scene;
    std::unique_ptr<SdlWindow> window;
    Renderer* renderer = nullptr;
};

TEST_F(GlRenderTest, QuadsLandWhereTheCameraSeesThem)
{
    MakeCamera(Color::Hex(0x4FB4F0));
    AddQuad({0, 0, 0}, Color::Hex(0xF2543D));
    AddQuad({2, 0, 0}, Color::Hex(0x3CC49A));
    AddQuad({0, 4, 0}, Color::Hex(0xFFC533));
    const Image image = Frame();
    ASSERT_EQ(image.Width(), 90);
    ASSERT_EQ(image.Height(), 160);
    EXPECT_EQ(At(image, 45, 80), (Rgb{0xF2, 0x54, 0x3D}));
    // At distance 10 a unit is 90 / 2 / (10 * tan 30 * 0.5625) = 13.86 pixels: x = 2 is at 72,
    // y = 4 is 55 pixels above the centre, so row 80 - 55 = 25 from the top.
    EXPECT_EQ(At(image, 72, 80), (Rgb{0x3C, 0xC4, 0x9A}));
    EXPECT_EQ(At(image, 45, 25), (Rgb{0xFF, 0xC5, 0x33}));
    EXPECT_EQ(At(image, 5, 5), (Rgb{0x4F, 0xB4, 0xF0}));
    EXPECT_EQ(renderer->Stats().drawCalls, 3u);
}

TEST_F(GlRenderTest, BackFacesAreCulledUnlessDoubleSided)
{
    MakeCamera(Color::Hex(0x000000));
    auto go = SceneObject::Create("turned");
    go->transform().SetEulerAngles({0, 180, 0});
    auto material = Material::Make(ShaderKind::Unlit, Color::Hex(0xFFFFFF));
    go->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::Quad({2, 2})), material);
    EXPECT_EQ(At(Frame(), 45, 80), (Rgb{0, 0, 0}));
    material->doubleSided = true;
    EXPECT_EQ(At(Frame(), 45, 80), (Rgb{255, 255, 255}));
}

TEST_F(GlRenderTest, UiShowsARenderTextureDrawnTheSameFrame)
{
    MakeCamera(Color::Hex(0x000000));
    auto offscreen = MakeCamera(Color::Hex(0x3CC49A));
    offscreen->targetTexture = Texture::RenderTarget(32, 32);
    offscreen->depth = 5; // after the screen's camera by depth, yet drawn before it as a render texture
    UiDrawList list;
    list.AddQuad({0, 0, 30, 30}, {0, 0, 1, 1}, Color{1, 1, 1, 1}, offscreen->targetTexture.get());
    list.SetClip({60, 100, 30, 60});
    list.AddQuad({0, 0, 90, 160}, {0, 0, 1, 1}, Color::Hex(0xF2543D), nullptr);
    UiLayerRegistry::Register(&list, 0);
    const Image image = Frame();
    UiLayerRegistry::Unregister(&list);
    // Screen points are 90 x 160 here: the panel sits in the bottom-left corner, the clipped quad
    // fills only the top-right corner.
    EXPECT_EQ(At(image, 10, 150), (Rgb{0x3C, 0xC4, 0x9A}));
    EXPECT_EQ(At(image, 80, 10), (Rgb{0xF2, 0x54, 0x3D}));
    EXPECT_EQ(At(image, 45, 80), (Rgb{0, 0, 0}));
    EXPECT_EQ(renderer->Stats().drawCalls, 2u);
}

TEST_F(GlRenderTest, CulledLayersAreNotDrawn)
{
    auto camera = MakeCamera(Color::Hex(0x000000));
    camera->cullingMask = ~(1u << 3);
    AddQuad({0, 0, 0}, Color::Hex(0xFFFFFF), 4);
    Scene::Active().Roots().back()->SetLayer(3);
    EXPECT_EQ(At(Frame(), 45, 80), (Rgb{0, 0, 0}));
    EXPECT_EQ(renderer->Stats().drawCalls, 0u);
}

} // namespace
} // namespace zb
