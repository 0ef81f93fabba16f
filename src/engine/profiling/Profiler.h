#pragma once
/// Profiler: named samples of where a frame's time goes. A sampler adds up the real time between
/// each Begin and End within a frame; when the next frame begins, that sum becomes its recorder's
/// figure for the last frame. The engine opens its own samples around the physics steps
/// ("Physics.Simulate"), each camera's drawing ("Camera.Render") and showing the frame
/// ("Gfx.PresentFrame"); command buffers open others at camera events (CameraEvents.h). Samplers
/// live as long as the process, so pointers to them stay valid. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

class ProfilerSampler;

/// The last frame's figures of one sampler.
class ProfilerRecorder {
public:
    explicit ProfilerRecorder(const ProfilerSampler& sampler) : _sampler(sampler) {}
    /// Real time inside the sampler during the last whole frame.
    int64_t ElapsedNanoseconds() const;
    /// How often the sampler was entered in the last whole frame.
    int SampleCount() const;

private:
    const ProfilerSampler& _sampler;
};

class ProfilerSampler {
public:
    explicit ProfilerSampler(std::string name) : _name(std::move(name)), _recorder(*this) {}
    ProfilerSampler(const ProfilerSampler&) = delete;
    ProfilerSampler& operator=(const ProfilerSampler&) = delete;

    const std::string& Name() const { return _name; }
    bool IsValid() const { return !_name.empty(); }
    ProfilerRecorder* GetRecorder() { return &_recorder; }

    /// Nested or unbalanced calls are tolerated: an End without Begin does nothing.
    void Begin();
    void End();

private:
    friend class Profiler;
    friend class ProfilerRecorder;
    void EndFrame();

    std::string _name;
    ProfilerRecorder _recorder;
    int64_t _openedAt = 0;
    int _depth = 0;
    int64_t _current = 0, _last = 0;
    int _currentCount = 0, _lastCount = 0;
};

class Profiler {
public:
    static constexpr const char* Physics = "Physics.Simulate";
    static constexpr const char* CameraRender = "Camera.Render";
    static constexpr const char* PresentFrame = "Gfx.PresentFrame";

    /// The engine supports profiler samples, command buffers and memory counters.
    static bool Supported() { return true; }
    /// The sampler of that name, or null when nothing has made one.
    static ProfilerSampler* Find(std::string_view name);
    /// The sampler of that name, made on first use.
    static ProfilerSampler& Sampler(std::string_view name);
    /// Called by the engine as each frame begins: the figures so far become the last frame's.
    static void BeginFrame();
    /// Monotonic real time in nanoseconds.
    static int64_t Now();
};

/// Opens a sample for the lifetime of the scope.
class ProfileScope {
public:
    explicit ProfileScope(ProfilerSampler& sampler) : _sampler(sampler) { _sampler.Begin(); }
    ~ProfileScope() { _sampler.End(); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    ProfilerSampler& _sampler;
};

} // namespace zb
