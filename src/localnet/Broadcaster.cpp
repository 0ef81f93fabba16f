#include "localnet/Broadcaster.h"

#include <atomic>

#include "framework/util/Guid.h"
#include "framework/util/L.h"
#include "localnet/LinkConstants.h"
#include "localnet/PostOffice.h"
#include "platform/KeyValueSettings.h"

namespace zb {
namespace {

std::atomic<KeyValueSettings*> gSettings{nullptr};
KeyValueSettings& Settings()
{
    static KeyValueSettings inMemory; // until the app names its settings
    KeyValueSettings* s = gSettings.load();
    return s ? *s : inMemory;
}

} // namespace

std::string Broadcaster::BroadcastData::ToString() const
{
    return std::string(_isEditor ? "[E]" : "") + "<" + _machineName + "> " + _guid + " " + _msg;
}

Broadcaster::Broadcaster(PostOffice& postOffice, std::string machineName, int port, bool isEditor, bool startListen)
    : _postOffice(postOffice),
      _guid(GetGUID()),
      _machineName(std::move(machineName)),
      _port(port),
      _isEditor(isEditor),
      _listen(startListen)
{
    _postOffice.RegisterCallback(BroadcastTopic, {this, &Broadcaster::HandleBroadcastMessage},
                                 RegisteredType<BroadcastData>());
}

void Broadcaster::SetSettings(KeyValueSettings* settings)
{
    gSettings = settings;
}

std::string Broadcaster::GetGUID()
{
    KeyValueSettings& settings = Settings();
    std::string guid = settings.GetString(GUID_KEY);
    if (!guid.empty())
        return guid;
    guid = NewGuid();
    settings.SetString(GUID_KEY, guid);
    settings.Save();
    return guid;
}

Value Broadcaster::Message(const char* text, int32_t step) const
{
    auto message = std::make_shared<BroadcastData>();
    message->_guid = _guid;
    message->_machineName = _machineName;
    message->_msg = text;
    message->_listenPort = _port;
    message->_isEditor = _isEditor;
    message->_step = step;
    return Value(std::shared_ptr<Reflected>(std::move(message)));
}

void Broadcaster::FindRemoteHosts(const std::vector<int>& ports)
{
    if (_isSuspended) {
        L::w(kLinkChannel, "FindRemoteHosts gets called while suspension");
        return;
    }
    const Value message = Message(RequestMessage, 0);
    for (int port : ports.empty() ? std::vector<int>{_port} : ports)
        _postOffice.StartSend({net::IPv4Address::Broadcast(), port}, BroadcastTopic, message,
                              PostOffice::DefaultSerializerType);
}

void Broadcaster::Suspend()
{
    _isSuspended = true;
}

void Broadcaster::Resume()
{
    _isSuspended = false;
}

void Broadcaster::HandleBroadcastMessage(const std::shared_ptr<IClient>& client, const Value& data, const IError& error)
{
    if (error.IsError()) {
        L::e(kLinkChannel, error.ErrorMessage());
        return;
    }
    auto message = std::dynamic_pointer_cast<BroadcastData>(data.Object());
    if (!message || !client) {
        L::w(kLinkChannel, "a discovery frame without a message is dropped");
        return;
    }
    if (message->_listenPort < 1 || message->_listenPort > 65535) {
        L::w(kLinkChannel,
             "a discovery message with the listen port " + std::to_string(message->_listenPort) + " is dropped");
        return;
    }
    if (!_listen && message->_step <= 0)
        return;
    message->_remoteIP = client->PreferredAddress()._ipAddress;
    if (message->_guid == _guid && message->_isEditor == _isEditor)
        return; // our own question
    if (message->_step <= 1) {
        _postOffice.StartSend({message->_remoteIP, message->_listenPort}, BroadcastTopic,
                              Message(ReplyMessage, message->_step + 1), PostOffice::DefaultSerializerType);
    }
    if (message->_step <= 0)
        return;
    _onRemoteClientFound.Call(*message, error);
}

} // namespace zb
