/*
 * Checks the settings bundled with the program against fixed values, and checks that parsing is
 * strict about key names. Changing a bundled URL, schema or store key means changing this test
 * with it.
 */
#include "net/DeploymentSettings.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(DeploymentSettings, BundledFileNamesOnlyTheLocalServerOrExampleCom)
{
    const DeploymentSettings settings = DeploymentSettings::LoadShipped();
    EXPECT_EQ(settings.network._prodBaseUrl, "http://127.0.0.1:8080/zipquell/");
    EXPECT_EQ(settings.network._localBaseUrl, "http://127.0.0.1:8080/zipquell/");
    EXPECT_EQ(settings.network._devBaseUrl, "https://dev.example.com/zipquell/");
    EXPECT_EQ(settings.network._schema, "nomlet");
    EXPECT_EQ(settings.GeoLookupUrl(), "http://127.0.0.1:8080/json");
    // For the ids only the length is pinned: another value of the same length passes, while a
    // truncated one fails.
    EXPECT_EQ(settings.analytics._applicationId.size(), 32u);
    EXPECT_EQ(settings.analytics._cognitoIdentityAppId.size(), 51u);
    EXPECT_EQ(settings.analyticsTest._applicationId.size(), 32u);
    EXPECT_EQ(settings.analyticsTest._cognitoIdentityAppId.size(), 51u);
    EXPECT_EQ(settings.storeKey, "Zb7qLm2vR9xKt4W"); // files written under it must stay readable
}

TEST(DeploymentSettings, RefusesMisspeltKeysAndNamesTheFile)
{
    try {
        // The key differs from the real `_prodBaseUrl` only in letter case. The second argument is
        // just the name to show in the error, which must give both file and key.
        DeploymentSettings::Parse(R"({"network":{"_prodBaseURL":"x"}})", "zb-deployment-test.json");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("zb-deployment-test.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("_prodBaseURL"), std::string::npos);
    }
}

} // namespace
} // namespace zb
