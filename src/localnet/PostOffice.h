#pragma once
/// PostOffice: the hub of the local network link. One instance owns the sockets of one app copy on
/// one port: a UDP socket for datagrams and discovery and one TCP listener per local IPv4 address;
/// it owns the peer registry, discovery, the topic table and the serializer table.
///
/// Callers send any value to a peer on a topic, reliably over the peer's connection or as a
/// datagram. Every frame that arrives is decoded on a worker and handed, on the main thread, to the
/// handlers of its topic with (peer, decoded value or null, the decoding job as the error). A value
/// that is not of the topic's registered type counts as undecodable. Datagrams from addresses that
/// are no registered peer reach only the discovery topic; over TCP only registered peers deliver.
///
/// Threads: every call below runs on the main thread, which also raises every event and calls
/// every handler. Sends, connection attempts and decoding run on the job manager's LocalNetwork
/// workers; listeners, the UDP receiver and each connection's receive loop on threads of their own.
/// Locks: the topic table, the serializer table, the datagram send, the UDP socket field, the
/// registry before a peer's address list.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/jobs/JobMgr.h"
#include "framework/reflection/TypeInfo.h"
#include "framework/util/SafeAction.h"
#include "localnet/Broadcaster.h"
#include "localnet/ClientMgr.h"
#include "localnet/INetworkSerializer.h"
#include "localnet/LinkConstants.h"
#include "localnet/SendQueue.h"

namespace zb {

class PostOffice final : public std::enable_shared_from_this<PostOffice> {
public:
    static constexpr const char* DefaultSerializerType = "json";
    static constexpr const char* LogChannel = kLinkChannel;
    static constexpr int BufferSize = kBufferSize;
    static constexpr int32_t MaxPayloadSize = kMaxPayloadSize;
    static constexpr int SocketTimeout = kSocketTimeoutMs;

    using TopicCallback = Delegate<void(const std::shared_ptr<IClient>&, const Value&, const IError&)>;
    struct CallbackData {
        std::string _topic;
        SafeAction<const std::shared_ptr<IClient>&, const Value&, const IError&> _callback;
        const TypeInfo* _dataType = nullptr;
    };

    static std::shared_ptr<PostOffice> Create(std::string machineName, int port, bool listenToBroadcast);
    /// No job manager: the default one.
    static std::shared_ptr<PostOffice> Create(std::string machineName, int port, bool isEditor, bool listenToBroadcast,
                                              std::shared_ptr<JobMgrInstance> jobMgr);
    ~PostOffice();
    PostOffice(const PostOffice&) = delete;
    PostOffice& operator=(const PostOffice&) = delete;

    SafeAction<const std::shared_ptr<IClient>&, bool, const IError&> _onClientFound;
    SafeAction<const std::shared_ptr<IClient>&, const IError&> _onConnected;
    SafeAction<const std::shared_ptr<IClient>&, const IError&> _onDisconnected;

    /// "[E]" and the name for an editor, the name alone otherwise.
    std::string MachineName() const;
    bool IsEditor() const { return _isEditor; }
    bool IsActive() const { return _isActive && !_isShutingDown; }
    bool IsReadyToSendUnreliableData() const { return !_sendJob && IsActive(); }
    /// Datagrams waiting behind the one being sent; at most kMaxWaitingSends.
    size_t WaitingSends() const { return _waitingSends.Size(); }
    int Port() const { return _port; }

    void RegisterCallback(const std::string& topic, TopicCallback callback, const TypeInfo* dataType);
    void UnregisterCallback(const std::string& topic, const TopicCallback& callback);
    void RegisterSerializer(const std::string& serializerType, std::shared_ptr<INetworkSerializer> serializer);
    void UnregisterSerializer(const std::string& serializerType);

    /// An empty serializer type means "json".
    void Send(const std::shared_ptr<IClient>& client, const std::string& topic, Value data, bool reliable,
              std::string serializerType = {});
    void FindRemoteHosts(const std::vector<int>& ports);
    void StartListeningToBroadcast();
    std::vector<std::shared_ptr<IClient>> GetClients() const;
    /// Empty with no known peer; see HasClients.
    std::vector<std::shared_ptr<IClient>> GetConnectedClients(bool excludeEditor) const;
    bool HasClients() const { return !_clientMgr->IsEmpty(); }
    void ClearKnownClients();
    void Connect(const std::shared_ptr<IClient>& client);
    void Disconnect(const std::shared_ptr<IClient>& client);
    void Suspend();
    void Resume();
    /// Final: sockets close, discovery ends, sends and registrations are refused.
    void Shutdown();

