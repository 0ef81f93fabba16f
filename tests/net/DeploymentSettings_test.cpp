#include "net/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zb {
namespace {

TEST(DeploymentSettings, BundledFileNamesOnlyTheLocalServerOrExampleCom)
{
    const DeploymentSettings settings = DeploymentSettings::Load(DeploymentSettings::DefaultFile());
    EXPECT_EQ(settings.network._prodBaseUrl, "http://127.0.0.1:8080/zipquell/");
    EXPECT_EQ(settings.network._localBaseUrl, "http://127.0.0.1:8080/zipquell/");
    EXPECT_EQ(settings.network._devBaseUrl, "https://dev.example.com/zipquell/");
    EXPECT_EQ(settings.network._schema, "nomlet");
    EXPECT_EQ(settings.GeoLookupUrl(), "http://127.0.0.1:8080/json");
    EXPECT_EQ(settings.analytics._applicationId.size(), 32u);
    EXPECT_EQ(settings.analytics._cognitoIdentityAppId.size(), 51u);
}

TEST(DeploymentSettings, RefusesMisspeltKeysAndNamesTheFile)
{
    const auto file = std::filesystem::temp_directory_path() / "zb-deployment-test.json";
    std::ofstream(file) << R"({"network":{"_prodBaseURL":"x"}})";
    try {
        DeploymentSettings::Load(file);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("zb-deployment-test.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("_prodBaseURL"), std::string::npos);
    }
    std::filesystem::remove(file);
}

} // namespace
} // namespace zb
