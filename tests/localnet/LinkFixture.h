#pragma once
// Two or more link users in one process on loopback, each with a discovery identifier of its own,
// on ports that nothing else holds.
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "framework/FrameworkFixture.h"
#include "localnet/DebugNetwork.h"
#include "platform/KeyValueSettings.h"

namespace zb::test {

/// A loopback port free for both TCP and UDP right now. It is taken below the kernel's range of
/// ephemeral ports, which the other tests' client connections draw from while this one runs.
inline int FreePort()
{
    static std::atomic<int> next{20000 + static_cast<int>(std::random_device{}() % 10000)};
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int port = 20000 + (next++ - 20000) % 12000;
        try {
            auto tcp = net::Socket::Create(net::Socket::Kind::Tcp);
            tcp->Bind({net::IPv4Address::Loopback(), port});
            auto udp = net::Socket::Create(net::Socket::Kind::Udp);
            udp->Bind({net::IPv4Address::Loopback(), port});
            return port;
        } catch (const net::SocketError&) {
        }
    }
    throw std::runtime_error("no free port");
}

class LinkTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        RegisterLinkTypes();
    }
    void TearDown() override
    {
        for (auto& n : services)
            n->Close();
        services.clear();
        Broadcaster::SetSettings(nullptr);
        FrameworkTest::TearDown();
    }
    /// A debug service on its own post office that announces itself to `otherPort` too.
    std::shared_ptr<DebugNetwork> Service(const char* name, int port, int otherPort)
    {
        settings.push_back(std::make_unique<KeyValueSettings>());
        Broadcaster::SetSettings(settings.back().get());
        auto service = std::make_shared<DebugNetwork>();
        service->Configure(port, otherPort);
        service->Initialize(PostOffice::Create(name, port, true));
        services.push_back(service);
        return service;
    }
    /// Steps frames until the condition holds, for at most `limitSeconds` of real time. Game time
    /// follows real time, so that the link's time limits mean what they say against real sockets.
    bool Pump(const std::function<bool()>& condition, double limitSeconds = 20)
    {
        using Steady = std::chrono::steady_clock;
        const auto start = Steady::now();
        auto last = start;
        while (!condition()) {
            const auto now = Steady::now();
            if (now - start > std::chrono::duration<double>(limitSeconds))
                return false;
            Step(std::chrono::duration<double>(now - last).count());
            last = now;
            std::this_thread::yield();
        }
        return true;
    }

    std::vector<std::unique_ptr<KeyValueSettings>> settings;
    std::vector<std::shared_ptr<DebugNetwork>> services;
};

} // namespace zb::test
