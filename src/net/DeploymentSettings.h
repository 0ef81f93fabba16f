#pragma once
/// DeploymentSettings: the values that differ between deployments, read from
/// assets/settings/deployment.json. Their defaults name the local server or example.com, so that
/// with no settings nothing leaves the machine.
#include <string>

#include "datastore/GamePrefs.h"
#include "framework/reflection/Record.h"
#include "net/NetworkConfig.h"

namespace zb {

/// Ids of the cloud analytics service; the push registration reads the same two.
struct AWSSettings {
    static constexpr const char* kTypeName = "AWSSettings";
    static constexpr bool kStrict = true;
    std::string _applicationId = "00000000000000000000000000000000";
    std::string _cognitoIdentityAppId = "ap-southeast-1:00000000-0000-0000-0000-000000000000";

    template <class V>
    static void Describe(V& v)
    {
        v("_applicationId", &AWSSettings::_applicationId);
        v("_cognitoIdentityAppId", &AWSSettings::_cognitoIdentityAppId);
    }
};

struct DeploymentSettings {
    static constexpr const char* kTypeName = "DeploymentSettings";
    static constexpr bool kStrict = true; // a misspelt key must not pass unnoticed
    NetworkConfig network;
    AWSSettings analytics;
    /// The test identity pool and application of the analytics test component.
    AWSSettings analyticsTest;
    /// The geo lookup's address; empty: "/json" on the game server's host.
    std::string geoLookupUrl;
    /// The object store's built-in scrambling key, the same for every installation.
    std::string storeKey = GamePrefs::kDefaultKey;
    /// The key that the desktop's sandbox store signs receipts with and the local server checks.
    std::string sandboxStoreKey;

    template <class V>
    static void Describe(V& v)
    {
        v("network", &DeploymentSettings::network);
        v("analytics", &DeploymentSettings::analytics);
        v("analyticsTest", &DeploymentSettings::analyticsTest);
        v("geoLookupUrl", &DeploymentSettings::geoLookupUrl);
        v("storeKey", &DeploymentSettings::storeKey);
        v("sandboxStoreKey", &DeploymentSettings::sandboxStoreKey);
    }

    /// Reads settings from JSON text; throws std::runtime_error naming `name` and the fault.
    static DeploymentSettings Parse(const std::string& text, const std::string& name);
    /// The settings that the game ships, assets/settings/deployment.json; throws AssetError.
    static DeploymentSettings LoadShipped();
    /// geoLookupUrl, or scheme, host and port of the production base URL followed by "/json".
    std::string GeoLookupUrl() const;
};

} // namespace zb
