// Pictures of the settings screen, saved in the build folder to be judged by eye: a long name and a
// muted switch, in English and in Arabic. Skipped without a GL context.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/TextInput.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/startup/StartUpLoading.h"
#include "screens/settings/SettingUI.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

void TakePicture(LocalizationLib::Language language, const char* file)
{
    Localizer::SetDeviceLanguage(language);
    const test::TempFolder folder;
    test::GameDriver game({.pictures = true, .dataDir = folder.StoryTold().path()});
    auto* renderer = game.engine().FindSystem<Renderer>();
    if (!renderer || !renderer->HasGl())
        GTEST_SKIP() << "no GL context";
    ASSERT_TRUE(game.RunUntilReplied([] {
        auto data = RemoteDataMgr::_inst();
        auto startUp = StartUpLoading::Inst();
        return data && data->IsLoginDone() && !(startUp && startUp->IsActive());
    }));
    RemoteDataMgr::_inst()->_player->name = "Sir Nomalot the Twentieth of Crumbleton";
    game.RunFor(1);
    EXPECT_TRUE(game.Picture(std::string("hud_") + file));
    ASSERT_TRUE(game.Tap("PlayerChip"));
    game.Step();
    ASSERT_TRUE(game.Tap("MusicSwitch"));
    game.Find("NameField")->GetComponent<TextInput>()->SetText("Crumbs");
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture(file));
    Localizer::SetDeviceLanguage(LocalizationLib::Language::English);
}

TEST(SettingsPicture, English)
{
    TakePicture(LocalizationLib::Language::English, "settings_en.png");
}

TEST(SettingsPicture, Arabic)
{
    TakePicture(LocalizationLib::Language::Arabic, "settings_ar.png");
}

} // namespace
} // namespace zb
