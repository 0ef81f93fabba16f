#pragma once
/// A synchronised dictionary: values of any kind under text keys. Add hands the value the
/// dictionary's observer; the indexer (Set) does not, so that value's own later changes notify
/// nobody until the observer is set again (a namespace does so after loading).
#include "datastore/sync/SyncInternalDict.h"

namespace zb {

class SyncDictData final : public SyncBaseData, public IStorableCustomSerialized {
public:
    static constexpr const char* kTypeName = "SyncDictData";
    using Base = SyncBaseData;
    using Interfaces = TypeList<IStorableCustomSerialized>;
    template <class V>
    static void Describe(V& v)
    {
        v("dict", &SyncDictData::dict);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<SyncDictData>(); }

    SyncDictData();
    SyncDictData(const SyncDictData&) = delete;
    SyncDictData& operator=(const SyncDictData&) = delete;

    /// The entry's value, or null.
    std::shared_ptr<SyncBaseData> Get(const std::string& key) const { return dict->Get(key); }
    template <class T>
    std::shared_ptr<T> GetAs(const std::string& key) const
    {
        return std::dynamic_pointer_cast<T>(Get(key));
    }
    void Set(const std::string& key, std::shared_ptr<SyncBaseData> value);
    void Add(const std::string& key, std::shared_ptr<SyncBaseData> value);
    bool Contains(const std::string& key) const { return dict->Contains(key); }
    bool TryGetValue(const std::string& key, std::shared_ptr<SyncBaseData>& value) const;
    size_t Count() const { return dict->Count(); }
    std::vector<std::string> Keys() const { return dict->Keys(); }

    void SetVObserver(ISyncDataValueObserver* observer) override;
    bool IsDirty() const override { return dict->IsDirty(); }
    using SyncBaseData::SyncServerData;
    bool SyncServerData(const Value& serverData, bool isServerDataOld) override;
    SyncPostDataPair ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData) override;
    std::shared_ptr<IStorable> Clone() const override;
    void OnSerialize(SerializationHelper& helper) const override;

    std::shared_ptr<SyncInternalDict> dict;

private:
    void Subscribe();
};

} // namespace zb
