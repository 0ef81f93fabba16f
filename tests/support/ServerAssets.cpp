#include "support/ServerAssets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zb::test {

std::filesystem::path ServerAssetsWith(const std::filesystem::path& folder, const std::vector<AssetEdit>& edits)
{
    const std::filesystem::path shipped = std::filesystem::path(ZB_SOURCE_ASSETS);
    const auto copy = folder / "server-assets";
    std::filesystem::create_directories(copy);
    std::filesystem::copy(shipped / "server", copy / "server", std::filesystem::copy_options::recursive);
    std::filesystem::copy(shipped / "data", copy / "data", std::filesystem::copy_options::recursive);
    for (const AssetEdit& edit : edits) {
        const auto file = copy / edit.file;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        in.close();
        const size_t at = body.find(edit.from);
        EXPECT_NE(at, std::string::npos) << edit.from << " in " << edit.file;
        if (at != std::string::npos)
            body.replace(at, edit.from.size(), edit.to);
        std::ofstream(file) << body;
    }
    return copy;
}

} // namespace zb::test
