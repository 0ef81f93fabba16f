#pragma once
/// Camera events: points in a camera's drawing where command buffers run, and notifications around
/// each camera's culling and drawing. The renderer calls Run at each point of each camera and the
/// notifications around it. Main thread only.
///
/// A command buffer here records profiler samples to open and close, which is what the frame's
/// timing needs; its samples measure the time the renderer spends between the two points.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace zb {

class Camera;
class ProfilerSampler;

enum class CameraEvent {
    BeforeForwardOpaque,
    AfterForwardOpaque,
    BeforeForwardAlpha,
    AfterForwardAlpha,
    /// After the last thing the camera draws.
    AfterEverything,
};

class CommandBuffer {
public:
    void BeginSample(std::string_view name);
    void EndSample(std::string_view name);
    void Clear() { _steps.clear(); }
    void Execute() const;

private:
    struct Step {
        ProfilerSampler* sampler;
        bool begin;
    };
    std::vector<Step> _steps;
};

class CameraEvents {
public:
    static void Add(Camera& camera, CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    static void Remove(Camera& camera, CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
    /// Runs the buffers attached to `camera` at `event`; forgets those of destroyed cameras.
    static void Run(Camera& camera, CameraEvent event);

    static Signal<Camera&>& PreCull();
    static Signal<Camera&>& PreRender();
    static Signal<Camera&>& PostRender();

private:
    struct Entry {
        Ref<Camera> camera;
        Camera* raw;
        CameraEvent event;
        std::shared_ptr<CommandBuffer> buffer;
    };
    static std::vector<Entry>& Entries();
};

} // namespace zb
