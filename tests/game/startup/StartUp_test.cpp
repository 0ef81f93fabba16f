// The start-up screen and the restart against the real login of the local server.
#include <memory>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/data/RemoteDataMgr.h"
#include "game/startup/StartUpLoading.h"
#include "platform/KeyValueSettings.h"
#include "support/GameDriver.h"
#include "support/ServerFaults.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

// Also false while there is no manager at all, so it can serve as a wait condition at any moment,
// even around a scene load.
bool LoggedIn()
{
    auto data = RemoteDataMgr::_inst();
    return data && data->IsLoginDone();
}

TEST(StartUpScreen, TheFirstRunTellsTheStoryOnceAndNeedsNoBarWhenTheLoginIsDone)
{
    // No data folder is given here, unlike in the later tests that use StoryTold, so the game
    // starts as a first run and shows the story.
    test::GameDriver game;
    game.Step();
    EXPECT_TRUE(StartUpLoading::Inst()->IsActive());
    EXPECT_TRUE(game.Find("SlideDiner"));
    EXPECT_FALSE(game.Find("SlideKarts"));
    EXPECT_TRUE(game.ShowsText("In a little toy diner"));
    game.RunFor(3.6);
    EXPECT_FALSE(game.Find("SlideDiner"));
    EXPECT_TRUE(game.Find("SlideKarts"));
    ASSERT_TRUE(game.RunUntil([&] { return !game.Find("Story"); }, 15));
    EXPECT_TRUE(LoggedIn());
    // The fallback passed to GetInt is 1, so reading 0 proves that the key was really written when
    // the story ended.
    EXPECT_EQ(game.settings().GetInt(StartUpLoading::FIRST_TIME_SHOW_KEY, 1), 0);
    EXPECT_FALSE(game.Find("LoadingScreen")) << "nothing was left to wait for";
    EXPECT_FALSE(StartUpLoading::Inst()->IsActive());
}

TEST(StartUpScreen, LaterRunsFillTheBarWhileLoggingInAndCloseItFull)
{
    // Declared before the game so that it is destroyed after it, and the folder outlives the game
    // that uses it.
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    game.Step();
    EXPECT_FALSE(game.Find("Story"));
    ASSERT_TRUE(game.Find("LoadingScreen"));
    // Looked up while the screen is open, because the scale is checked after the screen has closed
    // and Find could no longer reach it.
    Ref<SceneObject> bar = game.Find("LoadingBar");
    ASSERT_TRUE(bar);
    // Counted in the engine's frames: a step of the driver also runs those in which a reply is due.
    const int64_t first = Time::frameCount() - 1;
    // The cap of 900 frames ends the loop if the screen never closes. The upper bound below then
    // fails the test instead of letting it hang.
    while (game.Find("LoadingScreen") && Time::frameCount() - first < 900)
        game.Step();
    const int64_t frames = Time::frameCount() - first;
    EXPECT_TRUE(LoggedIn());
    EXPECT_GE(frames, 30) << "ten quiet frames and twenty of filling";
    EXPECT_LT(frames, 200);
    EXPECT_EQ(bar->transform().LocalScale().x, 1.0f);
}

TEST(StartUpScreen, AFailedLoginOffersARestartThatLogsInAgain)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    // Stopped before the first step, so the login has no server to answer it from the start.
    game.StopServer();
    ASSERT_TRUE(game.RunUntilReplied([] { return GenericDialog::IsShowing(); }));
    EXPECT_TRUE(game.ShowsText("Network Error"));
    EXPECT_TRUE(game.ShowsText("We could not reach the server."));
    EXPECT_TRUE(game.Find("LoadingScreen")) << "the bar stays until the restart";
    // Kept to compare with the manager that exists after the restart. A different instance shows
    // that the scene was loaded again, not just the login repeated.
    auto firstManager = RemoteDataMgr::_inst();
    // The server has to be back before the button is tapped, or the new login would fail like the
    // first.
    game.RestartServer();
    ASSERT_TRUE(game.Tap("DialogButton"));
    ASSERT_TRUE(game.RunUntilReplied(LoggedIn));
    EXPECT_FALSE(RemoteDataMgr::_inst() == firstManager) << "the scene was loaded anew";
    EXPECT_FALSE(GenericDialog::IsShowing());
}

