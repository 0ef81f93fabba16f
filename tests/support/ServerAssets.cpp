#include "support/ServerAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zb::test {

std::filesystem::path ServerAssetsWith(const std::filesystem::path& folder, const std::vector<AssetEdit>& edits)
{
    namespace fs = std::filesystem;
    const fs::path shipped(ZB_SOURCE_ASSETS);
    const fs::path copy = folder / "edited-server-assets";
    fs::create_directories(copy);
    for (const char* part : {"server", "data"})
        fs::copy(shipped / part, copy / part, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const AssetEdit& edit : edits) {
        const fs::path file = copy / "server" / edit.file;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string body = text.str();
        const size_t at = body.find(edit.from);
        EXPECT_NE(at, std::string::npos) << edit.file << ": " << edit.from;
        if (at == std::string::npos)
            continue;
        body.replace(at, edit.from.size(), edit.to);
        std::ofstream(file, std::ios::trunc) << body;
    }
    return copy;
}

} // namespace zb::test
