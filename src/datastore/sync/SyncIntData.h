#pragma once
/// A bounded counter kept as the server's last total, an amount not yet posted and an amount in
/// flight; Data() is their sum. A post moves the unposted amount into flight; a merge with fresh
/// server data drops the amount in flight, one with old data posts it again.
#include <cstdint>

#include "datastore/sync/SyncBaseData.h"

namespace zb {

class SyncIntData final : public SyncPrimitiveBaseData, public IStorableCustomSerialized {
public:
    static constexpr const char* kTypeName = "SyncIntData";
    static constexpr int32_t kDefaultMax = 2147483647;
    using Base = SyncPrimitiveBaseData;
    using Interfaces = TypeList<IStorableCustomSerialized>;
    template <class V>
    static void Describe(V& v)
    {
        v("lastServerValue", &SyncIntData::lastServerValue);
        v("clientPending", &SyncIntData::clientPending);
        v("serverPending", &SyncIntData::serverPending);
        v("min", &SyncIntData::min);
        v("max", &SyncIntData::max);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<SyncIntData>(); }

    /// The total; summed in 64 bits and clamped into the 32-bit range.
    int32_t Data() const;
    /// Adds `delta` when the new total stays in [min, max]; otherwise clamps the total there,
    /// warns and returns false. Notifies in both cases.
    bool ApplyDelta(int32_t delta);

    bool IsDirty() const override { return clientPending != 0; }
    bool NeedSyncBeforePost() const override { return serverPending != 0; }
    std::shared_ptr<IStorable> Clone() const override { return std::make_shared<SyncIntData>(*this); }
    bool SyncServerData(const Value& serverData, bool isServerDataOld) override;
    using SyncBaseData::SyncServerData;
    void OnServerDataConvertFailed(const Value& serverData) override;
    SyncPostDataPair ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData) override;
    void OnSerialize(SerializationHelper& helper) const override;

    int32_t lastServerValue = 0;
    int32_t clientPending = 0;
    int32_t serverPending = 0;
    int32_t min = 0;
    int32_t max = kDefaultMax;
};

} // namespace zb
