/*
 * Registers the peers that discovery reports and finds them again by id or IP. AddOrUpdateClient
 * enters a peer into the list and both maps, and Remove takes it out of them, so those three have
 * to change together. An incoming connection reaches its peer through the IP map, which means that
 * the peer must have been discovered first. Calls that run code of the peers loop over a copy of
 * the list.
 */
#include "localnet/ClientMgr.h"

#include "framework/util/L.h"
#include "localnet/LinkConstants.h"
#include "localnet/PostOffice.h"
#include "localnet/SocketExtension.h"

namespace zb {

ClientMgr::ClientMgr(std::weak_ptr<PostOffice> postOffice, std::shared_ptr<JobMgrInstance> jobMgr)
    : _jobMgr(std::move(jobMgr)), _postOffice(std::move(postOffice))
{}

std::string ClientMgr::MakeID(bool isEditor, const std::string& guid)
{
    // For the GUID "ab12" an editor gets "E_ab12" and any other peer "ab12", so both can be
    // registered side by side.
    return isEditor ? "E_" + guid : guid;
}

std::string ClientMgr::MakeIPKey(bool isEditor, net::IPv4Address ipAddress)
{
    // There is no underscore here, unlike in the id. Remove builds the same key by hand from
    // address texts, so both places must change together.
    return isEditor ? "E" + ipAddress.ToString() : ipAddress.ToString();
}

std::string ClientMgr::MachineName() const
{
    auto po = _postOffice.lock();
    return po ? po->MachineName() : std::string();
}

std::shared_ptr<Client> ClientMgr::AddOrUpdateClient(bool& isNew, const std::string& name, const std::string& guid,
                                                     bool isEditor, int port, net::IPv4Address ipAddress)
{
    const std::string id = MakeID(isEditor, guid);
    std::lock_guard lock(_lock);
    std::shared_ptr<Client> client;
    // A known id keeps its peer object, name and connection; only the address may be new.
    if (auto it = _lookupById.find(id); it != _lookupById.end()) {
        client = it->second;
        isNew = false;
    } else {
        isNew = true;
        client = std::make_shared<Client>(id, name, guid, _postOffice, _jobMgr, isEditor);
        _clients.push_back(client);
        // List iterators stay valid while other entries come and go, so Remove can unlink the peer
        // without a search.
        client->_llNode = std::prev(_clients.end());
        _lookupById[id] = client;
        _unconnected.push_back(client);
        LetGoOfUnconnected();
    }
    client->AddAddressIfNotExist(ipAddress, port);
    const std::string key = MakeIPKey(client->IsEditor(), ipAddress);
    if (auto it = _lookupByIP.find(key); it != _lookupByIP.end()) {
        // Compared by id. If another peer holds the key, the newcomer takes it over, and the older
        // one stays reachable by id and in the list.
        if (it->second->ID() == client->ID())
            return client;
        L::e(kLinkChannel, "different client have the same IP: " + ipAddress.ToString());
    }
    _lookupByIP[key] = client;
    return client;
}

void ClientMgr::LetGoOfUnconnected()
{
    // The list also holds peers that have connected since or are gone; those are dropped from it on
    // the way, so each entry is looked at a bounded number of times.
    for (auto it = _unconnected.begin(); it != _unconnected.end() && _unconnected.size() > kMaxUnconnectedPeers;) {
        auto client = it->lock();
        // The pointer is compared too, because the same id may meanwhile belong to a newer peer
        // object.
        const auto known = client ? _lookupById.find(client->ID()) : _lookupById.end();
        const bool gone = known == _lookupById.end() || known->second != client || client->EverConnected();
        if (gone) {
            it = _unconnected.erase(it);
            continue;
        }
        // A peer that is just connecting is passed over, and the next oldest is tried.
        if (client->ClientState() != ClientState::Disconnected) {
            ++it;
            continue;
        }
        if (!std::exchange(_letGoLogged, true))
            L::w(kLinkChannel, "more than " + std::to_string(kMaxUnconnectedPeers) +
                                   " peers never connected; the oldest of them are let go");
        Remove(client);
        it = _unconnected.erase(it);
    }
}

void ClientMgr::Remove(const std::shared_ptr<Client>& client)
{
    // The peer must still be in the list, since its iterator is used unchecked.
    _clients.erase(client->_llNode);
    _lookupById.erase(client->ID());
    // Two ports on one IP give the same key twice; the second lookup simply finds nothing. The
    // "N/A" of a peer without addresses matches no key.
    for (const std::string& address : client->GetAddressStrings()) {
        auto it = _lookupByIP.find((client->IsEditor() ? "E" : "") + address);
        // The key may have passed to another peer, whose entry must stay.
        if (it != _lookupByIP.end() && it->second == client)
            _lookupByIP.erase(it);
    }
}

std::vector<std::shared_ptr<Client>> ClientMgr::GetClients() const
{
    // A copy, so a caller's loop stays valid if the registry changes while it runs.
    return {_clients.begin(), _clients.end()};
}

std::vector<std::shared_ptr<Client>> ClientMgr::GetConnectedClients(bool excludeEditors) const
{
    std::vector<std::shared_ptr<Client>> out;
    for (const auto& c : _clients)
        if (c->ClientState() == ClientState::Connected && !(excludeEditors && c->IsEditor()))
            out.push_back(c);
    return out;
}

std::shared_ptr<Client> ClientMgr::GetClientByIP(net::IPv4Address ipAddress, bool isEditor, bool ignoreError)
{
    std::lock_guard lock(_lock);
    if (auto it = _lookupByIP.find(MakeIPKey(isEditor, ipAddress)); it != _lookupByIP.end())
        return it->second;
    if (!ignoreError)
        L::e(kLinkChannel, "client cannot be found: " + ipAddress.ToString() + " machine: " + MachineName());
    return nullptr;
}

std::shared_ptr<Client> ClientMgr::GetClientByIP(const net::IPEndPoint& endPoint, bool ignoreError)
{
    std::lock_guard lock(_lock);
    // An editor and another peer can share an IP under two keys; the port of the preferred address
    // decides between them.
    for (bool editor : {false, true}) {
        auto it = _lookupByIP.find(MakeIPKey(editor, endPoint.address));
        if (it != _lookupByIP.end() && it->second->PreferredAddress()._port == endPoint.port)
            return it->second;
    }
    if (!ignoreError)
        L::e(kLinkChannel, "client cannot be found: " + endPoint.address.ToString() + " machine: " + MachineName());
    return nullptr;
}

std::shared_ptr<Client> ClientMgr::SetSocket(std::shared_ptr<net::Socket> socket, bool isEditor)
{
    // This method owns the socket it is given: without a remote end point or a registered peer, it
    // is closed here.
    const auto remote = socket ? socket->RemoteEndPoint() : std::nullopt;
    if (!remote) {
        SocketExtension::ShutdownAndClose(socket);
        return nullptr;
    }
    L::w(kLinkChannel, "remote connected: " + remote->address.ToString() + ":" + std::to_string(remote->port));
    // Looked up without the port, since the connecting side of a TCP connection normally uses a
    // temporary port rather than the one it announced.
    auto client = GetClientByIP(remote->address, isEditor, false);
    if (!client) {
        SocketExtension::ShutdownAndClose(socket);
        return nullptr;
    }
    client->SetSocket(std::move(socket));
    return client;
}

void ClientMgr::Suspend()
{
    for (const auto& c : GetClients())
        c->Suspend();
}

void ClientMgr::Resume()
{
    for (const auto& c : GetClients())
        c->Resume();
}

void ClientMgr::Shutdown()
{
    // The peers are disconnected but stay registered; only Clear forgets them.
    for (const auto& c : GetClients())
        c->Disconnect();
}

void ClientMgr::Clear()
{
    std::lock_guard lock(_lock);
    _clients.clear();
    _lookupById.clear();
    _lookupByIP.clear();
    _unconnected.clear();
}

} // namespace zb
