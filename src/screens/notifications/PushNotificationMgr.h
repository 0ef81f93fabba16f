#pragma once
/// PushNotificationMgr: registers this device with the cloud's push endpoint service so that
/// campaigns reach it, passes the campaign of a push that launched the game on to analytics, and
/// registers the player's e-mail address under the same endpoint id after a social-network login.
/// The push SDK's handlers may run on its own thread; they touch only the endpoint request.
/// Its subscriptions end with the component. No token is ever logged.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "platform/push/PushServices.h"

namespace zb {

class PushNotificationMgr : public Component {
public:
    /// The endpoint client, made on first use with the cloud settings' identity pool and kept for
    /// the run; null when no push service is installed.
    static std::shared_ptr<push::PushEndpointClient> PinPoint();
    /// One endpoint update for this device: a push token (GCM) or an e-mail address (EMAIL).
    static void SendPushTokenToPinpoint(const std::string& address, push::ChannelType channel);
    static void RegisterEmail(const std::string& email);
    /// Forgets the endpoint client, as the services of a run are taken down.
    static void StaticCleanup();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ReadLaunchData();
    void Subscribe();
    static void OnMessage(const push::Message& message);

    std::vector<int> _subscriptions;
};

} // namespace zb
