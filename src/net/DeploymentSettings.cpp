#include "net/DeploymentSettings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/json/JsonMapper.h"

namespace zb {

DeploymentSettings DeploymentSettings::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the deployment settings " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ReadJson<DeploymentSettings>(text.str());
    } catch (const JsonError& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

std::filesystem::path DeploymentSettings::DefaultFile()
{
    return std::filesystem::path(ZB_SOURCE_ASSETS) / "settings" / "deployment.json";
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
