#pragma once
/// A synchronised dictionary: values of any kind under text keys. Add hands the value the
/// dictionary's observer; the indexer (Set) does not, so that value's own later changes notify
/// nobody until the observer is set again (a namespace does so after loading).
#include "datastore/sync/SyncDictBackedData.h"

namespace zb {

class SyncDictData final : public SyncDictBackedData<SyncDictData> {
public:
    static constexpr const char* kTypeName = "SyncDictData";
    using Base = SyncBaseData;
    using Interfaces = TypeList<IStorableCustomSerialized>;
    template <class V>
    static void Describe(V& v)
    {
        v("dict", DictField());
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<SyncDictData>(); }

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
    std::vector<std::string> Keys() const { return dict->Keys(); }
};

} // namespace zb
