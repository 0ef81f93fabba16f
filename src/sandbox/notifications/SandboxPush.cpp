/*
 * Each class answers its callbacks before the call returns and keeps what it was given in memory
 * for tests to read. Token and message subscriptions sit in two maps that draw ids from one
 * counter, so Unsubscribe needs only the id. An endpoint client writes into the
 * SandboxPushEndpoints that created it, which must therefore outlive its clients.
 */
#include "sandbox/notifications/SandboxPush.h"

#include <random>

#include <fmt/format.h>

#include "platform/Log.h"

namespace zb::sandbox {

SandboxPushMessaging::SandboxPushMessaging()
{
    std::random_device device; // a made-up token, different on each run like a fresh install's
    _token = fmt::format("sandbox-push-{:08x}{:08x}", device(), device());
}

void SandboxPushMessaging::CheckAndFixDependenciesAsync(std::function<void(push::DependencyStatus)> done)
{
    if (done)
        done(_status);
}

int SandboxPushMessaging::SubscribeTokenReceived(TokenHandler handler)
{
    const int id = _next++;
    // A copy runs instead of the stored handler, so the entry may be erased meanwhile without
    // destroying the function being called.
    TokenHandler copy = handler;
    _tokenHandlers.emplace(id, std::move(handler));
    if (copy)
        copy(_token);
    return id;
}

int SandboxPushMessaging::SubscribeMessageReceived(MessageHandler handler)
{
    const int id = _next++;
    _messageHandlers.emplace(id, std::move(handler));
    return id;
}

void SandboxPushMessaging::Unsubscribe(int subscription)
{
    // An id is in one map at most, and an unknown id erases nothing.
    _tokenHandlers.erase(subscription);
    _messageHandlers.erase(subscription);
}

void SandboxPushMessaging::Send(const push::Message& message)
{
    // A handler removed during delivery still gets this message.
    const auto handlers = _messageHandlers; // a handler may unsubscribe
    for (const auto& [id, handler] : handlers)
        if (handler)
            handler(message);
}

class SandboxPushEndpoints::Client : public push::PushEndpointClient {
public:
    Client(SandboxPushEndpoints* owner, std::string pool) : _owner(owner), _pool(std::move(pool)) {}
    void UpdateEndpointAsync(push::EndpointRequest request, std::function<void(bool)> done) override
    {
        Log::Info("sandbox", "push endpoint {} registered for the {} channel", request.endpointId,
                  push::NameOf(request.channelType));
        // This moves the request away, so the log call has to read it first. The update is kept
        // even when _complete reports false.
        _owner->_updates.push_back({_pool, std::move(request)});
        if (done)
            done(_owner->_complete);
    }

private:
    SandboxPushEndpoints* _owner;
    std::string _pool;
};

std::shared_ptr<push::PushEndpointClient> SandboxPushEndpoints::CreateClient(const std::string& identityPoolId)
{
    return std::make_shared<Client>(this, identityPoolId);
}

std::optional<std::string> SandboxLaunchData::CallStatic(const std::string& className, const std::string& method)
{
    _calls.push_back(className + "." + method);
    // The class name is recorded but not matched. The text stays set, so asking again gives it
    // again.
    if (method == "GetPushData")
        return _pushData;
    return std::nullopt;
}

void SandboxLocalNotifications::CancelAll()
{
    ++_cancellations;
    _pending.clear();
}

void SandboxLocalNotifications::Schedule(const push::LocalNotification& notification)
{
    Log::Info("sandbox", "local notification in {:.0f} s: {}", notification.delaySeconds, notification.title);
    _pending.push_back(notification);
}

} // namespace zb::sandbox
