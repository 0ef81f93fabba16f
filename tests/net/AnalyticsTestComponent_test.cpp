/*
 * Checks that the sample analytics component, when it starts, asks the configured cloud service
 * for a client and records one fixed event through it. A single recording object plays both the
 * service and its client, so the ids asked for and the events end up in one place. The fixture
 * hands it over through a static Configure before a component starts, and takes it back in
 * TearDown.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "framework/FrameworkFixture.h"
#include "net/analytics/AnalyticsTest.h"

namespace zb {
namespace {

/// Notes the client it was asked for and the events recorded.
struct RecordingCloud final : CloudAnalytics, CloudAnalyticsClient {
    std::string applicationId, poolId, poolRegion, region;
    std::vector<CloudEvent> events;
    bool fail = false;

    std::shared_ptr<CloudAnalyticsClient> GetOrCreateClient(const std::string& app, const CloudCredentials& credentials,
                                                            const std::string& clientRegion) override
    {
        // Thrown before anything is noted, so a failed call leaves the record empty.
        if (fail)
            throw std::runtime_error("no credentials");
        applicationId = app;
        poolId = credentials.identityPoolId;
        poolRegion = credentials.region;
        region = clientRegion;
        // An aliasing shared_ptr with no owner: it points to this object but never deletes it. The
        // fixture's member must outlive the client.
        return std::shared_ptr<CloudAnalyticsClient>(std::shared_ptr<void>(), this);
    }
    void RecordEvent(const CloudEvent& event) override { events.push_back(event); }
};

class AnalyticsTestComponent : public test::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        AWSSettings ids;
        ids._applicationId = "0123456789abcdef0123456789abcdef";
        ids._cognitoIdentityAppId = "ap-southeast-1:11111111-2222-3333-4444-555555555555";
        AnalyticsTest::Configure(&cloud, ids);
    }
    void TearDown() override
    {
        // Clears the static pointer while the recorder it refers to still exists.
        AnalyticsTest::Configure(nullptr, {});
        FrameworkTest::TearDown();
    }
    RecordingCloud cloud;
};

TEST_F(AnalyticsTestComponent, SendsOneSampleEventUnderItsOwnIdsWhenItStarts)
{
    SceneObject::Create("AnalyticsTest")->AddComponent<AnalyticsTest>();
    Step();
    // The extra steps would expose an event sent every frame; the count below must still be one.
    Steps(3);
    EXPECT_EQ(cloud.applicationId, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(cloud.poolId, "ap-southeast-1:11111111-2222-3333-4444-555555555555");
    // The pool's region is the part of the identity pool id before the colon. The client's region
    // is a separate value and does not follow it.
    EXPECT_EQ(cloud.poolRegion, "ap-southeast-1");
    EXPECT_EQ(cloud.region, "us-east-1");
    ASSERT_EQ(cloud.events.size(), 1u);
    const CloudEvent& e = cloud.events[0];
    EXPECT_EQ(e.eventType, "AndroidLevelComplete");
    EXPECT_EQ(e.attributes, (std::vector<std::pair<std::string, std::string>>{
                                {"LevelName", "Level1"}, {"CharacterClass", "Warrior"}, {"Successful", "True"}}));
    EXPECT_EQ(e.metrics, (std::vector<std::pair<std::string, double>>{{"Score", 12345.0}, {"TimeInLevel", 64.0}}));
}

TEST_F(AnalyticsTestComponent, AFailureOfTheServiceIsLoggedByTheEngine)
{
    cloud.fail = true;
    SceneObject::Create("AnalyticsTest")->AddComponent<AnalyticsTest>();
    Step();
    // The component does not catch the failure itself: it reaches the engine, which counts one
    // exception.
    EXPECT_EQ(NewExceptions(), 1);
    EXPECT_TRUE(cloud.events.empty());
}

} // namespace
} // namespace zb
