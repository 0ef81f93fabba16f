/*
 * Follows a key on its way to the screen, from the table's own lookup through the Localizer to the
 * components that rewrite a Text. The lookup tests parse a small table from a string, while the
 * component tests build scene objects in a headless engine and step frames, because the changes
 * show only after a frame. When a widget translates, and into which language, depends on the login
 * and the game's configuration, which a fake of the core services supplies. The fallback font is a
 * separate matter: it follows the characters in the text, not the language.
 */
#include "ui_services/localization/Localizer.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "support/HeadlessEngine.h"
#include "ui_services/GameCoreServices.h"
#include "ui_services/localization/AutoLocalizer.h"
#include "ui_services/localization/UnicodeText.h"

namespace zb {
namespace {

using Language = LocalizationLib::Language;

// Besides a plain entry, the table holds a repeated key whose second row has to lose, an entry
// whose cells name another key, and one with nothing but English.
std::shared_ptr<LocalizationLib> Table()
{
    auto lib = std::make_shared<LocalizationLib>(
        LocalizationLib::Parse("key\ten\tes\tar\tzh-Hans\tzh-Hant\n"
                               "GD_BTN_OK\tOK\tAceptar\tحسنًا\t确定\t確定\n"
                               "GD_BTN_OK\tfirst wins\tx\tx\tx\tx\n"
                               "ALIAS\tGD_BTN_OK\tGD_BTN_OK\tGD_BTN_OK\tGD_BTN_OK\tGD_BTN_OK\n"
                               "UNTRANSLATED\tOnly English\t\t\t\t\n",
                               "test.tsv"));
    // The first name is the font to replace and the second its substitute in Simplified Chinese.
    lib->_fontSubstitutions.push_back({"display", "body", "", "", ""});
    return lib;
}

TEST(LocalizationLib, LooksUpByLanguageWithoutFallback)
{
    auto lib = Table();
    struct Case {
        Language language;
        std::string key, text;
    };
    // With no language set, the English column is read. An empty cell stays empty and does not
    // fall back to English, an unknown key comes back as itself, and an empty key gives an empty
    // text.
    const Case cases[] = {
        {Language::English, "GD_BTN_OK", "OK"},
        {Language::Spanish, "GD_BTN_OK", "Aceptar"},
        {Language::Arabic, "GD_BTN_OK", "حسنًا"},
        {Language::SimplifiedChinese, "GD_BTN_OK", "确定"},
        {Language::TraditionalChinese, "GD_BTN_OK", "確定"},
        {Language::None, "GD_BTN_OK", "OK"},
        {Language::Spanish, "UNTRANSLATED", ""},
        {Language::Spanish, "not a key", "not a key"},
        {Language::Spanish, "", ""},
    };
    for (const Case& c : cases) {
        lib->_lang = c.language;
        EXPECT_EQ(lib->GetLocalizedText(c.key), c.text) << c.key;
    }
    lib->_lang = Language::SimplifiedChinese;
    EXPECT_EQ(lib->GetLocalizedFont("display"), "body");
    lib->_lang = Language::Spanish; // an empty column keeps the font
    EXPECT_EQ(lib->GetLocalizedFont("display"), "display");
    lib->_lang = Language::None;
    EXPECT_EQ(lib->GetLocalizedFont("display"), "display");
}

TEST(LocalizationLib, LanguageCodes)
{
    EXPECT_EQ(LanguageFromCode("es"), Language::Spanish);
    EXPECT_EQ(LanguageFromCode("zh-Hant"), Language::TraditionalChinese);
    EXPECT_EQ(LanguageFromCode("zh"), Language::SimplifiedChinese); // the undivided Chinese
    // Missing cells make Parse throw; cells that are merely empty, as in the UNTRANSLATED row, are
    // accepted because their tabs are there.
    EXPECT_THROW(LocalizationLib::Parse("h\nA\tonly two\n", "bad.tsv"), std::runtime_error);
}

// The configuration is null until the login is done. The pointer leads into this object, so it has
// to live as long as it is installed.
struct FakeGameCore : GameCoreServices {
    bool loginDone = false;
    GameConfigFacts config;
    bool IsLoginDone() const override { return loginDone; }
    const GameConfigFacts* GameConfig() const override { return loginDone ? &config : nullptr; }
    PlayerFacts Player() const override { return {}; }
};

TEST(Localizer, WidgetsWaitForTheLoginUnlessToldNot)
{
    FakeGameCore game;
    // Makes the two stages tell apart: Spanish from the device before the login, English once the
    // configuration counts.
    game.config.localization_enabled = false;
    Ref<Text> eager, patient;
    Localizer::SetDeviceLanguage(Language::Spanish);
    test::HeadlessEngine engine([&] {
        auto holder = SceneObject::Create("Localizer");
        holder->AddComponent<Localizer>()->_localizationLib = Table();
        auto a = SceneObject::Create("Eager");
        eager = a->AddComponent<Text>();
        eager->SetText("ALIAS");
        a->AddComponent<AutoLocalizer>()->_dontWait = true;
        auto b = SceneObject::Create("Patient");
        patient = b->AddComponent<Text>();
        patient->SetText("GD_BTN_OK");
        b->AddComponent<AutoLocalizer>();
    });
    engine.StepFrames(3);
    // The early stage is ready without any game services. The eager widget uses it, while the
    // patient one still shows its raw key.
    EXPECT_TRUE(Localizer::Inst()->PreLocalizeOk());
    EXPECT_FALSE(Localizer::Inst()->LocalizeOk());
    EXPECT_EQ(eager->GetText(), "Aceptar"); // the alias names a key: translated twice
    EXPECT_EQ(eager->Style().font, "display");
    EXPECT_EQ(patient->GetText(), "GD_BTN_OK");
    GameCoreServices::Install(&game);
    engine.StepFrames(2);
    // Installed services are not enough: the login is still open, so there is no configuration to
    // go by.
    EXPECT_FALSE(Localizer::Inst()->LocalizeOk());
    game.loginDone = true;
    engine.StepFrames(2);
    EXPECT_TRUE(Localizer::Inst()->LocalizeOk());
    EXPECT_EQ(patient->GetText(), "OK");    // localisation switched off: English
    EXPECT_EQ(eager->GetText(), "Aceptar"); // keeps what it showed until its text changes
    // A new text is translated afresh, now in the language that holds after the login.
    eager->SetText("GD_BTN_OK");
    engine.StepFrames(1);
    EXPECT_EQ(eager->GetText(), "OK");
    EXPECT_EQ(Localizer::Get(""), "");
    EXPECT_EQ(Localizer::Get("unknown"), "unknown");
    // The installed pointer is to a local variable, so it is withdrawn before that goes out of
    // scope; a later test would otherwise reach a dead object.
    GameCoreServices::Install(nullptr);
}

TEST(Localizer, LookupsWithoutALocalizer)
{
    // With no Localizer in the scene even a key from the table gives an empty text, whereas a font
    // name comes back unchanged.
    EXPECT_EQ(Localizer::Get("GD_BTN_OK"), "");
    EXPECT_EQ(Localizer::GetFont("display"), "display");
}

} // namespace
} // namespace zb

