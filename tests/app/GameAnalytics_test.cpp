// The game reports to both analytics stand-ins in its data folder from its first frame on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/KeyValueSettings.h"
#include "support/GameDriver.h"

namespace zb {
namespace {

std::vector<std::string> Names(const std::filesystem::path& file, const char* field)
{
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line);
        names.push_back(field[0] == 'n' ? event["name"].get<std::string>()
                                        : event["type"].get<std::string>() + ":" +
                                              event["attributes"]["event_name"].get<std::string>());
    }
    return names;
}

TEST(GameAnalytics, TheFirstRunOpensASessionInBothFiles)
{
    test::GameDriver game;
    game.RunFor(0.5);
    // The login's own events (the experiments it enrols in) may follow, as soon as it is answered.
    const std::vector<std::string> expected{"session:start", "system:info", "ftue:boot"};
    auto firstThree = [](std::vector<std::string> names) {
        names.resize(std::min<size_t>(names.size(), 3));
        return names;
    };
    EXPECT_EQ(firstThree(Names(game.dataDir() / "analytics.jsonl", "name")), expected);
    EXPECT_EQ(firstThree(Names(game.dataDir() / "cloud_analytics.jsonl", "type")), expected);
    EXPECT_EQ(game.settings().GetInt("__playedBefore"), 1);
    game.engine().SetPaused(true);
    EXPECT_EQ(Names(game.dataDir() / "analytics.jsonl", "name").back(), "session:end");
    game.engine().SetPaused(false);
}

} // namespace
} // namespace zb
