#include "net/DeploymentSettings.h"

#include <stdexcept>

#include "framework/json/JsonMapper.h"
#include "platform/Assets.h"

namespace zb {

DeploymentSettings DeploymentSettings::Parse(const std::string& text, const std::string& name)
{
    try {
        return ReadJson<DeploymentSettings>(text);
    } catch (const JsonError& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
}

DeploymentSettings DeploymentSettings::LoadShipped()
{
    static constexpr const char* kFile = "settings/deployment.json";
    return Parse(Assets::ReadText(kFile), kFile);
}

std::string DeploymentSettings::GeoLookupUrl() const
{
    if (!geoLookupUrl.empty())
        return geoLookupUrl;
    const std::string& base = network._prodBaseUrl;
    const size_t scheme = base.find("://");
    const size_t hostEnd = scheme == std::string::npos ? std::string::npos : base.find('/', scheme + 3);
    return base.substr(0, hostEnd) + "/json";
}

} // namespace zb