namespace zb {
namespace {

TEST(UnicodeText, SwitchesToTheFallbackFontForCharactersTheMainFontLacksAndBack)
{
    Ref<Text> label;
    test::HeadlessEngine engine([&] {
        auto object = SceneObject::Create("Name");
        label = object->AddComponent<Text>();
        label->SetText("Bun Bun");
        auto unicode = object->AddComponent<UnicodeText>();
        unicode->_fallbackFont = "body";
        // The outline width of 2 marks this material, since the main one has 0; the checks below
        // tell the two apart by it.
        unicode->_fallbackMaterial = TextMaterial{{0.2f, 0.1f, 0.1f, 1}, 2, {1, 1, 1, 1}};
    });
    engine.StepFrames(2);
    EXPECT_EQ(label->Style().font, "display");
    // The main font lacks these characters. The switch comes with the next frame, not within
    // SetText.
    label->SetText("小面包");
    engine.StepFrames(1);
    EXPECT_EQ(label->Style().font, "body");
    EXPECT_FLOAT_EQ(label->Style().outlineWidth, 2);
    EXPECT_EQ(label->GetText(), "小面包") << "the text itself stays";
    label->SetText("Bun");
    engine.StepFrames(1);
    EXPECT_EQ(label->Style().font, "display");
    EXPECT_FLOAT_EQ(label->Style().outlineWidth, 0) << "and the main material comes back";

    // A missing text counts as covered, and an empty one needs no characters, so even a missing
    // font will do. A single character without a font is already too much.
    EXPECT_TRUE(FontExtensions::HasCharacters("display", std::nullopt));
    EXPECT_TRUE(FontExtensions::HasCharacters(std::nullopt, ""));
    EXPECT_FALSE(FontExtensions::HasCharacters(std::nullopt, "a"));
    EXPECT_TRUE(FontExtensions::HasCharacters("display", "Nomlet 30"));
    EXPECT_FALSE(FontExtensions::HasCharacters("display", "مرحبا"));
}

} // namespace
} // namespace zb
