#pragma once
/// A copy of the shipped server data ("server/" and "data/") in a test's folder, with some texts of
/// its files replaced, for GameDriver::Options::serverAssets. A replacement that finds nothing fails
/// the test, so an edit cannot go stale unnoticed.
#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

struct AssetEdit {
    std::string file; ///< below "server/", e.g. "game_config.json"
    std::string from, to;
};

std::filesystem::path ServerAssetsWith(const std::filesystem::path& folder, const std::vector<AssetEdit>& edits);

} // namespace zb::test
