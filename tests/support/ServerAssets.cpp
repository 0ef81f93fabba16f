#include "support/ServerAssets.h"

#include <fstream>

#ifndef ZB_SOURCE_ASSETS
#define ZB_SOURCE_ASSETS "assets"
#endif

namespace zb::test {

ServerAssets::ServerAssets(const std::filesystem::path& folder) : _path(folder / "server-assets")
{
    const std::filesystem::path shipped(ZB_SOURCE_ASSETS);
    std::filesystem::create_directories(_path);
    for (const char* part : {"server", "data"})
        std::filesystem::copy(shipped / part, _path / part, std::filesystem::copy_options::recursive);
}

ServerAssets& ServerAssets::Config(const nlohmann::json& values)
{
    return Patch("server/game_config.json", values);
}

ServerAssets& ServerAssets::Server(const nlohmann::json& values)
{
    return Patch("server/server.json", values);
}

ServerAssets& ServerAssets::Patch(const std::string& file, const nlohmann::json& values)
{
    const std::filesystem::path target = _path / file;
    nlohmann::json document;
    {
        std::ifstream in(target);
        in >> document;
    }
    document.merge_patch(values);
    std::ofstream(target) << document.dump(1);
    return *this;
}

} // namespace zb::test
