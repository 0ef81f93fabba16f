#pragma once
/// ClientMgr: a post office's registry of peers, in order of discovery, by id ("E_" + GUID for an
/// editor, the GUID otherwise) and by IP key ("E" + address for an editor, the address otherwise).
/// One IP key maps to one peer at a time. Of the peers that never connected, at most
/// kMaxUnconnectedPeers are held: a new one beyond lets the oldest of them go (said so once in the
/// log); a peer that connected once stays. A new peer costs a few map steps. Main thread, except the
/// two GetClientByIP lookups, which also lock the registry (registry first, then a peer's
/// address lock).
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "localnet/Client.h"

namespace zb {

class ClientMgr {
public:
    ClientMgr(std::weak_ptr<PostOffice> postOffice, std::shared_ptr<JobMgrInstance> jobMgr);

    std::shared_ptr<Client> AddOrUpdateClient(bool& isNew, const std::string& name, const std::string& guid,
                                              bool isEditor, int port, net::IPv4Address ipAddress);
    /// Every peer, or empty for an empty registry.
    std::vector<std::shared_ptr<Client>> GetClients() const;
    std::vector<std::shared_ptr<Client>> GetConnectedClients(bool excludeEditors) const;
    bool IsEmpty() const { return _clients.empty(); }
    std::shared_ptr<Client> GetClientByIP(net::IPv4Address ipAddress, bool isEditor, bool ignoreError);
    /// The peer whose IP key and preferred port match the end point.
    std::shared_ptr<Client> GetClientByIP(const net::IPEndPoint& endPoint, bool ignoreError);
    /// An incoming connection: given to the registered peer at its address, else closed.
    std::shared_ptr<Client> SetSocket(std::shared_ptr<net::Socket> socket, bool isEditor);
    void Suspend();
    void Resume();
    void Shutdown();
    /// Forgets every peer without closing its connection.
    void Clear();

    static std::string MakeID(bool isEditor, const std::string& guid);
    static std::string MakeIPKey(bool isEditor, net::IPv4Address ipAddress);

private:
    std::string MachineName() const;
    /// Lets go of the oldest peers that never connected and are not connecting, beyond the bound.
    void LetGoOfUnconnected();
    void Remove(const std::shared_ptr<Client>& client);

    std::list<std::shared_ptr<Client>> _clients;
    std::map<std::string, std::shared_ptr<Client>> _lookupById;
    std::map<std::string, std::shared_ptr<Client>> _lookupByIP;
    std::list<std::weak_ptr<Client>> _unconnected; ///< peers found since, oldest first
    bool _letGoLogged = false;
    std::shared_ptr<JobMgrInstance> _jobMgr;
    std::weak_ptr<PostOffice> _postOffice;
    mutable std::mutex _lock;
};

} // namespace zb
