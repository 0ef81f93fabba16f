/*
 * Ranks the device's addresses by text prefix and wraps socket calls so that callers may pass a
 * null socket. The order matters beyond display: the post office takes the first address as its
 * own endpoint.
 */
#include "localnet/SocketExtension.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace zb::SocketExtension {

std::vector<net::IPv4Address> GetLocalIPAddresses()
{
    std::vector<net::IPv4Address> addresses = net::NetworkScope::LocalAddresses();
    std::sort(addresses.begin(), addresses.end(),
              [](net::IPv4Address a, net::IPv4Address b) { return IsPreferred(a.ToString(), b.ToString()); });
    return addresses;
}

int CalculateIPComapreBoost(const std::string& ip)
{
    static const std::pair<const char*, int> kBoosts[] = {
        {"192.168.50.", 100}, {"192.168.1.", 50}, {"10.100.", 30}, {"25.", 20}, {"192.168.", 10}};
    for (const auto& [prefix, boost] : kBoosts)
        if (ip.starts_with(prefix))
            return boost;
    return 0;
}

bool IsPreferred(const std::string& a, const std::string& b)
{
    const int boostA = CalculateIPComapreBoost(a), boostB = CalculateIPComapreBoost(b);
    if (boostA != boostB)
        return boostA > boostB;
    return a < b;
}

void SafeClose(const std::shared_ptr<net::Socket>& s)
{
    if (s)
        s->Shutdown();
}

void ShutdownAndClose(const std::shared_ptr<net::Socket>& s)
{
    try {
        if (s)
            s->Shutdown();
    } catch (const std::exception& e) {
        Log::Error("engine", "closing a socket failed: {}", e.what());
    }
}

void EnableUDPBroadcast(const std::shared_ptr<net::Socket>& s)
{
    if (s)
        s->EnableBroadcast();
}

} // namespace zb::SocketExtension
