#pragma once
/// The measurements of the performance overlay. Each samples every frame (Update) and gives its
/// latest figure (GetValue): times in milliseconds, frames per second, memory in MiB. Records are
/// made with Create, which adds them to their overlay; a second record of the same name on one
/// overlay is refused. Main thread only.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/profiling/CameraEvents.h"
#include "engine/scene/Component.h"

namespace zb {

class PerformanceHUD;
class ProfilerRecorder;

class PerformanceRecord {
public:
    static constexpr double NANO_TO_MILLI_SECOND = 1e-6;
    static constexpr float SECOND_TO_MILLISECOND = 1000;

    PerformanceRecord(PerformanceHUD& hud, std::string name) : _name(std::move(name)), _hud(&hud) {}
    virtual ~PerformanceRecord() = default;

    /// Makes a record and adds it to its overlay.
    template <class T, class... A>
    static std::shared_ptr<T> Create(PerformanceHUD& hud, std::string name, A&&... args);

    std::string RecorderName() const { return "PHUD_" + _name; }
    virtual float GetValue() = 0;
    virtual void Update() {}
    virtual void Destroy() = 0;

    std::string _name;
    PerformanceHUD* _hud;
};

/// Times its cameras between two camera events, through profiler samples that command buffers open
/// and close there, or, without profiler support, through timing components on the cameras.
class CameraEventRecordComponent;
class CameraEventRecord : public PerformanceRecord {
public:
    CameraEventRecord(PerformanceHUD& hud, std::string name, CameraEvent startEvent, CameraEvent endEvent);
    float GetValue() override { return _value; }
    void Update() override;
    void Destroy() override { RemoveCommandBuffer(); }

    std::shared_ptr<CommandBuffer> _cmdBegin, _cmdEnd;
    CameraEvent _startEvent, _endEvent;
    ProfilerRecorder* _recorder = nullptr;
    Ref<Camera> _camera;
    std::vector<Ref<CameraEventRecordComponent>> _camEventComponents;
    bool _isProfiling = false;
    float _value = 0;
    static constexpr bool _testNoProfiler = false;

private:
    void AddCommandBuffer();
    void RemoveCommandBuffer();
    void InitializeRecorder();
};

/// The last frame's time in one of the engine's own samplers.
class EngineProfileRecord : public PerformanceRecord {
public:
    EngineProfileRecord(PerformanceHUD& hud, std::string name) : PerformanceRecord(hud, std::move(name)) {}
    EngineProfileRecord(PerformanceHUD& hud, std::string name, std::string profilerKey);
    float GetValue() override;
    void Update() override;
    void Destroy() override {}
    void InitializeRecorder();

    ProfilerRecorder* _recorder = nullptr;
    std::string _profilerKey;
};

/// Frames a second of real time, refreshed at most eight times a second.
class FPSRecord : public PerformanceRecord {
public:
    FPSRecord(PerformanceHUD& hud, std::string name) : PerformanceRecord(hud, std::move(name)) {}
    float GetValue() override { return _fps; }
    void Update() override;
    void Destroy() override {}

    float _updateRateInSeconds = 0.125f;
    int _frameCount = 0;
    float _baseTime = 0;
    float _fps = 0;
    static constexpr float interval = 0.125f;
    int _lastFrameCount = 0;
};

/// Real time from the frame's first physics step to the late update at priority 2000.
class GameLogicTimeRecord : public PerformanceRecord {
public:
    GameLogicTimeRecord(PerformanceHUD& hud, std::string name);
    float GetValue() override { return _time; }
    void Destroy() override;

    float _time = 0;
    std::chrono::steady_clock::time_point _sw;
    int _check = 0;

private:
    float OnFrameStart();
    float OnFrameEnd();
};

class MemoryRecord : public PerformanceRecord {
public:
    enum class Type { MANAGED_HEAP_SIZE = 0, MANAGED_USED = 1, POOL_USED = 2, TOTAL_RESERVED = 3, POOL_FEEE = 4 };
    static constexpr double BYTE_TO_MEGABYTE = 9.5367431640625e-07;

    MemoryRecord(PerformanceHUD& hud, std::string name, Type type)
        : PerformanceRecord(hud, std::move(name)), _type(type)
    {}
    float GetValue() override;
    void Destroy() override {}

    Type _type;
    int64_t _maxSize = 0;
};

class DeltaTimeRecord : public PerformanceRecord {
public:
    DeltaTimeRecord(PerformanceHUD& hud, std::string name) : PerformanceRecord(hud, std::move(name)) {}
    float GetValue() override;
    void Destroy() override {}
};

/// Times its camera's culling and drawing where the engine has no profiler.
class CameraEventRecordComponent : public Component {
public:
    float _cullTime = 0;
    float _renderTime = 0;
    float _temp = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SignalToken _tokens[3] = {0, 0, 0};
};

} // namespace zb

#include "uikit/performance/PerformanceHUD.h"

namespace zb {

template <class T, class... A>
std::shared_ptr<T> PerformanceRecord::Create(PerformanceHUD& hud, std::string name, A&&... args)
{
    auto record = std::make_shared<T>(hud, std::move(name), std::forward<A>(args)...);
    hud.AddRecord(record);
    return record;
}

} // namespace zb
