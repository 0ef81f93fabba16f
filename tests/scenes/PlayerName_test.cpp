// A new player's name, which the server makes in English, reads in the player's language on the
// HUD and in the settings; a name the player chose stays as typed.
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/common/PlayerNames.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"

namespace zb {
namespace {

struct Case {
    const char* language;
    const char* name; ///< the default name's words in that language
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.language;
}

class PlayerName : public ::testing::TestWithParam<Case> {};

TEST_P(PlayerName, TheDefaultNameReadsInThePlayersLanguage)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .language = GetParam().language});
    ASSERT_TRUE(game.RunUntilServed(test::GameDriver::Ready));
    game.RunFor(1);
    const std::string server = RemoteDataMgr::_inst()->_player->name;
    ASSERT_EQ(server.rfind("Nomlet Racer ", 0), 0u) << server;
    const std::string number = server.substr(13);
    const std::string shown = std::string(GetParam().name) + number;
    EXPECT_TRUE(game.ShowsText(shown)) << "the HUD shows " << shown;
    const Ref<SceneObject> chip = game.Find("PlayerName");
    ASSERT_TRUE(chip);
    const Ref<Text> badge = chip->GetComponent<Text>();
    ASSERT_TRUE(badge && badge->Layout());
    EXPECT_EQ(badge->Layout()->lineCount, 1) << "the name stands on one line of its badge";
    EXPECT_FALSE(badge->Layout()->overflows);
    ASSERT_TRUE(game.Tap("PlayerChip"));
    game.RunFor(0.5);
    int seen = 0;
    for (const std::string& text : game.Texts())
        seen += text == shown ? 1 : 0;
    EXPECT_EQ(seen, 2) << "the HUD and the settings show " << shown;
    if (std::string(GetParam().language) != "en")
        for (const std::string& text : game.Texts())
            EXPECT_EQ(text.find("Nomlet Racer"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayerName,
                         ::testing::Values(Case{"en", "Nomlet Racer "}, Case{"es", "Corredor Nomlet "},
                                           Case{"ar", "متسابق نوملت "}, Case{"zh-Hans", "小食怪车手"},
                                           Case{"zh-Hant", "小食怪車手"}),
                         [](const auto& info) {
                             std::string name = info.param.language;
                             std::erase(name, '-');
                             return name;
                         });

TEST(PlayerNames, OnlyTheServersDefaultIsTranslated)
{
    // The English table's words, as no localiser runs here: each name passes through or keeps its number.
    for (const char* own : {"Nomlet Racer", "Nomlet Racer x12", "Nomlet Racer 12 ", "nomlet racer 12", "Bun Zoom", ""})
        EXPECT_EQ(ShownPlayerName(own), own);
    EXPECT_TRUE(IsDefaultPlayerName("Nomlet Racer 123"));
    EXPECT_FALSE(IsDefaultPlayerName("Nomlet Racer 12a"));
}

} // namespace
} // namespace zb
