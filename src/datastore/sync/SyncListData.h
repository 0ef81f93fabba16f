#pragma once
/// A synchronised list: values kept in Add order under generated keys (a GUID, "_" and a number
/// that identifies the object), stored like a dictionary.
#include "datastore/sync/SyncDictBackedData.h"

namespace zb {

class SyncListData final : public SyncDictBackedData<SyncListData> {
public:
    static constexpr const char* kTypeName = "SyncListData";
    using Base = SyncBaseData;
    using Interfaces = TypeList<IStorableCustomSerialized>;
    template <class V>
    static void Describe(V& v)
    {
        v("dict", DictField());
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<SyncListData>(); }

    /// Walks the elements present when it was made; Data() is null past the last.
    class Iterator {
    public:
        explicit Iterator(std::shared_ptr<SyncInternalDict> dict) : _dict(std::move(dict)), _keys(_dict->Keys()) {}
        std::shared_ptr<SyncBaseData> Data() const;
        /// Replaces the element here (its entry becomes MOD); nobody is notified.
        void SetData(std::shared_ptr<SyncBaseData> value);
        Iterator& Next()
        {
            ++_index;
            return *this;
        }

    private:
        std::shared_ptr<SyncInternalDict> _dict;
        std::vector<std::string> _keys;
        size_t _index = 0;
    };

    void Add(std::shared_ptr<SyncBaseData> value);
    Iterator GetIterator() const { return Iterator(dict); }
};

} // namespace zb
