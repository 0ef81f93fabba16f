/*
 * Measures time per named sampler and publishes it one frame late. Begin and End add to a running
 * sum, and BeginFrame moves every sum into the figures that the recorders read. Samplers are found
 * by name, so callers using the same name share one.
 */
#include "engine/profiling/Profiler.h"

#include <chrono>
#include <deque>

namespace zb {
namespace {

/// A deque keeps every sampler in place as more are made.
std::deque<ProfilerSampler>& Samplers()
{
    static std::deque<ProfilerSampler> samplers = [] {
        std::deque<ProfilerSampler> builtIn;
        builtIn.emplace_back(Profiler::Physics);
        builtIn.emplace_back(Profiler::CameraRender);
        builtIn.emplace_back(Profiler::PresentFrame);
        // Each recorder refers to its own sampler, so elements must keep their addresses; moving a
        // deque out leaves them in place.
        return builtIn;
    }();
    return samplers;
}

} // namespace

int64_t ProfilerRecorder::ElapsedNanoseconds() const
{
    return _sampler._last;
}

int ProfilerRecorder::SampleCount() const
{
    return _sampler._lastCount;
}

void ProfilerSampler::Begin()
{
    if (_depth++ == 0)
        _openedAt = Profiler::Now();
}

void ProfilerSampler::End()
{
    if (_depth == 0)
        return;
    // Only the outermost End adds time: Begin at 100, Begin at 120, End at 150 and End at 180 add
    // 80 and count one sample.
    if (--_depth == 0) {
        _current += Profiler::Now() - _openedAt;
        ++_currentCount;
    }
}

void ProfilerSampler::EndFrame()
{
    if (_depth > 0) { // a sample open across the frame's edge counts in the frame where it closes
        const int64_t now = Profiler::Now();
        // The open sample's time is split at the edge: opened at 900, edge at 1000, closed at 1030
        // gives 100 to the old frame and 30 to the new.
        _current += now - _openedAt;
        _openedAt = now;
    }
    _last = _current;
    _lastCount = _currentCount;
    _current = 0;
    _currentCount = 0;
}

ProfilerSampler* Profiler::Find(std::string_view name)
{
    for (ProfilerSampler& s : Samplers())
        if (s.Name() == name)
            return &s;
    return nullptr;
}

ProfilerSampler& Profiler::Sampler(std::string_view name)
{
    if (ProfilerSampler* s = Find(name))
        return *s;
    return Samplers().emplace_back(std::string(name));
}

void Profiler::BeginFrame()
{
    for (ProfilerSampler& s : Samplers())
        s.EndFrame();
}

int64_t Profiler::Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace zb
