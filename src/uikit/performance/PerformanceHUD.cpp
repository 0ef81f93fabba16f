/*
 * Turns named measurements into label texts and graph points. Start creates the records, which
 * enter a list that Update walks every frame and a lookup from which Redraw pulls figures through
 * Value. Start and Redraw are tied only by the name strings, so a name changed on one side reads
 * as 0 on the other. OnDestroy ends what the records have set up outside themselves.
 */
#include "uikit/performance/PerformanceHUD.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/profiling/Profiler.h"
#include "uikit/elements/NumberText.h"
#include "uikit/elements/ZenthoGraph.h"
#include "uikit/elements/ZenthoText.h"
#include "uikit/performance/PerformanceRecord.h"

namespace zb {

void PerformanceHUD::AddRecord(const std::shared_ptr<PerformanceRecord>& record)
{
    // The lookup is filled first, so a duplicate name throws before the list is touched and both
    // keep the same records.
    if (!_lookup.emplace(record->_name, record).second)
        throw std::invalid_argument("a performance record named \"" + record->_name + "\" already exists");
    _list.push_back(record);
}

// Takes the record out of both containers but does not call its Destroy; that stays with the
// caller.
void PerformanceHUD::RemoveRecord(const std::shared_ptr<PerformanceRecord>& record)
{
    std::erase(_list, record);
    _lookup.erase(record->_name);
}

const std::string& PerformanceHUD::FormatString(float val, int fraction)
{
    // Each call reuses the buffer _sb, so a returned text is good only until the next call; Redraw
    // hands each one on at once.
    return FormatNumber(_sb, val, fraction);
}

float PerformanceHUD::Value(const std::string& name) const
{
    auto it = _lookup.find(name);
    return it == _lookup.end() ? 0 : it->second->GetValue();
}

void PerformanceHUD::Start()
{
    _sb.reserve(16);
    using R = PerformanceRecord;
    // This span encloses the opaque and alpha spans below, which lets Redraw subtract them from
    // it.
    _gpuTotalRecord =
        R::Create<CameraEventRecord>(*this, "GPU", CameraEvent::BeforeForwardOpaque, CameraEvent::AfterEverything);
    _gpuOpaque = R::Create<CameraEventRecord>(*this, "Opaque", CameraEvent::BeforeForwardOpaque,
                                              CameraEvent::AfterForwardOpaque);
    _gpuAlpha =
        R::Create<CameraEventRecord>(*this, "Alpha", CameraEvent::BeforeForwardAlpha, CameraEvent::AfterForwardAlpha);
    _fpsRecord = R::Create<FPSRecord>(*this, "FPS");
    _gpuWaitTimeRecord = R::Create<EngineProfileRecord>(*this, "Wait", std::string(Profiler::PresentFrame));
    _gameLogicRecord = R::Create<GameLogicTimeRecord>(*this, "GameLogic");
    _physicsRecord = R::Create<EngineProfileRecord>(*this, "Physics", std::string(Profiler::Physics));
    _camereRenderRecord = R::Create<EngineProfileRecord>(*this, "CameraRender", std::string(Profiler::CameraRender));
    _heapSizeRecord = R::Create<MemoryRecord>(*this, "HeapSize", MemoryRecord::Type::MANAGED_HEAP_SIZE);
    _heapUsedSizeRecord = R::Create<MemoryRecord>(*this, "HeapUsed", MemoryRecord::Type::MANAGED_USED);
    _poolUsedSizeRecord = R::Create<MemoryRecord>(*this, "PoolUsed", MemoryRecord::Type::POOL_USED);
    _poolReservedSizeRecord = R::Create<MemoryRecord>(*this, "PoolReserved", MemoryRecord::Type::TOTAL_RESERVED);
}

void PerformanceHUD::Update()
{
    for (const auto& record : _list)
        record->Update();
    const float now = float(Time::realtimeSinceStartup());
    // With 20 ms frames _dt reaches 0.02 and waits, then 0.04 and redraws; the excess over the
    // interval is dropped, not carried over.
    _dt += now - _previous;
    _previous = now;
    if (_dt < _timeInterval)
        return;
    _dt = 0;
    Redraw();
}

void PerformanceHUD::Redraw()
{
    const float GL = Value("GameLogic"), PH = Value("Physics"), CR = Value("CameraRender"), GT = Value("GPU"),
                GW = Value("Wait"), GO = Value("Opaque"), GA = Value("Alpha"), FPS = Value("FPS"),
                HS = Value("HeapSize"), HU = Value("HeapUsed");
    if (ZenthoText* t = _heapSize.Get())
        t->TextFast(FormatString(HS, 1));
    if (ZenthoText* t = _heapUsed.Get())
        t->TextFast(FormatString(HU, 1));
    const float PR = Value("PoolReserved"), PU = Value("PoolUsed");
    if (ZenthoText* t = _poolSize.Get())
        t->TextFast(FormatString(PR, 0));
    if (ZenthoText* t = _poolUsed.Get())
        t->TextFast(FormatString(PU, 0));
    if (ZenthoGraph* g = _fpsGraph.Get())
        g->AppendData(FPS, 0, 0, 0);
    if (ZenthoGraph* g = _cpuGraph.Get())
        g->AppendData(GL - PH, PH, CR, 0);
    // The third band is what the two passes leave of the total: 10 ms with 4 opaque and 2 alpha
    // gives 4, 2 and 4.
    if (ZenthoGraph* g = _gpuGraph.Get())
        g->AppendData(GO, GA, GT - GO - GA, GW);
    if (ZenthoGraph* g = _heapGraph.Get())
        g->AppendData(HU, HS - HU, 0, 0);
    if (ZenthoGraph* g = _poolGraph.Get())
        g->AppendData(PU, PR - PU, 0, 0);
}

void PerformanceHUD::OnDestroy()
{
    // Records may have callbacks or command buffers registered elsewhere, which must go before the
    // records do.
    for (const auto& record : _list)
        record->Destroy();
}

} // namespace zb
