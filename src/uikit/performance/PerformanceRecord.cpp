/*
 * Takes the overlay's figures from profiler recorders, camera callbacks, the update manager and
 * memory counters. Some records sample in Update and only hand out the stored figure in GetValue;
 * others read their source when asked. Camera and memory records fall back to simpler figures
 * where the profiler is not supported. Records that attach themselves to cameras or to the update
 * manager must be detached with Destroy before they are released.
 */
#include "uikit/performance/PerformanceRecord.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/profiling/MemoryCounters.h"
#include "engine/profiling/Profiler.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/update/UpdateMgr.h"
#include "framework/util/L.h"

namespace zb {
namespace {

float RealNow()
{
    return float(Time::realtimeSinceStartup());
}

// Tells the two failures apart: no usable sampler under the key, or a sampler that gives no
// recorder.
void LogMissing(const ProfilerSampler* sampler, const std::string& key)
{
    if (!sampler || !sampler->IsValid())
        L::e("Performance", "failed to get the sampler: " + key);
    else
        L::e("Performance", "failed to get the recorder" + key);
}

} // namespace

CameraEventRecord::CameraEventRecord(PerformanceHUD& hud, std::string name, CameraEvent startEvent,
                                     CameraEvent endEvent)
    : PerformanceRecord(hud, std::move(name)), _startEvent(startEvent), _endEvent(endEvent)
{
    // The camera comes first, because AddCommandBuffer does nothing without one. A recorder that
    // is not found here is looked up again by Update.
    _camera = Camera::Main();
    AddCommandBuffer();
    InitializeRecorder();
}

// Attaches the begin and end buffers to the current camera, creating them if RemoveCommandBuffer
// has dropped them. Without profiler support the buffers stay empty and the timing components do
// the measuring.
void CameraEventRecord::AddCommandBuffer()
{
    Camera* camera = _camera.Get();
    if (!camera)
        return;
    if (!_cmdBegin) {
        _cmdBegin = std::make_shared<CommandBuffer>();
        if (Profiler::Supported())
            _cmdBegin->BeginSample(RecorderName());
    }
    CameraEvents::Add(*camera, _startEvent, _cmdBegin);
    if (!_cmdEnd) {
        _cmdEnd = std::make_shared<CommandBuffer>();
        if (Profiler::Supported())
            _cmdEnd->EndSample(RecorderName());
    }
    CameraEvents::Add(*camera, _endEvent, _cmdEnd);
    if (_camEventComponents.empty() && !Profiler::Supported())
        for (const Ref<Camera>& cam : Scene::Active().FindAll<Camera>()) {
            // An existing component is reused, so several records can read the same camera's
            // timing.
            Ref<CameraEventRecordComponent> timing = cam->GetComponent<CameraEventRecordComponent>();
            if (!timing)
                timing = cam->Owner().AddComponent<CameraEventRecordComponent>();
            _camEventComponents.push_back(timing);
        }
}

void CameraEventRecord::RemoveCommandBuffer()
{
    // The buffers are detached while the pointers still name them; with the camera gone there is
    // nothing to detach from, and they are just released.
    if (Camera* camera = _camera.Get()) {
        CameraEvents::Remove(*camera, _startEvent, _cmdBegin);
        CameraEvents::Remove(*camera, _endEvent, _cmdEnd);
    }
    _cmdBegin.reset();
    _cmdEnd.reset();
    if (!Profiler::Supported()) {
        for (const Ref<CameraEventRecordComponent>& timing : _camEventComponents)
            if (timing)
                zb::Destroy(timing);
        _camEventComponents.clear();
    }
}

void CameraEventRecord::InitializeRecorder()
{
    // Leaves _recorder null without logging, which sends Update to the timing components.
    if (!Profiler::Supported())
        return;
    ProfilerSampler* sampler = Profiler::Find(RecorderName());
    if (sampler && sampler->IsValid() && sampler->GetRecorder()) {
        _recorder = sampler->GetRecorder();
        _isProfiling = true;
        return;
    }
    _isProfiling = false;
    LogMissing(sampler, RecorderName());
}

void CameraEventRecord::Update()
{
    if (!_recorder)
        InitializeRecorder();
    if (_recorder)
        _value = float(double(_recorder->ElapsedNanoseconds()) * NANO_TO_MILLI_SECOND);
    else {
        // Sums over all timed cameras. Culling counts only for a span that starts before the
        // opaque pass, drawing only for one that runs to the end. With 2 ms culling and 6 ms
        // drawing on one camera, the overlay's "GPU" record gives 8, "Opaque" 2 and "Alpha" 0.
        _value = 0;
        for (const Ref<CameraEventRecordComponent>& timing : _camEventComponents)
            if (const CameraEventRecordComponent* t = timing.Get()) {
                if (_startEvent == CameraEvent::BeforeForwardOpaque)
                    _value += t->_cullTime * SECOND_TO_MILLISECOND;
                if (_endEvent == CameraEvent::AfterEverything)
                    _value += t->_renderTime * SECOND_TO_MILLISECOND;
            }
    }
    // Moves to a new main camera, and attaches afresh when the recorder measured nothing. A zero
    // without a recorder is left alone: it is an ordinary figure in the fallback, and acting on it
    // would tear down the timing components every frame.
    if (!(Camera::Main() == _camera) || (_value == 0 && _recorder)) {
        RemoveCommandBuffer();
        _camera = Camera::Main();
        AddCommandBuffer();
    }
}

EngineProfileRecord::EngineProfileRecord(PerformanceHUD& hud, std::string name, std::string profilerKey)
    : PerformanceRecord(hud, std::move(name)), _profilerKey(std::move(profilerKey))
{
    InitializeRecorder();
}

void EngineProfileRecord::InitializeRecorder()
{
    ProfilerSampler* sampler = Profiler::Find(_profilerKey);
    if (sampler && sampler->IsValid() && sampler->GetRecorder()) {
        _recorder = sampler->GetRecorder();
        return;
    }
    LogMissing(sampler, _profilerKey);
}

void EngineProfileRecord::Update()
{
    // Tries again each frame until the recorder is found, then keeps it.
    if (!_recorder)
        InitializeRecorder();
}

float EngineProfileRecord::GetValue()
{
    // Read from the recorder at the time of the call, so 2,500,000 ns gives 2.5 ms; 0 until a
    // recorder is found.
    return _recorder ? float(double(_recorder->ElapsedNanoseconds()) * NANO_TO_MILLI_SECOND) : 0;
}

void FPSRecord::Update()
{
    ++_frameCount;
    const float now = RealNow();
    const float d = now - _baseTime;
    // Averages over a window instead of a single frame. With 20 ms frames the seventh makes d
    // 0.14, past 0.125, and gives 7 / 0.14 = 50. The strict comparison also keeps d above zero for
    // the division.
    if (d > _updateRateInSeconds) {
        _fps = float(_frameCount) / d;
        _frameCount = 0;
        _baseTime = now;
    }
}

GameLogicTimeRecord::GameLogicTimeRecord(PerformanceHUD& hud, std::string name)
    : PerformanceRecord(hud, std::move(name))
{
    // The update manager now calls into this object, so Destroy must run before the record is
    // released.
    UpdateMgr::RegisterStaticPhysicsUpdate(UpdateFunction(this, &GameLogicTimeRecord::OnFrameStart), -2000);
    UpdateMgr::RegisterStaticLateUpdate(UpdateFunction(this, &GameLogicTimeRecord::OnFrameEnd), 2000);
}

float GameLogicTimeRecord::OnFrameStart()
{
    // Physics may step several times in a frame; only the first step starts the clock, and the
    // others just raise _check.
    if (_check == 0)
        _sw = std::chrono::steady_clock::now();
    ++_check;
    return 0;
}

float GameLogicTimeRecord::OnFrameEnd()
{
    // No physics step has run since the last late update, so there is no start to measure from and
    // the previous time stands.
    if (_check <= 0)
        return 0;
    _time = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - _sw).count();
    _check = 0;
    return 0;
}

