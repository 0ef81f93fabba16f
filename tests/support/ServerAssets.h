#pragma once
/// A copy of the shipped server data ("server/" and "data/") in a test's folder, with some texts of
/// its files replaced, for GameDriver::Options::serverAssets. A replacement that finds nothing fails
/// the test, so an edit cannot go stale unnoticed.
/// Or, as a class: a copy of the local server's data in a folder of the test's, with some of the game
/// configuration's values or the server's own settings changed: hand path() to
/// GameDriver::Options::serverAssets.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zb::test {

struct AssetEdit {
    std::string file; ///< below "server/", e.g. "game_config.json" (or "../data/runner_stats.json")
    std::string from, to;
};

std::filesystem::path ServerAssetsWith(const std::filesystem::path& folder, const std::vector<AssetEdit>& edits);

class ServerAssets {
public:
    /// Copies the shipped "server/" and "data/" below `folder`.
    explicit ServerAssets(const std::filesystem::path& folder);

    const std::filesystem::path& path() const { return _path; }
    /// Sets keys of the game configuration ("server/game_config.json").
    ServerAssets& Config(const nlohmann::json& values);
    /// Sets keys of the server's settings ("server/server.json"); objects are merged.
    ServerAssets& Server(const nlohmann::json& values);
    /// Changes any file below "server/" (such as "daily_rewards.json") by a JSON merge patch.
    ServerAssets& Patch(const std::string& file, const nlohmann::json& values);
    /// No daily reward is ever due.
    ServerAssets& NoDailyRewards() { return Patch("server/daily_rewards.json", {{"days", nlohmann::json::array()}}); }

private:
    std::filesystem::path _path;
};

} // namespace zb::test
