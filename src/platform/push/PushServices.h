#pragma once
/// The platform pieces that bring the player back: the push messaging SDK (device token and
/// incoming messages), the cloud's push endpoint service, the native side's launch data and the
/// device's local notifications. The app installs one set; with none installed every piece is
/// absent and the game skips what needs it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zb::push {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableUpdating,
    UnavailableOther
};
const char* NameOf(DependencyStatus status);

struct Notification {
    std::string title, body;
};

/// A push message that arrived while the game runs.
struct Message {
    std::string messageId;
    std::optional<Notification> notification;
    std::string rawData;
    std::vector<std::pair<std::string, std::optional<std::string>>> data; ///< a value may be null
};

/// The push messaging SDK. Its answers and events may come on a thread of its own.
class PushMessaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const Message& message)>;

    virtual ~PushMessaging() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    /// Subscriptions have an id that removes them again.
    virtual int SubscribeTokenReceived(TokenHandler handler) = 0;
    virtual int SubscribeMessageReceived(MessageHandler handler) = 0;
    virtual void Unsubscribe(int subscription) = 0;
};

enum class ChannelType { GCM, EMAIL };
const char* NameOf(ChannelType channel);

struct EndpointRequest {
    std::string applicationId, endpointId, address;
    ChannelType channelType = ChannelType::GCM;
    std::map<std::string, std::vector<std::string>> attributes;
    std::string userId;
};

/// The cloud's push endpoint client; completion reports whether the update went through, possibly
/// on a thread of the service.
class PushEndpointClient {
public:
    virtual ~PushEndpointClient() = default;
    virtual void UpdateEndpointAsync(EndpointRequest request, std::function<void(bool completed)> done) = 0;
};

/// Static calls into the native side by class and method name, giving a text or nothing.
class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    virtual std::optional<std::string> CallStatic(const std::string& className, const std::string& method) = 0;
};

struct LocalNotification {
    double delaySeconds = 0;
    std::string title, text;
    std::string largeIcon; ///< the app's icon
    std::string smallIcon; ///< the package's bell
    uint32_t smallIconColor = 0xFFFFFFFF;
};

/// The device's own notifications, shown while the app is in the background.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    /// Cancels every notification that this app scheduled.
    virtual void CancelAll() = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
};

struct Services {
    PushMessaging* messaging = nullptr;
    /// Makes an endpoint client with the credentials of an identity pool ("region:id").
    std::function<std::shared_ptr<PushEndpointClient>(const std::string& identityPoolId)> endpoints;
    NativeBridge* bridge = nullptr;
    LocalNotifications* local = nullptr;
};

/// Installs the set for the run (the pointers are not owned); an empty set removes it.
void Install(Services services);
const Services& Installed();

} // namespace zb::push
