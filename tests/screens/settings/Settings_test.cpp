// The settings screen played against the local server: opened from the HUD's player chip, a new name
// sent and shown, music and sound muted across a restart, the support mail and the terms, and the
// developer panel that removes itself.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "datastore/DeviceID.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/TextInput.h"
#include "framework/FrameworkFixture.h"
#include "game/audio/BGMPlayer.h"
#include "game/audio/SFXPlayer.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "platform/KeyValueSettings.h"
#include "screens/settings/DebugMenu.h"
#include "screens/settings/SettingUI.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

// The tests call through SettingUI::Inst() with no null check, so the wait lasts until the driver
// is ready and that object exists too.
bool Ready()
{
    return test::GameDriver::Ready() && SettingUI::Inst();
}

// Reads the mute flag of the audio source itself, not the stored setting, so true proves that the
// switch reached the music player. With no player or no source the answer is false.
bool MusicMuted()
{
    auto bgm = BGMPlayer::_inst();
    return bgm && bgm->_normalAS && bgm->_normalAS->mute;
}

// Looks at the first source only. The test for an empty list must come before the index, since [0]
// on an empty vector is undefined.
bool SoundMuted()
{
    auto sfx = SFXPlayer::_inst();
    return sfx && !sfx->_audioSources.empty() && sfx->_audioSources[0]->mute;
}

TEST(Settings, RenamesThePlayerFromTheHud)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    game.RunFor(1);
    ASSERT_TRUE(game.Tap("PlayerChip"));
    game.Step();
    ASSERT_TRUE(game.Find("SettingsPanel"));
    const std::string before = RemoteDataMgr::_inst()->_player->name;
    EXPECT_TRUE(game.ShowsText(before));

    auto field = game.Find("NameField")->GetComponent<TextInput>();
    ASSERT_TRUE(game.Tap("NameSave")); // an empty name sends nothing
    // A null handle shows that no rename was started, and a count of 0 that no loading overlay was
    // raised for it.
    EXPECT_TRUE(SettingUI::Inst()->_changeNameCoroutine.IsNull());
    EXPECT_EQ(LoadingUI::RefCount(), 0);

    field->SetText("Sir Nomalot the Twentieth");
    ASSERT_TRUE(game.Tap("NameSave"));
    // Kept as a copy so that the field can be compared with it after the second call: an equal
    // handle means that the first rename is still the one running.
    const CoroutineHandle running = SettingUI::Inst()->_changeNameCoroutine;
    EXPECT_FALSE(running.IsNull());
    EXPECT_TRUE(LoadingUI::IsShowing());
    SettingUI::Inst()->OnPlayerNameChanged(); // a second edit while one runs is ignored
    EXPECT_TRUE(SettingUI::Inst()->_changeNameCoroutine == running);
    // The handle turns null when the rename has ended. The new name and the overlay's count are
    // read only after that.
    ASSERT_TRUE(game.RunUntilReplied([] { return SettingUI::Inst()->_changeNameCoroutine.IsNull(); }));
    EXPECT_EQ(RemoteDataMgr::_inst()->_player->name, "Sir Nomalot the Twentieth");
    EXPECT_EQ(LoadingUI::RefCount(), 0);
    EXPECT_TRUE(game.ShowsText("Sir Nomalot the Twentieth"));

    ASSERT_TRUE(game.Tap("SettingsClose"));
    game.Step();
    EXPECT_FALSE(game.Find("SettingsPanel"));
    EXPECT_TRUE(game.ShowsText("Sir Nomalot the Twe...")); // the HUD's chip, cut to 19 characters
}

/// The first run mutes both switches and quits; a quit ends the process, so it runs in one of its own.
bool MuteInAProcessOfItsOwn(const std::filesystem::path& folder)
{
    // fork copies the unwritten stdio buffer into the child, which flushes its copy before it
    // ends. Text still waiting here would be printed twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        {
            // The inner block ends the driver's life before _exit, which runs no destructors.
            test::GameDriver game({.dataDir = folder});
            // EXPECT and not ASSERT in here: ASSERT_TRUE needs a void function, and an early
            // return would let the child run on into the rest of the test program.
            EXPECT_TRUE(game.RunUntilReplied(Ready));
            game.RunFor(1);
            EXPECT_FALSE(MusicMuted());
            EXPECT_TRUE(game.Tap("PlayerChip"));
            game.Step();
            EXPECT_TRUE(SettingUI::Inst()->_music->IsOn());
            EXPECT_TRUE(game.Tap("MusicSwitch"));
            EXPECT_TRUE(game.Tap("SoundSwitch"));
            EXPECT_TRUE(MusicMuted());
            EXPECT_TRUE(SoundMuted());
            // Leaves the two switches in different states, so the second run can tell the music
            // setting from the sound setting.
            EXPECT_TRUE(game.Tap("SoundSwitch")); // and back on
            EXPECT_FALSE(SoundMuted());
        }
        // _exit does not flush stdio, so without this the child's failure messages could be lost.
        std::fflush(stdout);
        // Failures are recorded in the child's own memory. The exit code carries them to the
        // parent: 1 for any failure, 0 for none.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // A failed fork gives -1 and so returns false. WEXITSTATUS means something only after
    // WIFEXITED, so a child killed by a signal counts as a failure as well.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Settings, InArabicEachRowRunsFromTheRight)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .language = "ar"});
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    game.RunFor(1);
    ASSERT_TRUE(game.Tap("PlayerChip"));
    game.RunFor(0.5);
    for (const char* row : {"Music", "Sound"}) {
        // The object names are put together from the row's name: "Music" gives MusicIcon,
        // MusicCaption and MusicSwitch.
        const float icon = game.ScreenPointOf(std::string(row) + "Icon")->x;
        const float caption = game.ScreenPointOf(std::string(row) + "Caption")->x;
        const float toggle = game.ScreenPointOf(std::string(row) + "Switch")->x;
        EXPECT_LT(toggle, caption) << row << ": the switch at the left";
        EXPECT_LT(caption, icon) << row << ": the icon at the right";
    }
}

