/*
 * Gets a cloud client for the configured test ids and records one fixed event with it. Configure
 * must run before the component starts, since Start throws while no cloud service is set.
 */
#include "net/analytics/AnalyticsTest.h"

#include <stdexcept>

namespace zb {
namespace {

struct Setup {
    CloudAnalytics* cloud = nullptr;
    AWSSettings ids;
};

Setup& S()
{
    static Setup s;
    return s;
}

} // namespace

void AnalyticsTest::Configure(CloudAnalytics* cloud, AWSSettings testIds)
{
    S() = {cloud, std::move(testIds)};
}

void AnalyticsTest::Start()
{
    if (!S().cloud)
        throw std::runtime_error("no cloud analytics service");
    // The identity pool's region goes into the credentials; the client's own region is the
    // separate last argument below.
    const CloudCredentials credentials{S().ids._cognitoIdentityAppId, "ap-southeast-1"};
    _mgr = S().cloud->GetOrCreateClient(S().ids._applicationId, credentials, "us-east-1");
    if (!_mgr)
        throw std::runtime_error("the cloud analytics service gave no client");
    CloudEvent event;
    event.eventType = "AndroidLevelComplete";
    event.AddAttribute("LevelName", "Level1");
    event.AddAttribute("CharacterClass", "Warrior");
    event.AddAttribute("Successful", "True");
    event.metrics = {{"Score", 12345.0}, {"TimeInLevel", 64.0}};
    _mgr->RecordEvent(event);
}

} // namespace zb