    // Inside the link.
    std::shared_ptr<INetworkSerializer> GetSerializer(const std::string& serializerType);
    void StartSend(const std::shared_ptr<net::Socket>& sender, const std::shared_ptr<Client>& client,
                   const std::string& topic, Value payload, const std::string& serializerType);
    void StartSend(const net::IPEndPoint& endPoint, const std::string& topic, Value payload,
                   const std::string& serializerType);
    void StartSend(const std::shared_ptr<net::Socket>& sender, const net::IPEndPoint& endPoint,
                   const std::string& topic, Value payload, const std::string& serializerType,
                   Delegate<void(Job&)> onAfterSending);
    void StartDeserialize(std::shared_ptr<NetworkData> networkData, std::shared_ptr<Client> client);
    void StartDeserialize(std::shared_ptr<NetworkData> networkData, const net::IPEndPoint& endPoint);
    void NotifyConnection(const std::shared_ptr<Client>& client, const IError& error);
    void NotifyDisconnection(const std::shared_ptr<Client>& client, const IError& error);
    ClientMgr& GetClientMgr() { return *_clientMgr; }
    Broadcaster* GetBroadcaster() { return _broadcaster.get(); }
    std::optional<net::IPEndPoint> MyEndPoint() const { return _myIpEndpoint; }
    std::shared_ptr<net::Socket> UdpSocket() const;
    const std::shared_ptr<JobMgrInstance>& JobManager() const { return _jobMgr; }

private:
    struct SendData;
    struct DeserializationData;
    struct ListenData;

    PostOffice() = default;
    void Initialize(std::string machineName, int port, bool isEditor, bool listenToBroadcast,
                    std::shared_ptr<JobMgrInstance> jobMgr);
    std::shared_ptr<CallbackData> GetCallbackData(const std::string& topic);
    /// Sends now, or after the datagrams before it; drops it when kMaxWaitingSends wait already.
    void RunSendJob(const std::shared_ptr<SendData>& data, const char* name);
    void StartSendJob(const std::shared_ptr<SendData>& data);
    void SendNext();
    static void SendDatagram(const std::weak_ptr<PostOffice>& self, Job& job);
    void HandleSendEnd(Job& job);
    void TerminateSend(Job& job);
    void RunDecodeJob(std::shared_ptr<DeserializationData> data);
    static void Deserialize(const std::weak_ptr<PostOffice>& self, Job& job);
    void HandleNewData(Job& job);
    void HandleFoundRemoteClient(const Broadcaster::BroadcastData& data, const IError& error);
    void CloseSockets();

    // Sockets (the socket side of the post office).
    void InitializeTCPIncomingSocket();
    /// A socket bound to the end point and listening (backlog 16), or null after logging why not.
    static std::shared_ptr<net::Socket> OpenListener(const net::IPEndPoint& endPoint);
    static void AcceptIncomingConnection(const std::weak_ptr<PostOffice>& self, Job& job);
    static void AcceptLoop(const std::weak_ptr<PostOffice>& self, Job& job, const std::shared_ptr<ListenData>& data);
    /// Closes the listening socket and the connections being greeted, so that blocked calls return.
    static void TerminateListener(Job& job);
    /// Reads a new connection's greeting on a thread of its own and hands the connection over.
    static void StartGreeting(const std::weak_ptr<PostOffice>& self, const std::shared_ptr<ListenData>& data,
                              std::shared_ptr<net::Socket> accepted);
    static void Greet(const std::weak_ptr<PostOffice>& self, const std::shared_ptr<ListenData>& data,
                      const std::shared_ptr<net::Socket>& accepted, Job& job);
    void SetSocketToClient(Job& job);
    void InitializeUDPSocket();
    static void Receive(const std::weak_ptr<PostOffice>& self, Job& job);
    /// Wakes the receiver with one byte to its own address, then closes the socket.
    void TerminateReceive(Job& job);

    std::mutex _callbackLock;
    std::map<std::string, std::shared_ptr<CallbackData>> _callbackLookup;
    std::mutex _serializerLock;
    std::map<std::string, std::shared_ptr<INetworkSerializer>> _serializerLookup;
    std::vector<JobPtr> _longLastJobs;
    std::unique_ptr<ClientMgr> _clientMgr;
    std::unique_ptr<Broadcaster> _broadcaster;
    int _port = 0;
    std::string _machineName;
    std::shared_ptr<JobMgrInstance> _jobMgr;
    mutable std::mutex _udpLock;
    std::shared_ptr<net::Socket> _udp;
    std::mutex _sendLock; ///< one datagram leaves at a time
    JobPtr _sendJob;
    SendQueue<std::shared_ptr<SendData>> _waitingSends;
    bool _isEditor = false;
    std::optional<net::IPEndPoint> _myIpEndpoint;
    bool _isActive = false;
    bool _isShutingDown = false;
};

} // namespace zb
