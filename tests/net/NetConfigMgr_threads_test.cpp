/*
 * Tests how NetConfigMgr fetches the index document, hands it to an AwsConfig consumer and tries
 * again when that fails. GetConfiguration creates the consumer and, when fetching is enabled,
 * starts the fetch; frames then carry the status from UPDATING to READY. The enabled flag, the
 * listeners and the manager are static, so the fixture resets them after each test.
 */
#include "net/NetConfigMgr.h"

#include <gtest/gtest.h>

#include <atomic>

#include "NetFixture.h"

namespace zb {
namespace {

using test::NetTest;
using Status = NetConfigMgr::NetConfigStatus;

class NetConfigTest : public NetTest {
protected:
    void TearDown() override
    {
        // Done before the base class takes the framework down, and with the flag cleared, so that
        // no later test inherits a consumer or a running fetch.
        NetConfigMgr::StaticCleanup();
        NetConfigMgr::Enabled = false;
        NetTest::TearDown();
    }
};

// The consumer is handed out even while fetching is off, and a second call returns the same one;
// it merely stays unconfigured.
TEST_F(NetConfigTest, SwitchedOffItFetchesNothing)
{
    StartServer();
    auto config = NetConfigMgr::Inst().GetConfiguration<AwsConfig>();
    NetConfigMgr::Inst().SetUserID("someone");
    Steps(5);
    EXPECT_FALSE(config->IsConfigured);
    EXPECT_EQ(NetConfigMgr::Inst().Status, Status::UNINITIALIZED);
    EXPECT_EQ(NetConfigMgr::Inst().GetConfiguration<AwsConfig>(), config);
    EXPECT_TRUE(client->SentSoFar().empty());
}

TEST_F(NetConfigTest, RefusedDocumentIsFetchedAgainAfterTenSeconds)
{
    std::atomic<int> fetches{0};
    std::string body;
    loopback.server().Post("/zipquell/index", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        // The first reply has a valid token but no "_links", so the consumer refuses it; the
        // second is complete.
        if (fetches++ == 0) // no index yet: refused by the consumer
            res.set_content(R"({"deviceToken":{"access_token":"t","token_type":"Bearer"}})", "application/json");
        else
            res.set_content(R"({"_links":{"login":{"href":"https://example.com/login"},"bare":{}},)"
                            R"("deviceToken":{"access_token":"t2","token_type":"Bearer","exp":"1767225600000"}})",
                            "application/json");
    });
    StartServer();
    NetConfigMgr::Enabled = true;
    int announced = 0;
    const NetConfigMgr::Listener first = [&](BaseNetConfig&, bool available) { announced += available; };
    NetConfigMgr::AddConfigurationAvailableListener(first);
    auto config = NetConfigMgr::Inst().GetConfiguration<AwsConfig>();
    // The announcement comes from creating the consumer, before any document has arrived.
    EXPECT_EQ(announced, 1);
    ASSERT_TRUE(FramesUntil([&] { return client->finished == 1 && NetConfigMgr::Inst().Status == Status::UPDATING; }));
    const double firstAt = clock.SteadySeconds();
    ASSERT_TRUE(FramesMovingWhileIdle([&] { return NetConfigMgr::Inst().Status == Status::READY; }));
    EXPECT_EQ(fetches, 2);
    // At least 10 s and not exactly, since idle frames move the clock in steps of half a second.
    EXPECT_GE(clock.SteadySeconds() - firstAt, 10.0);
    EXPECT_EQ(body, R"({"deviceid":")" + DeviceID::Get() + "\"}");
    EXPECT_TRUE(config->IsConfigured);
    EXPECT_EQ(config->AccessToken, "t2");
    // "exp" came as a string of digits and is stored as a 64-bit number.
    EXPECT_EQ(config->Expiration, 1767225600000);
    EXPECT_EQ(config->GetUrlForKey("login"), "https://example.com/login");
    EXPECT_EQ(config->GetUrlForKey("bare"), ""); // an entry without "href" is skipped
    int later = 0;
    const NetConfigMgr::Listener second = [&](BaseNetConfig&, bool available) { later += available; };
    NetConfigMgr::AddConfigurationAvailableListener(second);
    EXPECT_EQ(later, 1); // told at once of the consumer that exists
    // Both listeners capture counters of this test by reference, so they are removed before those
    // go out of scope.
    NetConfigMgr::RemoveConfigurationAvailableListener(first);
    NetConfigMgr::RemoveConfigurationAvailableListener(second);
}

// A document needs "_links", which may be empty, a non-empty access token and a token type. "exp"
// may be absent (0), a number or a string that is a number as a whole: "12h" is refused and leaves
// 0, not 12.
TEST_F(NetConfigTest, TokenRules)
{
    struct Case {
        const char* document;
        bool accepted;
        int64_t expiration;
    };
    const Case cases[] = {
        {R"({"_links":{},"deviceToken":{"access_token":"a","token_type":"b"}})", true, 0},
        {R"({"_links":{},"deviceToken":{"access_token":"a","token_type":"b","exp":42}})", true, 42},
        {R"({"_links":{},"deviceToken":{"access_token":"a","token_type":"b","exp":"soon"}})", false, 0},
        {R"({"_links":{},"deviceToken":{"access_token":"a","token_type":"b","exp":"12h"}})", false, 0},
        {R"({"_links":{},"deviceToken":{"access_token":"","token_type":"b"}})", false, 0},
        {R"({"_links":{},"deviceToken":{"access_token":"a"}})", false, 0},
        {R"({"deviceToken":{"access_token":"a","token_type":"b"}})", false, 0},
        {R"({"_links":{}})", false, 0},
    };
    for (const Case& c : cases) {
        // A new consumer for each case, so that no expiration is left over from the one before.
        AwsConfig config;
        const JsonValue document = Json::Parse(c.document);
        EXPECT_EQ(config.Configure(&document.AsObject()), c.accepted) << c.document;
        EXPECT_EQ(config.Expiration, c.expiration) << c.document;
    }
    AwsConfig config;
    // A missing document is refused like a bad one.
    EXPECT_FALSE(config.Configure(nullptr));
}

TEST_F(NetConfigTest, AFetchThatCannotBeIssuedIsRetried)
{
    NetConfigMgr::Enabled = true; // no network manager: the request cannot be built
    NetConfigMgr::Inst().GetConfiguration<AwsConfig>();
    // The failure to issue the request does not reach the caller of GetConfiguration; the status
    // stays UPDATING, with a retry to come.
    EXPECT_EQ(NetConfigMgr::Inst().Status, Status::UPDATING);
    loopback.server().Post("/zipquell/index", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"_links":{},"deviceToken":{"access_token":"a","token_type":"b"}})", "application/json");
    });
    StartServer();
    // Once StartServer has made a manager, the idle frames carry the clock to the retry, which
    // then succeeds.
    ASSERT_TRUE(FramesMovingWhileIdle([&] { return NetConfigMgr::Inst().Status == Status::READY; }));
}

} // namespace
} // namespace zb
