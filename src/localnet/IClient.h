#pragma once
/// A peer of the local network link as code outside the link sees it: another copy of the app or
/// the development editor, its connection state and its preferred address.
#include <cstdint>
#include <string>

#include "platform/net/Socket.h"

namespace zb {

enum class ClientState : int32_t { Disconnected = 0, Connecting = 1, Connected = 2 };

/// One address of a peer; its text form is "a.b.c.d:port".
struct Address {
    net::IPv4Address _ipAddress;
    int32_t _port = 0;

    std::string ToString() const { return _ipAddress.ToString() + ":" + std::to_string(_port); }
    bool operator==(const Address&) const = default;
};

class IClient {
public:
    virtual ~IClient() = default;
    virtual std::string Name() const = 0;
    virtual zb::ClientState ClientState() const = 0;
    virtual std::string ID() const = 0;
    virtual std::string GUID() const = 0;
    virtual bool IsEditor() const = 0;
    virtual Address PreferredAddress() const = 0;
};

} // namespace zb
