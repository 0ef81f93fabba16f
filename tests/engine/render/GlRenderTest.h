#pragma once
// A window on SDL's offscreen driver (no display needed) with a renderer on a headless engine, and
// ways to read its pixels. Tests skip where no GL ES 3 context can be made.
#include <cstdlib>
#include <cstring>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "platform/sdl/SdlWindow.h"
#include "support/HeadlessEngine.h"

namespace zb {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb At(const Image& image, int x, int y)
{
    const uint32_t p = image.Pixel(x, y);
    return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
}

class GlRenderTest : public ::testing::Test {
protected:
    explicit GlRenderTest(glm::ivec2 size = {90, 160}, bool multisample = false)
        : _size(size), _multisample(multisample)
    {}
    void SetUp() override
    {
        // The test presets choose the dummy driver, which has no GL; offscreen has, without a display.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || std::strcmp(driver, "dummy") == 0)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            window = std::make_unique<SdlWindow>(SdlWindowOptions{"test", _multisample, _size, false});
            renderer = &scene.engine().AddSystem(std::make_unique<Renderer>(window.get()));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL: " << e.what();
        }
        scene.engine().SetWindow(window.get());
        scene.engine().SetRendering(true);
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

    // The window outlives the engine, whose renderer needs the window's context to let go.
    std::unique_ptr<SdlWindow> window;
    test::HeadlessEngine scene;
    Renderer* renderer = nullptr;

private:
    glm::ivec2 _size;
    bool _multisample;
};

} // namespace zb
