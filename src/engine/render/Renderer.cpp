/*
 * Draws a frame in OnRender from what the registries hold at that moment: cameras, renderers,
 * lights and UI layers. OnFrameStart brings Screen's size and pixel scale up to date. For a
 * camera, RenderCamera sets the viewport, clears, has CollectItems fill and sort the shared _items
 * list, then draws that list in order. _items and _cameras are scratch lists, refilled on use, so
 * their contents count only for the pass that filled them. _device exists exactly when _window
 * does, so a check of one covers both.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <optional>

#include "engine/core/QualitySettings.h"
#include "engine/core/Screen.h"
#include "engine/profiling/CameraEvents.h"
#include "engine/profiling/Profiler.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Texture.h"
#include "engine/render/UiLayerRegistry.h"
#include "engine/scene/SceneObject.h"
#include "platform/Log.h"
#include "platform/Window.h"

namespace zb {
namespace {

/// A soft light from above the viewer's left shoulder, for scenes without a light.
LightState DefaultLight()
{
    return {glm::normalize(Vec3(0.5f, -1.0f, 0.6f)), Color{1, 1, 1, 1}, Color::Hex(0x30283A)};
}

// The first light in registry order whose layer the camera sees wins; later ones are ignored.
// Intensity is multiplied into the colour, so a red of 0.5 at intensity 2 becomes 1, while ambient
// is passed on unscaled.
LightState LightFor(const Camera& camera)
{
    for (const Light* light : RenderRegistry::Lights())
        if (camera.Sees(light->Owner().Layer())) {
            const Color c = light->color;
            const float i = light->intensity;
            return {light->Direction(), Color{c.r * i, c.g * i, c.b * i, 1}, light->ambient};
        }
    return DefaultLight();
}

} // namespace

Renderer::Renderer(Window* window) : _window(window)
{
    if (_window)
        _device = std::make_unique<GlDevice>();
    _cameras.reserve(8);
    _items.reserve(256);
}

// Defined here because unique_ptr needs GlDevice's full type to delete it, and the header only
// declares it.
Renderer::~Renderer() = default;

std::string Renderer::Describe() const
{
    return _device ? _device->Describe() : std::string("none");
}

void Renderer::CaptureNextFrame(std::string path)
{
    // Wrapping the save in a callback puts file captures in the same queue as the others, so one
    // read of the pixels serves both.
    CaptureNextFrame([path = std::move(path)](const Image& image) {
        if (image.SavePng(path))
            Log::Info("render", "saved a screenshot as {}", path);
    });
}

void Renderer::CaptureNextFrame(std::function<void(const Image&)> done)
{
    _captures.push_back(std::move(done));
}

glm::ivec2 Renderer::FrameSize() const
{
    return _window ? QualitySettings::CappedFrame(_window->DrawableSize()) : glm::ivec2(Screen::Size());
}

void Renderer::PrepareScreenFrame()
{
    const glm::ivec2 window = _window->DrawableSize(), frame = FrameSize();
    // At equal sizes the texture is dropped and the device gets null. Otherwise it is remade only
    // when the capped size changes, not each frame.
    if (frame == window)
        _screenFrame.reset();
    else if (!_screenFrame || _screenFrame->Width() != frame.x || _screenFrame->Height() != frame.y)
        _screenFrame = Texture::RenderTarget(frame.x, frame.y);
    _device->SetScreenFrame(_screenFrame.get());
}

void Renderer::OnFrameStart()
{
    if (!_window)
        return;
    const glm::ivec2 points = _window->Size(), pixels = FrameSize();
    // A window without size keeps the last Screen values and avoids a division by zero. With 800
    // points and 1600 frame pixels across, the scale is 2.
    if (points.x > 0 && points.y > 0)
        Screen::Set(Vec2(points), float(pixels.x) / float(points.x));
}

void Renderer::OnRender()
{
    _cameras.clear();
    for (Camera* camera : RenderRegistry::Cameras())
        _cameras.push_back(camera);
    // Render textures first, so that what shows them (UI, other cameras) sees this frame.
    // An insertion sort: stable, allocation-free, and there are few cameras.
    auto before = [](const Camera* a, const Camera* b) {
        // Screen cameras of depth 1 and 0 and a texture camera of depth 5 come out as 5, 0, 1.
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        return ta != tb ? ta : a->depth < b->depth;
    };
    for (size_t i = 1; i < _cameras.size(); ++i)
        for (size_t j = i; j > 0 && before(_cameras[j], _cameras[j - 1]); --j)
            std::swap(_cameras[j], _cameras[j - 1]);
    // Filled before the headless return, so the camera and list counts hold there too while the
    // draw figures stay zero. Cameras and layers skipped under a cover are counted as well.
    _stats = {};
    _stats.cameras = uint32_t(_cameras.size());
    _stats.uiLists = uint32_t(UiLayerRegistry::Layers().size());
    if (!_device) {
        if (!_captures.empty())
            Log::Warn("render", "a screenshot was asked for, but nothing is drawn without GL");
        _captures.clear();
        return;
    }
    _device->BeginFrame();
    _device->ResetCounters();
    PrepareScreenFrame();
    // Under a panel that hides the whole screen, only what draws into textures is drawn.
    const std::optional<size_t> cover = UiLayerRegistry::TopCover();
    for (Camera* camera : _cameras) {
        // Screen cameras that go over the UI wait for the loop after RenderUi, which runs even
        // under a cover.
        if (!camera->targetTexture && (cover || camera->overScreenUi))
            continue;
        ProfileScope sample(Profiler::Sampler(Profiler::CameraRender));
        RenderCamera(*camera);
    }
    if (cover) { // what the panel's canvas leaves uncovered, if anything, shows black
        const glm::ivec2 pixels = FrameSize();
        _device->BindTarget(nullptr);
        _device->SetViewport(0, 0, pixels.x, pixels.y);
        _device->Clear(Color{0, 0, 0, 1}, true);
    }
    // The cover is an index into the layers: with 5 layers and a cover at 2, layers 2, 3 and 4 are
    // drawn.
    RenderUi(cover.value_or(0));
    for (Camera* camera : _cameras)
        if (camera->overScreenUi && !camera->targetTexture) {
            ProfileScope sample(Profiler::Sampler(Profiler::CameraRender));
            RenderCamera(*camera);
        }
    // Read before presenting, so that whatever the step to the window draws stays out of the
    // figures.
    _stats.drawCalls = _device->DrawCalls();
    _stats.triangles = _device->Triangles();
    // Must come before SwapBuffers, which leaves the back buffer's contents undefined, and after
    // the last camera, so that the picture is complete.
    FinishCaptures();
    ProfileScope present(Profiler::Sampler(Profiler::PresentFrame));
    _device->PresentScreenFrame(_window->DrawableSize());
    _window->SwapBuffers();
    _device->EndFrame();
}

void Renderer::CollectItems(Camera& camera, const RenderView& view)
{
    _items.clear();
    uint32_t index = 0;
    for (RenderComponent* r : RenderRegistry::Renderers()) {
        // Counted before the filters, so the index reflects the place in the registry, whatever is
        // skipped.
        ++index;
        if (!r->material || !camera.Sees(r->Owner().Layer()))
            continue;
        const Mesh* mesh = r->PrepareMesh(view);
        if (!mesh || mesh->Empty())
            continue;
        // A world-space mesh is not placed by its transform, so its bounds centre stands for its
        // position. The distance is measured along the view direction: seen from the origin along
        // +z, a point at (5, 0, 10) is 10 away.
        const Vec3 position = r->WorldSpace() ? mesh->BoundsCenter() : r->transform().Position();
        _items.push_back({r, mesh, r->material->Queue(), r->sortingLayer, r->sortingOrder,
                          glm::dot(position - view.position, view.forward), index});
    }
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        // Both queues are equal here, so testing one is enough. Blended items go far to near,
        // since each blends over what is already drawn.
        if (a.queue >= Material::kTransparentQueue && a.distance != b.distance)
            return a.distance > b.distance;
        // std::sort is not stable; without this last key, equal items could change places between
        // frames and flicker.
        return a.index < b.index;
    });
}

void Renderer::RenderCamera(Camera& camera)
{
    Texture* target = camera.targetTexture.get();
    const glm::ivec2 size = target ? glm::ivec2(target->Width(), target->Height()) : FrameSize();
    const Rect r = camera.rect;
    // Both edges are truncated, rather than a start and a width, so neighbours meet without a gap:
    // at 101 pixels, halves become 0 to 50 and 50 to 101. An empty viewport returns before the
    // camera's events fire.
    const int x0 = int(r.x * float(size.x)), y0 = int(r.y * float(size.y));
    const int x1 = int(r.xMax() * float(size.x)), y1 = int(r.yMax() * float(size.y));
    if (x1 <= x0 || y1 <= y0)
        return;
    _device->BindTarget(target);
    _device->SetViewport(x0, y0, x1 - x0, y1 - y0);
    switch (camera.clearFlags) {
    case ClearFlags::Color:
        _device->Clear(camera.backgroundColor, true);
        break;
    case ClearFlags::DepthOnly:
        // The colour is kept, so this camera draws on top of what earlier ones left.
        _device->Clear(std::nullopt, true);
        break;
    case ClearFlags::Nothing:
        break;
    }
    // Emitted before the transform and projection are read, so a handler that moves the camera
    // affects this very pass. The target, rect and clear settings have already been used.
    CameraEvents::PreCull().Emit(camera);
    const Transform& t = camera.transform();
    RenderView view;
    view.position = t.Position();
    view.right = t.Right();
    view.up = t.Up();
    view.forward = t.Forward();
    view.viewProjection = camera.ViewProjection();
    CollectItems(camera, view);
    CameraEvents::PreRender().Emit(camera);
    const LightState light = LightFor(camera);
    // Opaque queues first, then the blended ones, with the camera's events around each pass.
    CameraEvents::Run(camera, CameraEvent::BeforeForwardOpaque);
    bool alpha = false;
    for (const Item& item : _items) {
        // The list is sorted by queue, so this boundary is crossed at most once.
        if (!alpha && item.queue >= Material::kTransparentQueue) {
            alpha = true;
            CameraEvents::Run(camera, CameraEvent::AfterForwardOpaque);
            CameraEvents::Run(camera, CameraEvent::BeforeForwardAlpha);
        }
        MeshDraw draw;
        draw.mesh = item.mesh;
        draw.material = item.renderer->material.get();
        draw.bones = item.renderer->BoneMatrices();
        // Bone matrices already lead to world space, as do world-space vertices; a model matrix on
        // top would move them twice.
        draw.model = item.renderer->WorldSpace() || draw.bones ? Mat4(1) : item.renderer->transform().LocalToWorld();
        draw.viewProjection = view.viewProjection;
        draw.cameraPosition = view.position;
        draw.light = light;
        _device->DrawMesh(draw);
    }
    // Without blended items the loop never reached the boundary, so the two events are run here
    // and listeners still get the full sequence.
    if (!alpha) {
        CameraEvents::Run(camera, CameraEvent::AfterForwardOpaque);
        CameraEvents::Run(camera, CameraEvent::BeforeForwardAlpha);
    }
    CameraEvents::Run(camera, CameraEvent::AfterForwardAlpha);
    CameraEvents::Run(camera, CameraEvent::AfterEverything);
    CameraEvents::PostRender().Emit(camera);
}

void Renderer::RenderUi(size_t firstLayer)
{
    const glm::ivec2 pixels = FrameSize();
    _device->BindTarget(nullptr);
    _device->SetViewport(0, 0, pixels.x, pixels.y);
    const std::vector<UiLayerRegistry::Layer>& layers = UiLayerRegistry::Layers();
    for (size_t i = firstLayer; i < layers.size(); ++i)
        _device->DrawUi(*layers[i].list, Screen::Size(), pixels);
}

void Renderer::FinishCaptures()
{
    if (_captures.empty())
        return;
    const glm::ivec2 pixels = FrameSize();
    const Image image = _device->ReadPixels(pixels.x, pixels.y);
    // Copied first: a capture callback may ask for another capture.
    auto captures = std::move(_captures);
    _captures.clear();
    for (auto& done : captures)
        done(image);
}

} // namespace zb
