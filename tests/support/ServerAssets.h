#pragma once
/// A copy of the server's data ("server/" and "data/") in a test's folder with some texts of its
/// files replaced, for GameDriver::Options::serverAssets. A text that is not found fails the test.
#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

struct AssetEdit {
    std::string file; ///< relative to the data's folder, e.g. "server/game_config.json"
    std::string from, to;
};

std::filesystem::path ServerAssetsWith(const std::filesystem::path& folder, const std::vector<AssetEdit>& edits);

} // namespace zb::test
