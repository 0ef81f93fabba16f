#pragma once
/// The remote configuration client: fetches a document from the game server's "index" endpoint and
/// hands it to its consumers (BaseNetConfig), one per consumer type. A failed fetch, or one that a
/// consumer refuses, is fetched again every 10 seconds. Switched off unless `Enabled` is set: then
/// nothing is ever fetched, though consumers are still registered. Main thread only.
///
/// Status: UNINITIALIZED -> UPDATING when a fetch starts -> READY when every consumer accepted a
/// document; a new fetch sets UPDATING again. It never returns to UNINITIALIZED.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/json/JsonValue.h"
#include "framework/routines/Routine.h"
#include "framework/util/SafeAction.h"

namespace zb {

/// A consumer of the configuration document.
class BaseNetConfig {
public:
    virtual ~BaseNetConfig() = default;
    bool IsConfigured = false;
    SafeAction<> OnConfigurationUpdated;

    /// IsConfigured = ApplyConfiguration(data); tells the listeners when it is true.
    bool Configure(const JsonObject* data);
    virtual bool ApplyConfiguration(const JsonObject* data) { return true; }
    virtual std::string TypeName() const = 0;
};

/// The table of named URLs ("_links": {name: {"href": url}}) and the device token ("deviceToken":
/// {"access_token", "token_type", "exp"}) of the document.
class AwsConfig final : public BaseNetConfig {
public:
    std::string TokenType;
    std::string AccessToken;
    int64_t Expiration = 0;
    std::vector<std::pair<std::string, std::string>> indexUrls;

    bool ApplyConfiguration(const JsonObject* data) override;
    /// The URL stored under `key`; logs and gives "" when the key is empty or has none.
    std::string GetUrlForKey(const std::string& key) const;
    std::string TypeName() const override { return "AwsConfig"; }

private:
    bool ApplyIndex(const JsonObject* links);
    bool ApplyToken(const JsonObject* token);
};

class NetConfigMgr {
public:
    enum class NetConfigStatus { UNINITIALIZED = 0, UPDATING = 1, READY = 2 };
    using Listener = Delegate<void(BaseNetConfig&, bool)>;

    static constexpr float retryInterval = 10;
    static inline bool Enabled = false;

    NetConfigStatus Status = NetConfigStatus::UNINITIALIZED;

    static NetConfigMgr& Inst();
    static bool IsRunning();
    /// Calls the listeners with (consumer, false) for every consumer, then drops the instance.
    static void StaticCleanup();
    /// Stores the listener and, when an instance exists, calls it with (consumer, true) for each.
    static void AddConfigurationAvailableListener(Listener listener);
    static void RemoveConfigurationAvailableListener(const Listener& listener);

    /// The consumer of type T, made, announced and (when needed) fetched for on first use.
    template <class T>
    std::shared_ptr<T> GetConfiguration();
    void SetUserID(const std::string& id);
    /// Starts a fetch when Enabled.
    void RefreshConfiguration();

    const std::optional<JsonObject>& ConfigurationData() const { return configurationData; }

private:
    std::shared_ptr<BaseNetConfig> Find(std::type_index type) const;
    void Register(std::type_index type, std::shared_ptr<BaseNetConfig> config);
    static void Announce(BaseNetConfig& config, bool available);
    static Routine DoRefreshConfiguration(std::shared_ptr<NetConfigMgr> self, bool isRetry);
    void OnFetched(const std::optional<JsonObject>& document, const std::string& error);

    std::vector<std::pair<std::type_index, std::shared_ptr<BaseNetConfig>>> netConfigs;
    std::optional<JsonObject> configurationData;
    std::string userId;
    bool idsChanged = false;
};

template <class T>
std::shared_ptr<T> NetConfigMgr::GetConfiguration()
{
    if (auto present = Find(typeid(T)))
        return std::static_pointer_cast<T>(present);
    auto made = std::make_shared<T>();
    Register(typeid(T), made);
    Announce(*made, true);
    if (!configurationData || !made->Configure(&*configurationData))
        RefreshConfiguration();
    return made;
}

} // namespace zb