void GameLogicTimeRecord::Destroy()
{
    // Built from the same object and methods as in the constructor, so that they name the same
    // registrations.
    UpdateMgr::UnregisterStatic(UpdateFunction(this, &GameLogicTimeRecord::OnFrameStart));
    UpdateMgr::UnregisterStatic(UpdateFunction(this, &GameLogicTimeRecord::OnFrameEnd));
}

float MemoryRecord::GetValue()
{
    int64_t bytes = 0;
    if (Profiler::Supported()) {
        switch (_type) {
        case Type::MANAGED_HEAP_SIZE:
            bytes = MemoryCounters::HeapSize();
            break;
        case Type::MANAGED_USED:
            bytes = MemoryCounters::HeapUsed();
            break;
        case Type::POOL_USED:
            bytes = MemoryCounters::TotalAllocated();
            break;
        case Type::TOTAL_RESERVED:
            bytes = MemoryCounters::TotalReserved();
            break;
        case Type::POOL_FEEE:
            bytes = MemoryCounters::TotalUnusedReserved();
            break;
        }
    } else if (_type == Type::MANAGED_HEAP_SIZE || _type == Type::MANAGED_USED) {
        // Only the used heap is read here. The heap size is the highest use this record has seen:
        // readings of 30, 50 and 40 MiB give 30, 50 and 50. The other types stay at 0.
        const int64_t total = MemoryCounters::HeapUsed();
        _maxSize = std::max(_maxSize, total);
        bytes = _type == Type::MANAGED_HEAP_SIZE ? _maxSize : total;
    }
    // The factor is 1 / 1,048,576, so 52,428,800 bytes give 50.
    return float(bytes) * float(BYTE_TO_MEGABYTE);
}

float DeltaTimeRecord::GetValue()
{
    return Time::deltaTime() * SECOND_TO_MILLISECOND;
}

void CameraEventRecordComponent::Awake()
{
    Camera* own = GetComponent<Camera>().Get();
    Ref<CameraEventRecordComponent> self = RefOf(*this);
    // The signals pass the camera concerned, which may be another one. The pointer is only
    // compared, never followed, and the handlers reach the component through a reference that they
    // check first.
    auto mine = [own](Camera& camera) { return &camera == own; };
    _tokens[0] = CameraEvents::PreCull().Connect([self, mine](Camera& c) {
        if (CameraEventRecordComponent* t = self.Get(); t && mine(c))
            t->_temp = RealNow();
    });
    _tokens[1] = CameraEvents::PreRender().Connect([self, mine](Camera& c) {
        if (CameraEventRecordComponent* t = self.Get(); t && mine(c)) {
            const float now = RealNow();
            t->_cullTime = now - t->_temp;
            // Moving the mark makes the next interval drawing alone: events at 1.000, 1.002 and
            // 1.008 s give 0.002 culling and 0.006 drawing.
            t->_temp = now;
        }
    });
    _tokens[2] = CameraEvents::PostRender().Connect([self, mine](Camera& c) {
        if (CameraEventRecordComponent* t = self.Get(); t && mine(c))
            t->_renderTime = RealNow() - t->_temp;
    });
}

void CameraEventRecordComponent::OnDestroy()
{
    // Each token goes back to the signal that issued it, in the order used by Awake.
    CameraEvents::PreCull().Disconnect(_tokens[0]);
    CameraEvents::PreRender().Disconnect(_tokens[1]);
    CameraEvents::PostRender().Disconnect(_tokens[2]);
}

} // namespace zb
