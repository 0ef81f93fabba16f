/*
 * Copies the shipped data into a test's folder and changes only the copy. ServerAssetsWith
 * replaces pieces of text, while the class merges JSON values: Config and Server are Patch on a
 * fixed file, and each returns the object so that calls can be chained.
 */
#include "support/ServerAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#ifndef ZB_SOURCE_ASSETS
// Without a path from the build, the assets are looked up from the working directory.
#define ZB_SOURCE_ASSETS "assets"
#endif

namespace zb::test {

std::filesystem::path ServerAssetsWith(const std::filesystem::path& folder, const std::vector<AssetEdit>& edits)
{
    namespace fs = std::filesystem;
    const fs::path shipped(ZB_SOURCE_ASSETS);
    const fs::path copy = folder / "edited-server-assets";
    fs::create_directories(copy);
    // Overwriting brings back the shipped text when the folder already holds an edited copy.
    for (const char* part : {"server", "data", "settings"})
        fs::copy(shipped / part, copy / part, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Each edit reads the file afresh, so later edits see earlier ones. Only the first match is
    // replaced.
    for (const AssetEdit& edit : edits) {
        const fs::path file = copy / "server" / edit.file;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string body = text.str();
        const size_t at = body.find(edit.from);
        EXPECT_NE(at, std::string::npos) << edit.file << ": " << edit.from;
        // EXPECT_NE records the failure but runs on, and replace would throw at npos.
        if (at == std::string::npos)
            continue;
        body.replace(at, edit.from.size(), edit.to);
        std::ofstream(file, std::ios::trunc) << body;
    }
    return copy;
}

// Copies without overwriting, so a second object on the same folder throws at the first file
// already there.
ServerAssets::ServerAssets(const std::filesystem::path& folder) : _path(folder / "server-assets")
{
    const std::filesystem::path shipped(ZB_SOURCE_ASSETS);
    std::filesystem::create_directories(_path);
    for (const char* part : {"server", "data", "settings"})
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
        // Scoped so that the file is closed before it is opened again for writing.
        std::ifstream in(target);
        in >> document;
    }
    // A merge patch merges objects, replaces arrays whole and removes a key whose value is null.
    document.merge_patch(values);
    std::ofstream(target) << document.dump(1);
    return *this;
}

} // namespace zb::test
