#pragma once
/// What a synchronised dictionary and a synchronised list share: their values live in one internal
/// dictionary, which observes, syncs, posts, clones and stores them. `Derived` is the value's own
/// type (for Clone); it names `SyncBaseData` as its reflected base and lists `DictField()` as its field "dict".
#include <memory>

#include "datastore/sync/SyncInternalDict.h"

namespace zb {

template <class Derived>
class SyncDictBackedData : public SyncBaseData, public IStorableCustomSerialized {
public:
    SyncDictBackedData() { Subscribe(); }
    SyncDictBackedData(const SyncDictBackedData&) = delete;
    SyncDictBackedData& operator=(const SyncDictBackedData&) = delete;

    size_t Count() const { return dict->Count(); }

    void SetVObserver(ISyncDataValueObserver* observer) override
    {
        SyncBaseData::SetVObserver(observer);
        dict->UpdateDataObservers(observer);
    }
    bool IsDirty() const override { return dict->IsDirty(); }
    using SyncBaseData::SyncServerData;
    bool SyncServerData(const Value& serverData, bool isServerDataOld) override
    {
        if (!dict)
            return false;
        Subscribe(); // the loader may have replaced the internal dictionary
        return dict->SyncServerData(serverData, isServerDataOld);
    }
    SyncPostDataPair ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData) override
    {
        if (onlyDirtyData && !IsDirty())
            return {};
        return SyncPostDataPair(dict->ToPostJsonFormat(isGoingToFlush, onlyDirtyData));
    }
    std::shared_ptr<IStorable> Clone() const override
    {
        auto copy = std::make_shared<Derived>();
        copy->dict = std::dynamic_pointer_cast<SyncInternalDict>(dict->Clone());
        copy->Subscribe();
        return copy;
    }
    void OnSerialize(SerializationHelper& helper) const override
    {
        helper.SerializeField("dict", dict, std::shared_ptr<SyncInternalDict>());
    }

    std::shared_ptr<SyncInternalDict> dict = std::make_shared<SyncInternalDict>();

protected:
    /// `dict` as a field of `Derived`, for its field list.
    static std::shared_ptr<SyncInternalDict> Derived::* DictField()
    {
        return static_cast<std::shared_ptr<SyncInternalDict> Derived::*>(&SyncDictBackedData::dict);
    }
    void Subscribe()
    {
        dict->onServerDataConvertFailed = [this](const Value& data) { OnServerDataConvertFailed(data); };
    }
};

} // namespace zb
