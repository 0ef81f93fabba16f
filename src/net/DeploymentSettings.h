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

/// The cloud user pool of the sign-in test panel. The region is the part of the pool id before "_".
struct UserPoolSettings {
    static constexpr const char* kTypeName = "UserPoolSettings";
    static constexpr bool kStrict = true;
    std::string _appClientId = "5k3ndq8rx0vbt2mz7wa9fhc4lp"; ///< 26 lower-case letters and digits
    std::string _userPoolId = "ap-southeast-1_Zb7Qp2Kx9";
    std::string _userPoolName = "Zb7Qp2Kx9";

    template <class V>
    static void Describe(V& v)
    {
        v("_appClientId", &UserPoolSettings::_appClientId);
        v("_userPoolId", &UserPoolSettings::_userPoolId);
        v("_userPoolName", &UserPoolSettings::_userPoolName);
    }

    std::string Region() const { return _userPoolId.substr(0, _userPoolId.find('_')); }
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
    UserPoolSettings userPool;
    /// Where the settings screen's support mail goes before the game configuration names an address.
    std::string supportEmail = "support@example.com";

    template <class V>
    static void Describe(V& v)
    {
        v("network", &DeploymentSettings::network);
        v("analytics", &DeploymentSettings::analytics);
        v("analyticsTest", &DeploymentSettings::analyticsTest);
        v("geoLookupUrl", &DeploymentSettings::geoLookupUrl);
        v("storeKey", &DeploymentSettings::storeKey);
        v("sandboxStoreKey", &DeploymentSettings::sandboxStoreKey);
        v("userPool", &DeploymentSettings::userPool);
        v("supportEmail", &DeploymentSettings::supportEmail);
    }

    /// Reads settings from JSON text; throws std::runtime_error naming `name` and the fault.
    static DeploymentSettings Parse(const std::string& text, const std::string& name);
    /// The settings that the game ships, assets/settings/deployment.json; throws AssetError.
    static DeploymentSettings LoadShipped();
    /// geoLookupUrl, or scheme, host and port of the production base URL followed by "/json".
    std::string GeoLookupUrl() const;
};

} // namespace zb