/// A returning player's game whose server holds its replies for up to a minute.
struct SlowLogin {
    // Members are initialised in the order they are declared, and the game's options use both
    // folder and faults, so those two must stay above it.
    const test::TempFolder folder;
    std::shared_ptr<test::ServerFaults> faults = SlowServer();
    test::GameDriver game{{.dataDir = folder.StoryTold().path(), .faults = faults}};

    static std::shared_ptr<test::ServerFaults> SlowServer()
    {
        auto faults = std::make_shared<test::ServerFaults>(1);
        faults->Set(test::ServerFaults::Mode::Slow, 60);
        return faults;
    }
};

TEST(StartUpScreen, AReloadDuringASlowLoginLeavesOneLoadingScreenThatCloses)
{
    // The server holds its replies until both scenes' screens have passed the ten seconds after
    // which they show the waiting overlay, the first one's only after the reload.
    SlowLogin slow;
    test::GameDriver& game = slow.game;
    test::ServerFaults* faults = slow.faults.get();
    game.RunFor(5);
    game.engine().GetScene().Load(kReloadScene);
    game.Step();
    // The first screen has then lived 5 + 12 = 17 seconds and the second 12, so both are past
    // their ten seconds while the replies are still held.
    game.RunFor(12);
    faults->Set(test::ServerFaults::Mode::None);
    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 60)) << "overlay held " << LoadingUI::RefCount() << " times";
    EXPECT_FALSE(LoadingUI::IsShowing());
}

TEST(StartUpScreen, StaysUntilTheLoginIsDoneWhenItsOverlayIsLetGoEarly)
{
    SlowLogin slow;
    test::GameDriver& game = slow.game;
    test::ServerFaults* faults = slow.faults.get();
    game.RunFor(2);
    LoadingUI::HideLoadingUI(); // as a routine of a scene gone would
    game.RunFor(2);
    // Four seconds in, the replies are still held back, so the screen has to be active even though
    // HideLoadingUI was called halfway.
    EXPECT_TRUE(StartUpLoading::Inst()->IsActive());
    faults->Set(test::ServerFaults::Mode::None);
    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 60));
}

TEST(Reload, AResumeAfterMoreThanTheRebootTimeRestartsTheGame)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    ASSERT_TRUE(game.RunUntilReplied(LoggedIn));
    // Advances the clock between pause and resume, so the whole span counts as time away, then
    // steps twice to let a reload happen. Returns true if the manager was replaced.
    auto pauseFor = [&](double seconds) {
        auto before = RemoteDataMgr::_inst();
        game.engine().SetPaused(true);
        game.clock().Advance(seconds);
        game.engine().SetPaused(false);
        game.Step();
        game.Step();
        return !(RemoteDataMgr::_inst() == before);
    };
    // The limit itself does not restart the game: 300 seconds pass, 301 are too many.
    EXPECT_FALSE(pauseFor(300)) << "the default reboot time is 300 s";
    EXPECT_TRUE(pauseFor(301));
    EXPECT_TRUE(game.RunUntilReplied(LoggedIn));
}

TEST(Reload, WithoutAConfigurationTheLimitIsThirtySeconds)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    // With no server no configuration arrives, so the resume check has to use its built-in limit.
    game.StopServer();
    ASSERT_TRUE(game.RunUntilReplied([] { return GenericDialog::IsShowing(); }));
    auto pauseFor = [&](double seconds) {
        int loads = 0;
        // Counts scene loads instead of comparing managers as the test above does.
        auto token = game.engine().GetScene().loaded.Connect([&](int) { ++loads; });
        game.engine().SetPaused(true);
        game.clock().Advance(seconds);
        game.engine().SetPaused(false);
        game.Step();
        game.Step();
        // The handler refers to the local counter, so it must be disconnected before the lambda
        // returns, or a later load would write to a variable that is gone.
        game.engine().GetScene().loaded.Disconnect(token);
        return loads > 0;
    };
    EXPECT_FALSE(pauseFor(30));
    EXPECT_TRUE(pauseFor(31));
}

} // namespace
} // namespace zb
