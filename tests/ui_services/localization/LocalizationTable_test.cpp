// Holds the shipped table to its rules: every cell filled, the same placeholders in every language,
// every character in one of the game's fonts, and every key that the code or a scene names present.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/text/TextLayout.h"
#include "ui_services/localization/LocalizationLib.h"

namespace zb {
namespace {

// The column order is fixed, English first, so the same index means the same language in the cells
// of different entries.
std::vector<std::string> Cells(const LocalizationLib::LocalizedEntry& e)
{
    return {e._english, e._spanish, e._arabic, e._simplifiedChinese, e._traditionalChinese};
}

// A multiset ignores order but keeps count: "{0} of {1}" matches "{1}: {0}" but not "{0} {0}". The
// format after the colon belongs to the placeholder, so "{0}" and "{0:N0}" differ.
std::multiset<std::string> Placeholders(const std::string& text)
{
    static const std::regex placeholder(R"(\{[0-9]+(:[^}]*)?\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// Decodes UTF-8, which has to be well-formed, because the lead byte alone decides how many bytes
// are read.
std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: five bits for length 2, four for 3, three for 4.
        // For E7 A1 AE the steps are 7, then 0x1E1, then 0x786E.
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(cp);
        i += length;
    }
    return points;
}

TEST(LocalizationTable, EveryCellFilledWithTheSamePlaceholders)
{
    LocalizationLib lib = LocalizationLib::LoadShipped();
    // An empty table would pass the loop below without a single check.
    ASSERT_FALSE(lib._entries.empty());
    std::set<std::string> keys;
    for (const auto& entry : lib._entries) {
        // Lookup takes the first row of a repeated key, so the text of a second one would never be
        // shown.
        EXPECT_TRUE(keys.insert(entry._key).second) << "repeated key " << entry._key;
        const auto cells = Cells(entry);
        for (const std::string& cell : cells) {
            EXPECT_FALSE(cell.empty()) << entry._key;
            EXPECT_EQ(Placeholders(cell), Placeholders(entry._english)) << entry._key << ": " << cell;
        }
    }
}

TEST(LocalizationTable, AHintNamesTheButtonsAsTheyRead)
{
    struct Case {
        const char* hint;
        std::vector<const char*> buttons;
    };
    // The hint quotes the button labels as words, so changing a label in one language means
    // changing the hint in that language too.
    const std::vector<Case> cases = {{"TUT_BATTLE_4", {"BATTLE_HANDLING", "BATTLE_START"}}};
    LocalizationLib lib = LocalizationLib::LoadShipped();
    const auto entry = [&lib](const std::string& key) {
        for (const auto& e : lib._entries)
            if (e._key == key)
                return Cells(e);
        // Five empty cells for an unknown key, one per language, keep label[language] within
        // range.
        return std::vector<std::string>(5);
    };
    for (const Case& c : cases) {
        const auto hint = entry(c.hint);
        for (const char* button : c.buttons) {
            const auto label = entry(button);
            for (size_t language = 0; language < hint.size(); ++language)
                EXPECT_NE(hint[language].find(label[language]), std::string::npos)
                    << c.hint << " does not name " << label[language] << ": " << hint[language];
        }
    }
}

TEST(LocalizationTable, EveryCharacterHasAGlyph)
{
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const FontFiles files;
    std::vector<FT_Face> faces;
    // Both main fonts are opened, each followed by the shared fallbacks. A character passes if any
    // one of these faces has it.
    for (const std::string& path : std::vector<std::string>{files.display, files.body}) {
        std::vector<std::string> chain{path};
        chain.insert(chain.end(), files.fallbacks.begin(), files.fallbacks.end());
        for (const std::string& file : chain) {
            FT_Face face;
            ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0) << file;
            faces.push_back(face);
        }
    }
    LocalizationLib lib = LocalizationLib::LoadShipped();
    for (const auto& entry : lib._entries) {
        for (const std::string& cell : Cells(entry)) {
            for (const char32_t cp : CodePoints(cell)) {
                // A line break is layout and needs no glyph.
                if (cp == '\n')
                    continue;
                // FreeType returns glyph index 0 for a character the face lacks.
                const bool covered = std::any_of(faces.begin(), faces.end(),
                                                 [&](FT_Face face) { return FT_Get_Char_Index(face, cp) != 0; });
                EXPECT_TRUE(covered) << entry._key << ": U+" << std::hex << uint32_t(cp);
            }
        }
    }
    // The faces belong to the library, so they go first; FT_Done_FreeType would destroy them
    // itself and leave these pointers dangling.
    for (FT_Face face : faces)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(LocalizationTable, EveryKeyTheCodeNamesIsPresent)
{
    // Matches a whole quoted literal, and group 1 is the key without its quotes. Only the listed
    // prefixes count as keys, so a new family of keys goes unchecked until its prefix is added
    // here. The delimiter "re" is needed because the pattern itself contains a parenthesis
    // followed by a quote.
    static const std::regex keyLiteral(
        R"re("((GD|RW|MB|MSG|INBOX|INVITE_UI|LEADERBOARD|OFFLINE_BONUS|UFO_BONUS|SPEEDBOOST_UI|TICKETSHOP|NOMLET_NAME)_[A-Z0-9_]*)")re");
    LocalizationLib lib = LocalizationLib::LoadShipped();
    auto present = [&](const std::string& key) {
        // A literal that ends in an underscore is only the start of a key, so one entry beginning
        // with it is enough.
        if (!key.ends_with('_'))
            return lib.Find(key) != nullptr;
        return std::any_of(lib._entries.begin(), lib._entries.end(),
                           [&](const auto& e) { return e._key.starts_with(key); }); // a prefix + number
    };
    const std::filesystem::path root = std::filesystem::path(ZB_SOURCE_ASSETS).parent_path();
    int files = 0;
    for (const char* folder : {"src", "assets/scenes"}) {
        if (!std::filesystem::is_directory(root / folder))
            continue;
        for (const auto& item : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (!item.is_regular_file())
                continue;
            ++files;
            std::ifstream in(item.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string body = text.str();
            for (auto it = std::sregex_iterator(body.begin(), body.end(), keyLiteral); it != std::sregex_iterator();
                 ++it)
                EXPECT_TRUE(present((*it)[1].str())) << (*it)[1].str() << " named in " << item.path();
        }
    }
    // Missing folders are skipped above, so a wrong root would find nothing and pass; the count
    // shows that files were really searched.
    EXPECT_GT(files, 10);
}

} // namespace
} // namespace zb
