#pragma once
/// Socket chores shared by the peers and the post office, and the address preference: addresses of
/// the usual home and office ranges come first, so that a peer is reached on the network the
/// developer most likely shares with it.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Socket.h"

namespace zb::SocketExtension {

/// The device's own IPv4 addresses, best first; possibly empty.
std::vector<net::IPv4Address> GetLocalIPAddresses();
/// 100 for "192.168.50.", 50 for "192.168.1.", 30 for "10.100.", 20 for "25.", 10 for "192.168.",
/// else 0: the first prefix that matches.
int CalculateIPComapreBoost(const std::string& ip);
/// Higher boost first, then the texts in ascending order.
bool IsPreferred(const std::string& a, const std::string& b);
/// Shuts down (waking blocked calls) and lets go; swallows every error.
void SafeClose(const std::shared_ptr<net::Socket>& s);
/// The same, with an error while closing written to the engine's log.
void ShutdownAndClose(const std::shared_ptr<net::Socket>& s);
void EnableUDPBroadcast(const std::shared_ptr<net::Socket>& s);

} // namespace zb::SocketExtension
