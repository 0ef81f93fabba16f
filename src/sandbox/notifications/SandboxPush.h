#pragma once
/// Desktop stand-ins for the push pieces. Each records what it was given, so that the player (in the
/// log) and the tests can see it, and sends nothing anywhere:
/// - SandboxPushMessaging reports its dependencies available, hands every new token subscriber
///   this device's made-up token, and delivers the messages a test sends it;
/// - SandboxPushEndpoints keeps the endpoint updates and completes each one;
/// - SandboxLaunchData answers the native side's "GetPushData" with a text set beforehand (none
///   by default, as for a launch from the home screen);
/// - SandboxLocalNotifications keeps the notifications scheduled and not yet cancelled.
/// Main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/push/PushServices.h"

namespace zb::sandbox {

class SandboxPushMessaging : public push::PushMessaging {
public:
    SandboxPushMessaging();

    void CheckAndFixDependenciesAsync(std::function<void(push::DependencyStatus)> done) override;
    int SubscribeTokenReceived(TokenHandler handler) override;
    int SubscribeMessageReceived(MessageHandler handler) override;
    void Unsubscribe(int subscription) override;

    /// Delivers a message to every message subscriber.
    void Send(const push::Message& message);
    const std::string& Token() const { return _token; }
    size_t Subscribers() const { return _tokenHandlers.size() + _messageHandlers.size(); }
    push::DependencyStatus _status = push::DependencyStatus::Available;

private:
    std::string _token;
    std::map<int, TokenHandler> _tokenHandlers;
    std::map<int, MessageHandler> _messageHandlers;
    int _next = 1;
};

class SandboxPushEndpoints {
public:
    struct Update {
        std::string identityPoolId;
        push::EndpointRequest request;
    };
    /// The factory that push::Services::endpoints takes.
    std::shared_ptr<push::PushEndpointClient> CreateClient(const std::string& identityPoolId);
    const std::vector<Update>& Updates() const { return _updates; }
    bool _complete = true; ///< what each update reports

private:
    class Client;
    std::vector<Update> _updates;
};

class SandboxLaunchData : public push::NativeBridge {
public:
    std::optional<std::string> CallStatic(const std::string& className, const std::string& method) override;
    std::optional<std::string> _pushData;
    std::vector<std::string> _calls; ///< "class.method"
};

class SandboxLocalNotifications : public push::LocalNotifications {
public:
    void CancelAll() override;
    void Schedule(const push::LocalNotification& notification) override;
    const std::vector<push::LocalNotification>& Pending() const { return _pending; }
    int Cancellations() const { return _cancellations; }

private:
    std::vector<push::LocalNotification> _pending;
    int _cancellations = 0;
};

} // namespace zb::sandbox
