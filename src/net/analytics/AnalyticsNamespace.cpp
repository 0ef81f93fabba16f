/*
 * Holds one shared AnalyticsNamespace for the process, loads it from GamePrefs on first use and
 * draws event numbers from it. The namespace list gets it through Inst() only when it asks, so
 * Register itself loads nothing. Reports from the sync layer's hook go on to AnalyticsMgr as
 * generic events.
 */
#include "net/analytics/AnalyticsNamespace.h"

#include "datastore/GamePrefs.h"
#include "datastore/LocalTime.h"
#include "datastore/sync/TrovixSyncNamespaces.h"
#include "framework/reflection/Registration.h"
#include "net/analytics/AnalyticsMgr.h"

namespace zb {
namespace {

std::shared_ptr<AnalyticsNamespace>& Instance()
{
    static std::shared_ptr<AnalyticsNamespace> inst;
    return inst;
}

} // namespace

void AnalyticsNamespace::Register()
{
    TypeRegistration::Record<AnalyticsNamespace>();
    TrovixSyncNamespaces::Register([] { return std::shared_ptr<SyncDataNamespace>(Inst()); });
    SyncDataNamespace::SetAnalyticsHook(
        [](int verbose, const std::string& category, const std::string& eventName, const std::string& data) {
            AnalyticsMgr::LogGenericEvent(verbose, category, eventName, data);
        });
}

std::shared_ptr<AnalyticsNamespace> AnalyticsNamespace::Inst()
{
    auto& inst = Instance();
    if (!inst) {
        GamePrefs::Load(inst);
        if (inst)
            inst->PostDeserilization();
    }
    return inst;
}

void AnalyticsNamespace::StaticCleanup()
{
    Instance().reset();
}

int32_t AnalyticsNamespace::GetNextEventNum()
{
    int32_t n = accountEventNum->Data();
    accountEventNum->ApplyDelta(1);
    DateTime now = LocalTime::Now();
    // _lastSent starts at MinValue, so the first number of a run queues a flush; numbers drawn 1
    // and 2.9 minutes later do not, one at 3.0 does.
    double minutes = double(now.Ticks() - _lastSent.Ticks()) / (60.0 * DateTime::kTicksPerSecond);
    if (minutes >= UPDATE_INTERVAL_IN_MINS) {
        _lastSent = now;
        QueueFlush();
    }
    return n;
}

} // namespace zb
