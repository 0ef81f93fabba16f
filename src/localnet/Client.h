#pragma once
/// Client: the record of one peer of a post office: its identity from discovery, its addresses in
/// order of preference, its connection state and its TCP connection, with the jobs that connect,
/// receive and send on it.
///
/// Ownership: each connection attempt and each receive loop owns the socket it works on. An
/// attempt that was cancelled, or a loop whose socket was replaced, changes nothing of the peer
/// when it ends. The main thread does every state change; the jobs' workers read the socket and
/// the addresses under their locks. A transient peer stands for the unknown sender of a discovery
/// datagram: no id, name or post office, one address with the port -1.
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/jobs/JobMgr.h"
#include "localnet/IClient.h"
#include "localnet/SendQueue.h"
#include "localnet/StreamFrameReader.h"

namespace zb {

class PostOffice;

class Client final : public IClient, public std::enable_shared_from_this<Client> {
public:
    /// A known peer with no address yet.
    Client(std::string id, std::string name, std::string guid, std::weak_ptr<PostOffice> postOffice,
           std::shared_ptr<JobMgrInstance> jobMgr, bool isEditor);
    /// A transient peer.
    Client(net::IPv4Address ipAddress, std::shared_ptr<JobMgrInstance> jobMgr);

    std::string Name() const override { return _name; }
    zb::ClientState ClientState() const override { return _state.load(); }
    std::string ID() const override { return _id; }
    std::string GUID() const override { return _guid; }
    bool IsEditor() const override { return _isEditor; }
    Address PreferredAddress() const override;

    int PreferredIPIndex() const;
    /// Out of range: "index out of bound", the index stays.
    void SetPreferredIPIndex(int index);
    int AddressCount() const;
    /// The address texts without ports; {"N/A"} when there is none.
    std::vector<std::string> GetAddressStrings() const;
    /// Appends an address unless the same address and port are there, and keeps them sorted.
    void AddAddressIfNotExist(net::IPv4Address ipAddress, int port);
    bool IsSuspended() const { return _isSuspended; }

    /// Takes a connection: closes the old one and becomes Connected.
    void SetSocket(std::shared_ptr<net::Socket> socket);
    std::shared_ptr<net::Socket> GetSocket() const;
    void CloseSocket();
    /// Closes the connection and ends the connect, receive and send jobs.
    void Disconnect();
    void Suspend();
    void Resume();

    /// Starts a connection attempt unless one runs or the peer is connected.
    void Connect();
    void StartReceive();
    /// Sends a frame over the connection; each peer's frames leave in order, one at a time. Beyond
    /// kMaxWaitingSends frames waiting, a frame is dropped.
    void StartSend(std::string topic, Value payload, std::string serializerType);
    size_t WaitingSends() const { return _waitingSends.Size(); }
    /// True once a connection was handed to the peer.
    bool EverConnected() const { return _everConnected; }

    std::list<std::shared_ptr<Client>>::iterator _llNode;

private:
    struct ConnectState;
    struct ReceiveState;
    struct SendState;

    bool CloseSocketIf(const std::shared_ptr<net::Socket>& socket);
    bool SocketIs(const std::shared_ptr<net::Socket>& socket) const;
    void SetState(zb::ClientState state) { _state.store(state); }
    void StartSendJob(std::shared_ptr<SendState> state);
    void SendNext();

    static void DoConnect(const std::weak_ptr<Client>& self, Job& job);
    void HandleConnected(Job& job);
    /// Closes the attempt's own socket, so that a blocked connect returns.
    static void TerminateConnected(Job& job);
    static void DoReceive(const std::weak_ptr<Client>& self, Job& job);
    void ReceiveLoop(Job& job, ReceiveState& state);
    void HandleReceiveEnd(Job& job);
    /// Closes the loop's own socket, so that a blocked read returns.
    static void TerminateReceive(Job& job);
    static void DoSend(const std::weak_ptr<Client>& self, Job& job);
    void HandleSendEnd(Job& job);
    void TerminateSend(Job& job);

    std::atomic<zb::ClientState> _state{zb::ClientState::Disconnected};
    std::string _id, _name, _guid;
    std::vector<Address> _addresses;
    int _preferredIPIndex = 0;
    mutable std::mutex _addressesLock;
    std::shared_ptr<net::Socket> _socket;
    mutable std::mutex _socketLock;
    bool _isEditor = false;
    std::shared_ptr<JobMgrInstance> _jobMgr;
    std::weak_ptr<PostOffice> _postOffice;
    bool _isSuspended = false;
    JobPtr _connectJob, _receiveJob, _sendJob;
    SendQueue<std::shared_ptr<SendState>> _waitingSends;
    bool _everConnected = false;
};

} // namespace zb
