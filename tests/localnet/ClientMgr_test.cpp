#include "localnet/ClientMgr.h"

#include <gtest/gtest.h>

#include "framework/FrameworkFixture.h"
#include "localnet/SocketExtension.h"

namespace zb {
namespace {

net::IPv4Address Ip(const char* text)
{
    return *net::IPv4Address::Parse(text);
}

TEST(ClientMgr, AddressesSortByPreferenceAndStayUnique)
{
    ClientMgr mgr({}, nullptr);
    bool isNew = false;
    auto peer = mgr.AddOrUpdateClient(isNew, "first", "g1", false, 55558, Ip("10.0.0.7"));
    EXPECT_TRUE(isNew);
    mgr.AddOrUpdateClient(isNew, "renamed", "g1", false, 55558, Ip("192.168.1.20"));
    EXPECT_FALSE(isNew);
    mgr.AddOrUpdateClient(isNew, "first", "g1", false, 55558, Ip("192.168.50.3"));
    mgr.AddOrUpdateClient(isNew, "first", "g1", false, 55558, Ip("192.168.50.3"));
    mgr.AddOrUpdateClient(isNew, "first", "g1", false, 6000, Ip("192.168.50.3"));
    EXPECT_EQ(peer->Name(), "first");
    EXPECT_EQ(peer->AddressCount(), 4);
    EXPECT_EQ(peer->GetAddressStrings(),
              (std::vector<std::string>{"192.168.50.3", "192.168.50.3", "192.168.1.20", "10.0.0.7"}));
    EXPECT_EQ(peer->PreferredAddress().ToString(), "192.168.50.3:55558");

    test::LogCapture log;
    peer->SetPreferredIPIndex(4);
    EXPECT_TRUE(log.Contains("index out of bound"));
    EXPECT_EQ(peer->PreferredIPIndex(), 0);
}

TEST(ClientMgr, BoostTable)
{
    const std::pair<const char*, int> cases[] = {{"192.168.50.9", 100}, {"192.168.1.9", 50}, {"10.100.2.3", 30},
                                                 {"25.1.1.1", 20},      {"192.168.7.1", 10}, {"127.0.0.1", 0}};
    for (const auto& [ip, boost] : cases)
        EXPECT_EQ(SocketExtension::CalculateIPComapreBoost(ip), boost) << ip;
}

TEST(ClientMgr, EditorAndGameCopyAreTwoPeersUnderTheirOwnKeys)
{
    ClientMgr mgr({}, nullptr);
    EXPECT_TRUE(mgr.GetClients().empty());
    bool isNew = false;
    auto game = mgr.AddOrUpdateClient(isNew, "pc", "G", false, 55558, Ip("127.0.0.1"));
    auto editor = mgr.AddOrUpdateClient(isNew, "pc", "G", true, 55559, Ip("127.0.0.1"));
    EXPECT_NE(game, editor);
    EXPECT_EQ(game->ID(), "G");
    EXPECT_EQ(editor->ID(), "E_G");
    EXPECT_EQ(ClientMgr::MakeIPKey(true, Ip("127.0.0.1")), "E127.0.0.1");
    EXPECT_EQ(mgr.GetClientByIP(Ip("127.0.0.1"), true, true), editor);
    EXPECT_EQ(mgr.GetClientByIP(Ip("127.0.0.1"), false, true), game);

    // A datagram is matched by address and preferred port.
    EXPECT_EQ(mgr.GetClientByIP(net::IPEndPoint{Ip("127.0.0.1"), 55559}, true), editor);
    test::LogCapture log;
    EXPECT_EQ(mgr.GetClientByIP(net::IPEndPoint{Ip("127.0.0.1"), 4000}, false), nullptr);
    EXPECT_TRUE(log.Contains("client cannot be found: 127.0.0.1"));

    EXPECT_TRUE(mgr.GetConnectedClients(false).empty());
    mgr.Clear();
    EXPECT_TRUE(mgr.GetClients().empty());
    EXPECT_EQ(mgr.GetClientByIP(Ip("127.0.0.1"), false, true), nullptr);
}

TEST(ClientMgr, ALaterPeerTakesOverAnAddress)
{
    test::LogCapture log;
    ClientMgr mgr({}, nullptr);
    bool isNew = false;
    mgr.AddOrUpdateClient(isNew, "a", "A", false, 1000, Ip("127.0.0.1"));
    auto b = mgr.AddOrUpdateClient(isNew, "b", "B", false, 2000, Ip("127.0.0.1"));
    EXPECT_TRUE(log.Contains("different client have the same IP: 127.0.0.1"));
    EXPECT_EQ(mgr.GetClientByIP(Ip("127.0.0.1"), false, true), b);
    EXPECT_EQ(mgr.GetClients().size(), 2u);
}

TEST(ClientMgr, ATransientPeerHasOneAddressWithoutPort)
{
    Client transient(Ip("127.0.0.9"), nullptr);
    EXPECT_EQ(transient.GetAddressStrings(), (std::vector<std::string>{"127.0.0.9"}));
    EXPECT_EQ(transient.PreferredAddress()._port, -1);
    EXPECT_EQ(transient.ID(), "");
}

} // namespace
} // namespace zb
