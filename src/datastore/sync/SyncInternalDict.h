#pragma once
/// The store of a synchronised dictionary or list: text keys to entries in insertion order, each
/// entry a value with a state that says whether a server has confirmed it. Entries are never
/// removed; replacing a value keeps its place.
#include <functional>
#include <vector>

#include "datastore/sync/SyncBaseData.h"

namespace zb {

enum class ENTRY_STATE : int32_t { MOD = 1, DEL = 2, NEW = 3, OK = 4 };

class SyncInternalDict final : public IStorable, public IStorableCustomSerialized {
public:
    class DictPair final : public IStorable, public IStorableCustomSerialized {
    public:
        static constexpr const char* kTypeName = "SyncInternalDict+DictPair";
        using Interfaces = TypeList<IStorable, IStorableCustomSerialized>;
        template <class V>
        static void Describe(V& v)
        {
            v("state", &DictPair::state);
            v("data", &DictPair::data);
        }
        const TypeInfo& GetTypeInfo() const override { return *RegisteredType<DictPair>(); }

        DictPair() = default;
        explicit DictPair(std::shared_ptr<SyncBaseData> value) : state(ENTRY_STATE::NEW), data(std::move(value)) {}
        std::shared_ptr<IStorable> Clone() const override;
        void OnSerialize(SerializationHelper& helper) const override;

        ENTRY_STATE state = ENTRY_STATE(0);
        std::shared_ptr<SyncBaseData> data;
    };

    static constexpr const char* kTypeName = "SyncInternalDict";
    using Interfaces = TypeList<IStorable, IStorableCustomSerialized>;
    template <class V>
    static void Describe(V& v)
    {
        v("dict", &SyncInternalDict::dict);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<SyncInternalDict>(); }

    std::shared_ptr<SyncBaseData> Get(const std::string& key) const;
    /// An existing key takes the value and state MOD; an absent one is added as NEW.
    void Set(const std::string& key, std::shared_ptr<SyncBaseData> value);
    /// Adds as NEW; a present key throws std::invalid_argument and changes nothing.
    void Add(const std::string& key, std::shared_ptr<SyncBaseData> value);
    bool Contains(const std::string& key) const { return dict.Contains(key); }
    size_t Count() const { return dict.size(); }
    std::vector<std::string> Keys() const { return dict.Keys(); }
    void UpdateDataObservers(ISyncDataValueObserver* observer);
    bool IsDirty() const;
    Value ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData);
    bool SyncServerData(const Value& serverData, bool isServerDataOld);

    std::shared_ptr<IStorable> Clone() const override;
    void OnSerialize(SerializationHelper& helper) const override;

    /// Raised with server data that could not be read; the owner logs it.
    std::function<void(const Value&)> onServerDataConvertFailed;
    OrderedMap<std::string, std::shared_ptr<DictPair>> dict;
};

/// Registers the enumeration of entry states (stored by name).
const TypeInfo& RegisterEntryState();

} // namespace zb
