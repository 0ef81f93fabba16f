// Two hours of game time on one table, with twenty battles and twenty scene reloads between laps,
// drawn now and then: the heap, the scene's objects, the routines and the GL objects end where they
// were after the warm-up rounds.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstdio>

#include "app/GameSetup.h"
#include "engine/render/GpuResources.h"
#include "engine/scene/Scene.h"
#include "framework/routines/CoroutineState.h"
#include "game/battle/CombatHUD.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/hud/HUD.h"
#include "screens/battle/BattleEndUI.h"
#include "screens/inbox/Inbox.h"
#include "support/GameDriver.h"
#include "support/Gifts.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZB_SANITIZER_HEAP 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace zb {
namespace {

size_t HeapInUse()
{
#ifdef ZB_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

bool AtHome()
{
    auto hud = HUD::Inst();
    auto combat = CombatHUD::_inst();
    return test::GameDriver::Ready() && hud && hud->IsShowing() && combat && !combat->IsActive() &&
           !GenericDialog::IsShowing() && !LoadingUI::IsShowing();
}

struct Levels {
    size_t heap = 0, objects = 0;
    int routines = 0, gl = 0;
};

/// Lets `seconds` pass a fifth of a second a frame, drawing one frame every half minute.
void Lap(test::GameDriver& game, double seconds)
{
    for (double t = 0; t < seconds; t += 0.2) {
        game.Step(0.2);
        if (std::fmod(t, 30) < 0.2)
            game.Draw();
    }
}

Levels Measure(test::GameDriver& game)
{
    game.RunFor(2);
    game.Draw(); // deletes the GL names that died since the last frame
    Levels l;
    l.heap = HeapInUse();
    l.objects = Scene::Active().ObjectCount();
    l.routines = detail::CoroutineState::LiveFrames();
    for (auto kind : {GpuResources::Kind::Texture, GpuResources::Kind::Framebuffer, GpuResources::Kind::Renderbuffer,
                      GpuResources::Kind::Buffer})
        l.gl += GpuResources::Live(kind);
    std::printf("heap %zu bytes, %zu scene objects, %d routines, %d GL objects\n", l.heap, l.objects, l.routines, l.gl);
    return l;
}

/// The table as the test keeps it: free drops held (a reload makes the field anew), runners out on
/// the track earning.
void Hold(test::GameDriver& game)
{
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    for (int slot = 0; slot < 3; ++slot)
        game.Drag("Home " + std::to_string(slot), "TrackStart");
    game.RunFor(1);
}

/// Past the first five minutes the inbox opens itself on what is unread; the player closes it.
void CloseInbox(test::GameDriver& game)
{
    auto inbox = Inbox::Inst();
    if (inbox && inbox->IsOpen()) {
        ASSERT_TRUE(game.Tap("InboxClose"));
        game.RunFor(1);
    }
}

void Battle(test::GameDriver& game)
{
    HUD::Inst()->OnBattleButtonClicked();
    ASSERT_TRUE(game.RunUntilReplied([] {
        auto hud = CombatHUD::_inst();
        return hud && hud->IsActive() && !LoadingUI::IsShowing();
    }));
    game.RunFor(1);
    CloseInbox(game);
    ASSERT_TRUE(game.Tap("StartButton")) << ::testing::PrintToString(game.Texts());
    ASSERT_TRUE(game.RunUntilReplied([] {
        auto end = BattleEndUI::_inst();
        return (end && end->IsShowing()) || GenericDialog::IsShowing();
    }));
    game.RunFor(1.5);
    CloseInbox(game);
    ASSERT_TRUE(game.Tap("WinHome") || game.Tap("LoseHome")) << ::testing::PrintToString(game.Texts());
    ASSERT_TRUE(game.RunUntil(AtHome, 60));
    Hold(game);
}

void Reload(test::GameDriver& game)
{
    game.engine().GetScene().Load(kReloadScene);
    game.Step();
    ASSERT_TRUE(game.RunUntil(AtHome, 120));
    Hold(game);
}

TEST(LongPlay, TwoHoursWithTwentyBattlesAndReloadsLeaveEverythingLevel)
{
    const test::TempFolder folder;
    test::ServerAssets assets(folder.path() / "assets");
    assets.Config({{"new_player_initial_tickets", 30}});
    test::GameDriver game({.pictures = true,
                           .dataDir = folder.StoryTold().path(),
                           .serverAssets = assets.path(),
                           .battles = {.lineUp = {1, 1, 1}}});
    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 120));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    ASSERT_TRUE(test::GiveRunners(game, 1, 3));
    game.RunFor(2);
    Hold(game);

    // The first hour warms up: caches and pools fill as new opponents and texts come along (the heap
    // and the GL names climb for some eight rounds, then stay); the second must leave everything
    // where it was.
    const double begin = game.clock().SteadySeconds();
    Levels start;
    for (int round = 0; round < 20; ++round) {
        Battle(game);
        Lap(game, 150);
        Reload(game);
        Lap(game, 150);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "round " << round;
        if (round == 9)
            start = Measure(game);
    }
    Lap(game, 2 * 3600 - (game.clock().SteadySeconds() - begin));
    const Levels end = Measure(game);

    EXPECT_GE(game.clock().SteadySeconds() - begin, 2 * 3600);
    EXPECT_EQ(end.objects, start.objects);
    // A request or a timer may be alive at one measure and not at the other; the GL names vary by a
    // few with what the last opponents brought (between 281 and 288 over whole runs), while a name
    // lost a round would add ten.
    EXPECT_LE(end.routines, start.routines + 2);
    EXPECT_LE(end.gl, start.gl + 8);
    // The heap settles near its top within the first hour, now a little sooner, now a little later.
    EXPECT_LT(double(end.heap), double(start.heap) * 1.05) << "the heap grew";
}

} // namespace
} // namespace zb
