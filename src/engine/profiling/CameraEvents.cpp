/*
 * Records profiler steps in command buffers and replays them at chosen points of a camera's
 * drawing. Add and Remove edit one shared list of entries, and Run executes those that match a
 * camera and event, in the order they were added. A sample may open in one buffer and close in
 * another, because the open state lives in the sampler.
 */
#include "engine/profiling/CameraEvents.h"

#include <algorithm>

#include "engine/profiling/Profiler.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"

namespace zb {

void CommandBuffer::BeginSample(std::string_view name)
{
    // The name is looked up once, while recording; the pointer stays valid because samplers never
    // move.
    _steps.push_back({&Profiler::Sampler(name), true});
}

void CommandBuffer::EndSample(std::string_view name)
{
    _steps.push_back({&Profiler::Sampler(name), false});
}

void CommandBuffer::Execute() const
{
    for (const Step& step : _steps) {
        if (step.begin)
            step.sampler->Begin();
        else
            step.sampler->End();
    }
}

std::vector<CameraEvents::Entry>& CameraEvents::Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

void CameraEvents::Add(Camera& camera, CameraEvent event, std::shared_ptr<CommandBuffer> buffer)
{
    // A null buffer is ignored, so Run can call through the pointer unchecked.
    if (buffer)
        Entries().push_back({RefOf(camera), &camera, event, std::move(buffer)});
}

void CameraEvents::Remove(Camera& camera, CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer)
{
    // Removes every match, including a buffer that was added twice.
    std::erase_if(Entries(),
                  [&](const Entry& e) { return e.raw == &camera && e.event == event && e.buffer == buffer; });
}

void CameraEvents::Run(Camera& camera, CameraEvent event)
{
    std::vector<Entry>& entries = Entries();
    // Must come before the address comparison: a new camera could reuse a destroyed one's address
    // and inherit its buffers.
    std::erase_if(entries, [](const Entry& e) { return !e.camera; });
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].raw == &camera && entries[i].event == event)
            entries[i].buffer->Execute();
}

Signal<Camera&>& CameraEvents::PreCull()
{
    static Signal<Camera&> signal;
    return signal;
}

Signal<Camera&>& CameraEvents::PreRender()
{
    static Signal<Camera&> signal;
    return signal;
}

Signal<Camera&>& CameraEvents::PostRender()
{
    static Signal<Camera&> signal;
    return signal;
}

} // namespace zb
