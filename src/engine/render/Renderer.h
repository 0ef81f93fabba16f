#pragma once
/// Renderer: the engine system that draws each frame: first the cameras that draw into render
/// textures, then the cameras of the screen (each in order of depth), then the screen UI's draw lists
/// from the UiLayerRegistry in sort order, so that a UI panel that shows a render texture sees this
/// frame's picture, then the screen cameras that draw over the UI (Camera::overScreenUi). It then shows
/// the frame on the window.
///
/// The frame has the window's drawable pixels, or fewer when they pass QualitySettings' cap: then it is
/// drawn into a texture of the capped size and shown scaled to the window. Screen points stay the
/// window's either way, so the pointer needs no mapping; only the pixels a point gets change.
///
/// Without a window (headless) it draws nothing and needs no GL, but counts what it would have drawn
/// from; cameras still project. Under a panel that hides the whole screen (ScreenCover) it draws only
/// the cameras that draw into textures, that panel's canvas and what lies over it. With a window it needs the window's
/// GL context current on this thread. A frame in steady state allocates nothing in our code: the lists it sorts are
/// kept and reused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponent.h"

namespace zb {

class Camera;
class Texture;
class GlDevice;
class Window;

struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t triangles = 0;
    uint32_t cameras = 0;
    uint32_t uiLists = 0;
};

class Renderer : public EngineSystem {
public:
    /// Draws into `window`'s GL context; null for headless. Throws std::runtime_error when the
    /// context cannot run the renderer's shaders.
    explicit Renderer(Window* window = nullptr);
    ~Renderer() override;

    bool HasGl() const { return _device != nullptr; }
    /// GL version and renderer, or "none".
    std::string Describe() const;
    /// Figures of the last frame drawn.
    const RenderStats& Stats() const { return _stats; }

    /// Saves the next frame drawn as a PNG at `path`; false is logged when it cannot be saved.
    void CaptureNextFrame(std::string path);
    /// Hands the next frame drawn to `done` (rows from the top).
    void CaptureNextFrame(std::function<void(const Image&)> done);

    void OnFrameStart() override;
    void OnRender() override;

private:
    struct Item {
        RenderComponent* renderer;
        const Mesh* mesh;
        int queue;
        int layer;
        int order;
        float distance;
        uint32_t index;
    };
    void RenderCamera(Camera& camera);
    void CollectItems(Camera& camera, const RenderView& view);
    /// The screen UI's lists from `firstLayer` of the registry on.
    void RenderUi(size_t firstLayer);
    void FinishCaptures();
    /// The pixels drawn into for the screen: the drawable's, capped.
    glm::ivec2 FrameSize() const;
    /// Draws the screen into a texture when the frame is smaller than the drawable.
    void PrepareScreenFrame();

    Window* _window;
    std::unique_ptr<GlDevice> _device;
    RenderStats _stats;
    std::vector<Camera*> _cameras;
    std::vector<Item> _items;
    std::vector<std::function<void(const Image&)>> _captures;
    std::shared_ptr<Texture> _screenFrame; ///< null while the frame is the window's own
};

} // namespace zb
