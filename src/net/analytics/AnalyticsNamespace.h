#pragma once
/// A per-account running number of analytics events, kept in a synchronised namespace. Each number
/// handed out saves the namespace; a server flush is queued at most every three minutes.
#include "datastore/sync/SyncDataNamespace.h"
#include "datastore/sync/SyncIntData.h"
#include "framework/reflection/DateTime.h"

namespace zb {

class AnalyticsNamespace final : public SyncDataPlayerNamespace {
public:
    static constexpr const char* kTypeName = "AnalyticsNamespace";
    static constexpr int UPDATE_INTERVAL_IN_MINS = 3;
    using Base = SyncDataPlayerNamespace;
    template <class V>
    static void Describe(V& v)
    {
        v("accountEventNum", &AnalyticsNamespace::accountEventNum);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<AnalyticsNamespace>(); }

    /// Registers the type, adds the namespace to the namespace list, and has the analytics manager
    /// report a new version key of the namespaces; once at start-up.
    static void Register();
    static std::shared_ptr<AnalyticsNamespace> Inst();
    static void StaticCleanup();
    /// The number before the increment.
    int32_t GetNextEventNum();

    std::shared_ptr<SyncIntData> accountEventNum = std::make_shared<SyncIntData>();

private:
    DateTime _lastSent = DateTime::MinValue(); ///< not stored: starts again in each run
};

} // namespace zb
