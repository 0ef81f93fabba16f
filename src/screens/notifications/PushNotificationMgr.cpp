/*
 * Connects the device to the push services in two directions. Outgoing, a push token or an e-mail
 * address becomes one endpoint update, sent through a client shared by the whole run. Incoming,
 * the data of a launching push go to analytics, and messages that arrive later are written to the
 * log. The bridge, the messaging SDK and the endpoint factory are each optional, and the step that
 * needs one ends quietly when it is absent.
 */
#include "screens/notifications/PushNotificationMgr.h"

#include <exception>

#include "datastore/DeviceID.h"
#include "framework/json/Json.h"
#include "net/DeploymentSettings.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"

namespace zb {
namespace {

constexpr const char* kChannel = "push";
constexpr const char* kMessageService = "quorrik.games.service.MessageService";

// Returns a reference, so PinPoint can fill the shared client and StaticCleanup can empty it.
std::shared_ptr<push::PushEndpointClient>& Client()
{
    static std::shared_ptr<push::PushEndpointClient> client;
    return client;
}

// A missing key and a value that is not a string both give an empty string, so callers need no
// check of their own.
std::string TextAt(const JsonValue& object, const char* key)
{
    const JsonValue* value = object.Find(key);
    return value && value->IsString() ? value->AsString() : std::string();
}

} // namespace

// When no factory is installed the result is null and nothing is remembered, so a later call tries
// again. After StaticCleanup the next call makes a new client.
std::shared_ptr<push::PushEndpointClient> PushNotificationMgr::PinPoint()
{
    if (!Client() && push::Installed().endpoints)
        Client() = push::Installed().endpoints(DeploymentSettings::LoadShipped().analytics._cognitoIdentityAppId);
    return Client();
}

void PushNotificationMgr::StaticCleanup()
{
    Client().reset();
}

void PushNotificationMgr::SendPushTokenToPinpoint(const std::string& address, push::ChannelType channel)
{
    auto client = PinPoint();
    if (!client)
        return;
    push::EndpointRequest request;
    request.applicationId = DeploymentSettings::LoadShipped().analytics._applicationId;
    request.endpointId = DeviceID::Get();
    request.address = address;
    request.channelType = channel;
    request.attributes = {{"platform", {"android"}}, {"isDebug", {"false"}}};
    request.userId = DeviceID::Get();
    client->UpdateEndpointAsync(
        std::move(request), [](bool completed) { Log::Error(kChannel, "finish: {}", completed ? "True" : "False"); });
}

void PushNotificationMgr::RegisterEmail(const std::string& email)
{
    SendPushTokenToPinpoint(email, push::ChannelType::EMAIL);
}

void PushNotificationMgr::Start()
{
    ReadLaunchData();
    Subscribe();
}

// An absent bridge, missing or empty data, broken JSON and JSON that is not an object each end the
// step without an event.
void PushNotificationMgr::ReadLaunchData()
{
    push::NativeBridge* bridge = push::Installed().bridge;
    if (!bridge)
        return;
    const std::optional<std::string> data = bridge->CallStatic(kMessageService, "GetPushData");
    if (!data || data->empty())
        return;
    JsonValue launch;
    try {
        launch = Json::Parse(*data);
    } catch (const std::exception& e) {
        Log::Warn(kChannel, "the launch data are not JSON: {}", e.what());
        return;
    }
    if (!launch.IsObject())
        return;
    AnalyticsMgr::SendPinpointPushCampaign(TextAt(launch, "pinpoint.campaign.campaign_id"),
                                           TextAt(launch, "pinpoint.campaign.campaign_activity_id"),
                                           TextAt(launch, "pinpoint.campaign.treatment_id"));
}

void PushNotificationMgr::Subscribe()
{
    push::PushMessaging* messaging = push::Installed().messaging;
    if (!messaging)
        return;
    // The dependency check may finish after the scene is gone, so the handler holds a Ref and
    // tests it before it touches the subscription list.
    Ref<PushNotificationMgr> self = RefOf(*this);
    messaging->CheckAndFixDependenciesAsync([self, messaging](push::DependencyStatus status) {
        if (status != push::DependencyStatus::Available) {
            Log::Error(kChannel, "Could not resolve all push messaging dependencies: {}", push::NameOf(status));
            return;
        }
        if (!self)
            return;
        // The token handler captures nothing and calls a static method, so it does not depend on
        // this component's state. The returned id is kept because OnDestroy needs it to
        // unsubscribe.
        self->_subscriptions.push_back(messaging->SubscribeTokenReceived(
            [](const std::string& token) { SendPushTokenToPinpoint(token, push::ChannelType::GCM); }));
        self->_subscriptions.push_back(messaging->SubscribeMessageReceived(&PushNotificationMgr::OnMessage));
    });
}

void PushNotificationMgr::OnMessage(const push::Message& message)
{
    Log::Error(kChannel, "tamsel id: {}", message.messageId);
    if (message.notification) {
        Log::Error(kChannel, "tamsel title: {}", message.notification->title);
        Log::Error(kChannel, "tamsel body: {}", message.notification->body);
    } else {
        Log::Error(kChannel, "tamsel notif is null ");
    }
    Log::Error(kChannel, "tamsel raw: {}", message.rawData);
    // A data entry may have no value, and it is then logged as "null".
    for (const auto& [key, value] : message.data)
        Log::Error(kChannel, "tamsel key: {} => {}", key, value ? *value : std::string("null"));
}

void PushNotificationMgr::OnDestroy()
{
    // The SDK outlives the scene: its handlers must not reach a manager that is gone.
    if (push::PushMessaging* messaging = push::Installed().messaging)
        for (int subscription : _subscriptions)
            messaging->Unsubscribe(subscription);
    _subscriptions.clear();
}

} // namespace zb
