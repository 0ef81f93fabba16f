#pragma once
// The data records of the post office's jobs; private to the link.
#include <atomic>
#include <list>
#include <mutex>
#include <optional>

#include "localnet/PostOffice.h"

namespace zb {

struct PostOffice::SendData {
    std::shared_ptr<net::Socket> _sender;
    std::shared_ptr<Client> _client;
    std::optional<net::IPEndPoint> _endPoint; ///< none: the peer's preferred address
    std::shared_ptr<NetworkData> _networkData;
    Delegate<void(Job&)> _onAfterSending;
    const char* _jobName = "UDP Send";
};

struct PostOffice::DeserializationData {
    std::shared_ptr<NetworkData> _networkData;
    std::shared_ptr<Client> _client; ///< the TCP peer, or null for a datagram
    std::optional<net::IPEndPoint> _ipEndPoint;
};

/// One listener; the termination action closes its sockets from another thread.
struct PostOffice::ListenData {
    net::IPEndPoint _bindEndpoint;
    std::mutex lock;
    std::shared_ptr<net::Socket> _socket;
    /// Connections whose greeting is awaited, oldest first; each is read by a job of its own.
    std::list<std::shared_ptr<net::Socket>> _greeting;
    bool _terminated = false;

    void Set(std::shared_ptr<net::Socket> PostOffice::ListenData::* field, std::shared_ptr<net::Socket> s)
    {
        std::lock_guard l(lock);
        this->*field = std::move(s);
    }
};

} // namespace zb
