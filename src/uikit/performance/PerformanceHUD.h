#pragma once
/// PerformanceHUD: the performance overlay. When it starts it makes twelve measurements; each frame
/// they sample, and 30 times a second (of real time) the latest figures go into the four memory
/// labels and onto the five graphs: frames a second; game logic, physics and camera drawing; the
/// opaque and transparent passes, the rest of drawing and the wait for presentation; the heap used
/// and held; the memory allocated and reserved. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace zb {

class PerformanceRecord;
class ZenthoText;
class ZenthoGraph;

class PerformanceHUD : public Component {
public:
    Ref<ZenthoText> _heapSize, _heapUsed, _poolSize, _poolUsed;
    Ref<ZenthoGraph> _fpsGraph, _cpuGraph, _gpuGraph, _heapGraph, _poolGraph;
    static inline int HistorySize = 256;

    std::vector<std::shared_ptr<PerformanceRecord>> _list;
    std::map<std::string, std::shared_ptr<PerformanceRecord>> _lookup;
    std::shared_ptr<PerformanceRecord> _gpuTotalRecord, _gpuWaitTimeRecord, _gameLogicRecord, _physicsRecord,
        _camereRenderRecord, _heapSizeRecord, _heapUsedSizeRecord, _poolUsedSizeRecord, _poolReservedSizeRecord,
        _fpsRecord, _gpuOpaque, _gpuAlpha;
    float _timeInterval = 0.033333335f;
    float _dt = 0;
    float _previous = 0;

    /// Throws std::invalid_argument for a second record of the same name.
    void AddRecord(const std::shared_ptr<PerformanceRecord>& record);
    void RemoveRecord(const std::shared_ptr<PerformanceRecord>& record);
    const std::string& FormatString(float val, int fraction);
    /// The record of that name's latest figure, 0 without one.
    float Value(const std::string& name) const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Redraw();

    std::string _sb;
};

} // namespace zb
