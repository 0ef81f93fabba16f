#include "net/NetConfigMgr.h"

#include <charconv>

#include "datastore/DeviceID.h"
#include "framework/routines/CoroutineMgr.h"
#include "net/AwsNetworkRequest.h"
#include "platform/Log.h"

namespace zb {
namespace {

std::shared_ptr<NetConfigMgr>& Instance()
{
    static std::shared_ptr<NetConfigMgr> instance;
    return instance;
}

SafeAction<BaseNetConfig&, bool>& Listeners()
{
    static SafeAction<BaseNetConfig&, bool> listeners;
    return listeners;
}

/// A whole number written as text, all of it.
int64_t ParseWhole(const std::string& text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("\"" + text + "\" is not a whole number");
    return value;
}

void LogError(const std::string& message)
{
    Log::Error("net", "{}", message);
}

} // namespace

// ---- Consumers --------------------------------------------------------------------------------

bool BaseNetConfig::Configure(const JsonObject* data)
{
    IsConfigured = ApplyConfiguration(data);
    if (IsConfigured && OnConfigurationUpdated.Count() > 0) {
        try {
            OnConfigurationUpdated.Call();
        } catch (...) {
            Log::CurrentException("net", "a configuration listener");
        }
    }
    return IsConfigured;
}

bool AwsConfig::ApplyConfiguration(const JsonObject* data)
{
    if (!data) {
        LogError("Attempted to apply null configuration!");
        return false;
    }
    const JsonValue* links = data->Find("_links");
    const bool indexGood = links && links->IsObject() && ApplyIndex(&links->AsObject());
    if (!indexGood)
        LogError("Configuration data did not contain aws index!");
    const JsonValue* token = data->Find("deviceToken");
    if (token && token->IsObject() && ApplyToken(&token->AsObject()))
        return indexGood;
    LogError("Configuration data did not contain aws device token!");
    return false;
}

bool AwsConfig::ApplyIndex(const JsonObject* links)
{
    if (!links) {
        LogError("Attempted to apply null aws index!");
        return false;
    }
    indexUrls.clear();
    for (const auto& [key, entry] : *links) {
        const JsonValue* href = entry.Find("href");
        if (!href)
            continue;
        indexUrls.emplace_back(key, href->IsString() ? href->AsString() : Json::Print(*href));
    }
    return true;
}

bool AwsConfig::ApplyToken(const JsonObject* token)
{
    if (!token) {
        LogError("Attempted to apply null token!");
        return false;
    }
    TokenType.clear();
    AccessToken.clear();
    Expiration = 0;
    auto text = [&](const char* key) {
        const JsonValue* value = token->Find(key);
        return value && value->IsString() ? value->AsString() : std::string();
    };
    AccessToken = text("access_token");
    TokenType = AccessToken.empty() ? std::string() : text("token_type");
    if (AccessToken.empty() || TokenType.empty()) {
        LogError("Improperly formatted token response!");
        return false;
    }
    if (const JsonValue* exp = token->Find("exp")) {
        try {
            Expiration = exp->IsString() ? ParseWhole(exp->AsString()) : exp->AsInt64();
        } catch (const std::exception& e) {
            Log::Error("net", "Improperly formatted token response! ({})", e.what());
            return false;
        }
    }
    return true;
}

std::string AwsConfig::GetUrlForKey(const std::string& key) const
{
    if (key.empty()) {
        LogError("Cannot lookup URL for null/empty key!");
        return {};
    }
    for (const auto& [name, url] : indexUrls) {
        if (name == key) {
            if (url.empty())
                LogError("Key not found or bad URL!");
            return url;
        }
    }
    LogError("Key not found or bad URL!");
    return {};
}

// ---- The manager ------------------------------------------------------------------------------

NetConfigMgr& NetConfigMgr::Inst()
{
    if (!Instance())
        Instance() = std::make_shared<NetConfigMgr>();
    return *Instance();
}

bool NetConfigMgr::IsRunning()
{
    return Instance() != nullptr;
}

void NetConfigMgr::StaticCleanup()
{
    if (Instance() && Listeners().Count() > 0)
        for (const auto& [type, config] : Instance()->netConfigs)
            Announce(*config, false);
    Instance().reset();
}

void NetConfigMgr::AddConfigurationAvailableListener(Listener listener)
{
    Listeners().Add(listener);
    if (!listener || !Instance())
        return;
    for (const auto& [type, config] : Instance()->netConfigs) {
        try {
            listener(*config, true);
        } catch (...) {
            Log::CurrentException("net", "a configuration listener");
        }
    }
}

void NetConfigMgr::RemoveConfigurationAvailableListener(const Listener& listener)
{
    Listeners().Remove(listener);
}

void NetConfigMgr::Announce(BaseNetConfig& config, bool available)
{
    Listeners().Call(config, available); // each listener's error is logged by the event
}

std::shared_ptr<BaseNetConfig> NetConfigMgr::Find(std::type_index type) const
{
    for (const auto& [registered, config] : netConfigs)
        if (registered == type)
            return config;
    return nullptr;
}

void NetConfigMgr::Register(std::type_index type, std::shared_ptr<BaseNetConfig> config)
{
    netConfigs.emplace_back(type, std::move(config));
}

void NetConfigMgr::SetUserID(const std::string& id)
{
    idsChanged = id != userId;
    userId = id;
    RefreshConfiguration();
}

void NetConfigMgr::RefreshConfiguration()
{
    if (Enabled && Instance().get() == this)
        CoroutineMgr::StartCoroutine(DoRefreshConfiguration(Instance(), false));
}

Routine NetConfigMgr::DoRefreshConfiguration(std::shared_ptr<NetConfigMgr> self, bool isRetry)
{
    if (!isRetry && !self->idsChanged && self->Status == NetConfigStatus::UPDATING)
        co_return; // a fetch for the same user is running
    while (!isRetry && self->Status == NetConfigStatus::UPDATING)
        co_yield 0.1f;
    self->Status = NetConfigStatus::UPDATING;
    if (isRetry)
        co_yield retryInterval;
    if (Instance() != self)
        co_return;
    JsonObject body;
    body.Set("deviceid", DeviceID::Get());
    std::weak_ptr<NetConfigMgr> weak = self;
    try {
        AwsNetworkRequest<JsonObject>::Post(
            "index", RequestBody::Json(std::move(body)), [weak](NetworkResponse<JsonObject>& response) {
                auto mgr = weak.lock();
                if (!mgr || Instance() != mgr)
                    return;
                mgr->OnFetched(response.Success() && response.result ? std::optional<JsonObject>(*response.result)
                                                                     : std::nullopt,
                               response.error ? response.error->message : "");
            });
    } catch (const std::exception& e) {
        // Without the retry the status would stay UPDATING for ever.
        Log::Error("net", "the configuration fetch could not be issued: {}", e.what());
        CoroutineMgr::StartCoroutine(DoRefreshConfiguration(self, true));
    }
}

void NetConfigMgr::OnFetched(const std::optional<JsonObject>& document, const std::string& error)
{
    bool allAccepted = document.has_value();
    if (document) {
        configurationData = document;
        for (const auto& [type, config] : netConfigs) {
            if (!config->Configure(&*configurationData)) {
                Log::Error("net", "Could not determine configuration for type: {}", config->TypeName());
                allAccepted = false;
            }
        }
    }
    if (allAccepted) {
        Status = NetConfigStatus::READY;
        return;
    }
    Log::Error("net", "Could not determine configuration ({})", error);
    CoroutineMgr::StartCoroutine(DoRefreshConfiguration(Instance(), true));
}

} // namespace zb
