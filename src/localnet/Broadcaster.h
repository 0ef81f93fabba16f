#pragma once
/// Broadcaster: discovery. A question goes by UDP to the whole network on given ports; every
/// listening post office answers the sender, the sender confirms, and both sides register each
/// other. Messages are frames on the topic "broadcast" through the post office's UDP socket.
/// Discovery carries no authentication: anyone on the network may announce itself. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "framework/reflection/Registration.h"
#include "framework/util/SafeAction.h"
#include "localnet/IClient.h"

namespace zb {

class PostOffice;
class KeyValueSettings;

class Broadcaster {
public:
    static constexpr const char* RequestMessage = "KWB ARE YOU THERE?";
    static constexpr const char* ReplyMessage = "KWB I AM HERE!";
    static constexpr const char* GUID_KEY = "__BROADCAST_GUID_KEY__";
    static constexpr const char* BroadcastTopic = "broadcast";

    /// The discovery message.
    struct BroadcastData final : Reflected {
        static constexpr const char* kTypeName = "Broadcaster+BroadcastData";
        static constexpr FieldMark kTypeMarks = FieldMark::Serializable;

        std::string _machineName;
        std::string _guid;
        std::string _msg;
        int32_t _listenPort = 0;
        bool _isEditor = false;
        int32_t _step = 0;

        template <class V>
        static void Describe(V& v)
        {
            v("_machineName", &BroadcastData::_machineName);
            v("_guid", &BroadcastData::_guid);
            v("_msg", &BroadcastData::_msg);
            v("_listenPort", &BroadcastData::_listenPort);
            v("_isEditor", &BroadcastData::_isEditor);
            v("_step", &BroadcastData::_step);
        }
        /// Set by the receiver to the sender's address; it does not travel.
        net::IPv4Address _remoteIP;

        const TypeInfo& GetTypeInfo() const override { return *RegisteredType<BroadcastData>(); }
        std::string ToString() const;
    };

    Broadcaster(PostOffice& postOffice, std::string machineName, int port, bool isEditor, bool startListen);

    bool IsListening() const { return _listen; }
    void SetListening(bool listen) { _listen = listen; }
    bool IsSuspended() const { return _isSuspended; }
    const std::string& Guid() const { return _guid; }
    void FindRemoteHosts(const std::vector<int>& ports);
    /// Refuses FindRemoteHosts until resumed. Discovery owns no socket: the post office's carries it.
    void Suspend();
    void Resume();
    /// The installation's discovery identifier, made and saved on first use.
    static std::string GetGUID();
    /// Where the identifier is kept; until one is set it lives in memory for the process.
    static void SetSettings(KeyValueSettings* settings);

    void HandleBroadcastMessage(const std::shared_ptr<IClient>& client, const Value& data, const IError& error);

    /// Raised for each answer that identifies a peer.
    SafeAction<const BroadcastData&, const IError&> _onRemoteClientFound;

private:
    /// A message of this copy's own: its identity, name and port with the text and step.
    Value Message(const char* text, int32_t step) const;

    PostOffice& _postOffice;
    std::string _guid;
    std::string _machineName;
    int _port = 0;
    bool _isEditor = false;
    bool _listen = false;
    bool _isSuspended = false;
};

} // namespace zb
