#pragma once
/// A synchronised namespace: one named set of player data whose fields hold synchronised values,
/// kept by the object store as one root object under its class's full name. It observes its
/// values: every local change saves it with an immediate flush, written at the store's next step.
/// Flush(handler) reports the write's real result after it, never inside the call.
///
/// This system has no namespace server: the post form and the merge exist for one, but nothing
/// sends or receives them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datastore/sync/SyncBaseData.h"
#include "engine/core/Signal.h"

namespace zb {

/// A server's reply for one namespace.
struct SyncServerNamespace {
    std::string uuid;
    ValueMap jsonData; ///< field name to the server's value data
    std::string versionKey;
    int32_t versionValue = 0;
    bool updated = false;
    std::optional<std::string> error; ///< absent when the reply is good
};

/// A server's reply envelope.
struct SyncServerResponse {
    OrderedMap<std::string, SyncServerNamespace> _embedded;
    std::string _token;
};

class SyncDataNamespace : public IStorable,
                          public IStorableRoot,
                          public ISyncDataValueObserver,
                          public std::enable_shared_from_this<SyncDataNamespace> {
public:
    using Handler = std::function<void(bool success, const std::string& error)>;

    static constexpr const char* kTypeName = "SyncDataNamespace";
    static constexpr const char* VERSION_KEY_ID = "vuqwallet-syncdata-id";
    using Interfaces = TypeList<IStorable, IStorableRoot, ISyncDataValueObserver>;
    template <class V>
    static void Describe(V& v)
    {
        v("autosaveWhenDataChanged", &SyncDataNamespace::autosaveWhenDataChanged, FieldMark::NotSerialized);
        v("version", &SyncDataNamespace::version);
    }

    std::string GetInfo() const override { return Namespace(); }
    /// A copy whose stored synchronised values are cloned; the store caches one on every save.
    std::shared_ptr<IStorable> Clone() const override;
    void SyncDataLocalValueChanged() override;

    /// The store key: the full name of the namespace's class.
    std::string Namespace() const { return GetTypeInfo().FullName(); }
    /// The id of the namespace's owner.
    virtual std::string Uuid() const = 0;
    /// Makes this namespace the observer of every synchronised value in its fields.
    virtual void PostDeserilization();
    /// version 0 and fresh values, observed and saved.
    virtual void ClearData();

    void SaveToLocal(Handler done = {});
    bool NeedSyncBeforePost() const;
    void QueueFlush();
    static void StaticCleanup();
    /// Saves now and calls `handler` with the write's result after the store's next step.
    void Flush(Handler handler);
    /// {"uuid", "versionValue", "versionKey", "jsonData"}, or nullopt without an owner or data.
    std::optional<ValueMap> GetPostData(bool onlyDirtyData_, bool isGoingToFlush_);
    void SyncServerData(const SyncServerNamespace* serverData, bool shouldSaveAndSync);
    void FailedPost() {}
    /// The installation's version key, made once and kept in permanent storage.
    static std::string GET_VERSION_KEY_VALUE();
    /// Told of a newly made version key: (level, category, event, attribute).
    static void
    SetAnalyticsHook(std::function<void(int, const std::string&, const std::string&, const std::string&)> hook);

    bool autosaveWhenDataChanged = true;
    int32_t version = 0;
    Signal<> onSyncServerDataComplete;

protected:
    SyncDataNamespace() = default;
    SyncDataNamespace(const SyncDataNamespace& other)
        : IStorable(other),
          IStorableRoot(other),
          ISyncDataValueObserver(other),
          enable_shared_from_this(),
          autosaveWhenDataChanged(other.autosaveWhenDataChanged),
          version(other.version),
          onSyncServerDataComplete(other.onSyncServerDataComplete)
    {}

private:
    /// (field, value) of each field holding a synchronised value, in store order.
    std::vector<std::pair<const FieldInfo*, std::shared_ptr<SyncBaseData>>> SyncFields() const;
};

/// A namespace bound to the device, whose owner id is the device id.
class SyncDataPlayerNamespace : public SyncDataNamespace {
public:
    static constexpr const char* kTypeName = "SyncDataPlayerNamespace";
    using Base = SyncDataNamespace;
    template <class V>
    static void Describe(V&)
    {}
    std::string Uuid() const override;
    /// Where the device id comes from; the app points it at the device identity.
    static void SetDeviceIdSource(std::function<std::string()> source);
};

} // namespace zb
