#pragma once
/// The base of records whose fields are synchronised values (the fields listed in the record's
/// Describe that hold one). Written by the object store's general field rules; posts and merges
/// field by field under the fields' names.
#include "datastore/sync/SyncBaseData.h"

namespace zb {

class SyncClassBaseData : public SyncBaseData {
public:
    static constexpr const char* kTypeName = "SyncClassBaseData";
    using Base = SyncBaseData;
    template <class V>
    static void Describe(V&)
    {}

    void SetVObserver(ISyncDataValueObserver* observer) override;
    bool IsDirty() const override;
    using SyncBaseData::SyncServerData;
    bool SyncServerData(const Value& serverData, bool isServerDataOld) override;
    SyncPostDataPair ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData) override;
    /// A copy whose stored synchronised fields are cloned in turn; the observer is kept.
    std::shared_ptr<IStorable> Clone() const override;

private:
    /// (field name, value) of every stored field that holds a synchronised value, in order.
    std::vector<std::pair<std::string, std::shared_ptr<SyncBaseData>>> SyncFields() const;
};

} // namespace zb
