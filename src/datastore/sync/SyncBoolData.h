#pragma once
/// A sticky flag: its setter only turns it on; a merge makes it the OR of local and server.
#include "datastore/sync/SyncBaseData.h"

namespace zb {

class SyncBoolData final : public SyncPrimitiveBaseData, public IStorableCustomSerialized {
public:
    static constexpr const char* kTypeName = "SyncBoolData";
    using Base = SyncPrimitiveBaseData;
    using Interfaces = TypeList<IStorableCustomSerialized>;
    template <class V>
    static void Describe(V& v)
    {
        v("enabled", &SyncBoolData::enabled);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<SyncBoolData>(); }

    bool Enabled() const { return enabled; }
    /// Only a change from false to true acts (and notifies).
    void SetEnabled(bool value);
    /// Sets the flag either way, marks it dirty and notifies: the only way to turn it off.
    void _FORCE_CHANGE_VALUE(bool value);

    std::shared_ptr<IStorable> Clone() const override { return std::make_shared<SyncBoolData>(*this); }
    bool SyncServerData(const Value& serverData, bool isServerDataOld) override;
    using SyncBaseData::SyncServerData;
    SyncPostDataPair ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData) override;
    void OnSerialize(SerializationHelper& helper) const override;

    bool enabled = false;
};

} // namespace zb