TEST(Settings, MutedMusicStaysMutedAfterARestart)
{
    const test::TempFolder folder;
    folder.StoryTold();
    // The first run's singletons live and die in the child, so the folder is what hands the muted
    // setting to the driver made below.
    ASSERT_TRUE(MuteInAProcessOfItsOwn(folder.path()));
    test::GameDriver game({.dataDir = folder.path()});
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    game.RunFor(1);
    // The keys store "muted" while the switches show "playing", so a stored 1 goes with a switch
    // that is off.
    EXPECT_EQ(game.settings().GetInt("Setting_Music_Key"), 1);
    EXPECT_EQ(game.settings().GetInt("Setting_Sound_Key"), 0);
    EXPECT_TRUE(MusicMuted());
    EXPECT_FALSE(SoundMuted());
    EXPECT_FALSE(SettingUI::Inst()->_music->IsOn());
    EXPECT_TRUE(SettingUI::Inst()->_sound->IsOn());
}

TEST(Settings, SupportMailCarriesTheDeviceIdAndBlanksAsPercent20)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    game.Step();
    // Before the login the built-in address, subject and body serve.
    const std::string id = DeviceID::Get();
    // The text is percent-encoded: %40 is the at sign, %5B and %5D are the brackets, and %0D%0A is
    // a line break.
    EXPECT_EQ(SettingUI::SupportMailUrl(), "mailto:support%40example.com?subject=%5BGildenrow%20Customer%20Support%5D"
                                           "&body=UserID%3A%20" +
                                               SettingUI::MyEscapeURL(id) +
                                               "%0D%0A%0D%0APlease%20enter%20your%20feedback%20here.%0D%0A");

    ASSERT_TRUE(game.RunUntilReplied(Ready));
    std::vector<std::string> opened;
    // Records the last argument, the address, instead of starting a mail program or browser.
    // Support is tapped before the terms, which fixes the order of the entries.
    SettingUI::Inst()->_urlOpener = UrlOpener([&opened](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    ASSERT_TRUE(game.Tap("PlayerChip"));
    game.Step();
    ASSERT_TRUE(game.Tap("SupportButton"));
    ASSERT_TRUE(game.Tap("TermsButton"));
    ASSERT_EQ(opened.size(), 2u);
    const auto config = RemoteDataMgr::_inst()->GameConfig();
    EXPECT_TRUE(opened[0].starts_with("mailto:" + SettingUI::MyEscapeURL(config->cs_email) + "?subject="));
    EXPECT_NE(opened[0].find("&body=UserID%3A%20" + SettingUI::MyEscapeURL(id)), std::string::npos);
    // In a mailto address a plus sign is a plain plus and not a blank, so it would show up in the
    // mail.
    EXPECT_EQ(opened[0].find('+'), std::string::npos);
    EXPECT_EQ(opened[1], config->terms_of_service_url);
}

TEST(Settings, EscapingLeavesNoPlusSign)
{
    // Escaping works on UTF-8 bytes, so the one letter ñ becomes two escapes. Dot, hyphen and
    // underscore stay as they are.
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {{"a b", "a%20b"}, {"a+b", "a%2Bb"},       {"[x]", "%5Bx%5D"},
                 {"ñ", "%C3%B1"},  {"a.b-c_d", "a.b-c_d"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(SettingUI::MyEscapeURL(c.text), c.escaped) << c.text;
}

TEST(Settings, TheDebugPanelRemovesItselfAndOpenedLinksAreLogged)
{
    // Made before the driver, so that it is already listening when the game starts.
    test::LogCapture log;
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    game.RunFor(1);
    EXPECT_FALSE(game.Find("DebugCanvas"));
    EXPECT_FALSE(DebugMenu::_inst());
    auto listener = game.Find("DeepLinkListener")->GetComponent<DeepLinkListener>();
    listener->URLOpened("zorbenna://gift?id=7");
    EXPECT_TRUE(log.Contains("tamsel: zorbenna://gift?id=7"));
}

} // namespace
} // namespace zb
