// The first run's guidance played by taps and drags against the local server: a player who mashes
// quick buy still finishes it, and one who quits at any step comes back to a table that plays.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "screens/rewards/RewardUI.h"
#include "screens/tutorial/TutorialMgr.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

Ref<RemoteDataMgr> Data()
{
    return RemoteDataMgr::_inst();
}

/// The homes that hold a runner of `level`, in slot order.
std::vector<int> HomesOf(int level)
{
    std::vector<int> slots;
    for (const RunnerModelPtr& runner : Data()->_runners)
        if (runner && runner->Level() == level && !runner->is_running)
            slots.push_back(runner->slot);
    std::sort(slots.begin(), slots.end());
    return slots;
}

std::string Home(int slot)
{
    return "Home " + std::to_string(slot);
}

/// A table that plays: nothing locked, free drops running, the bin there.
void ExpectPlayableTable(test::GameDriver& game)
{
    EXPECT_FALSE(MainUICtrl::_inst()->_pauseFreeDrop);
    EXPECT_TRUE(game.Find("Trash"));
    auto quickBuy = game.Find("QuickBuyButton");
    ASSERT_TRUE(quickBuy);
    EXPECT_TRUE(quickBuy->GetComponent<Button>()->Interactable());
}

void StartFirstRun(test::GameDriver& game)
{
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("TutorialBanner")); }, 10));
    game.RunFor(1.2);
    ASSERT_TRUE(game.Tap("TutorialBanner"));
}

void WaitForRunners(test::GameDriver& game, size_t count)
{
    ASSERT_TRUE(game.RunUntilReplied([&] { return Data()->_runners.size() >= count && !Data()->IsSpawning(); }));
    game.RunFor(3);
}

/// Closes the merge's reward; the banner then says what a merge did and waits for a tap, unless
/// the reward's tap was already taken for it.
void CloseRewardAndReadOn(test::GameDriver& game)
{
    ASSERT_TRUE(game.RunUntilReplied([] { return !RewardUI::IsReady(); }));
    game.Step();
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    game.RunFor(1);
    if (!game.Find("HomeFinger"))
        ASSERT_TRUE(game.Tap("TutorialBanner"));
}

TEST(FirstRun, AQuickBuyMashedThroughTheFirstRunStillFinishesIt)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .guidance = true});
    StartFirstRun(game);
    // Faster than the guidance can follow: a tap whenever the button can be reached.
    int taps = 0;
    for (int frame = 0; frame < 120; ++frame)
        if (game.Tap("QuickBuyButton"))
            ++taps;
        else if (GenericDialog::IsShowing()) // a purchase at a price gone stale is refused
            game.Tap("DialogButton");
        else
            game.Step();
    EXPECT_GE(taps, 3);
    WaitForRunners(game, 2);
    if (GenericDialog::IsShowing())
        ASSERT_TRUE(game.Tap("DialogButton"));
    // The button stops taking taps once two homes hold runners; what was bought stands.
    ASSERT_GE(HomesOf(1).size(), 2u);
    const std::vector<int> ones = HomesOf(1);
    ASSERT_TRUE(game.Drag(Home(ones[0]), Home(ones[1])));
    game.RunFor(1);
    CloseRewardAndReadOn(game);
    ASSERT_FALSE(HomesOf(2).empty()) << "merged, though more than one runner is left";
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("HomeFinger")); }, 3));
    ASSERT_TRUE(game.Drag(Home(HomesOf(2)[0]), "TrackStart"));
    game.RunFor(6);
    EXPECT_FALSE(game.Find("TutorialBanner"));
    ExpectPlayableTable(game);
}

/// Plays the whole first run: two runners bought, merged, and the level 2 sent out.
void PlayFirstRun(test::GameDriver& game)
{
    StartFirstRun(game);
    for (size_t bought = 1; bought <= 2; ++bought) {
        ASSERT_TRUE(game.Tap("QuickBuyButton"));
        WaitForRunners(game, bought);
    }
    const std::vector<int> ones = HomesOf(1);
    ASSERT_GE(ones.size(), 2u);
    ASSERT_TRUE(game.Drag(Home(ones[0]), Home(ones[1])));
    game.RunFor(1);
    CloseRewardAndReadOn(game);
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("HomeFinger")); }, 3));
    ASSERT_TRUE(game.Drag(Home(HomesOf(2)[0]), "TrackStart"));
    game.RunFor(1);
    ASSERT_TRUE(game.Tap("TutorialBanner"));
    ASSERT_TRUE(game.RunUntil([&] { return !game.Find("TutorialBanner"); }, 6)) << "the first run ends";
}

/// The screen rect that an object's box collider covers.
Rect ScreenBounds(const SceneObject& object)
{
    const Ref<Camera> camera = Camera::Main();
    const Ref<BoxCollider> box = object.GetComponent<BoxCollider>();
    Vec2 low(1e9f), high(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
        const Vec2 at(camera->WorldToScreenPoint(object.transform().TransformPoint(box->center + box->size * sign)));
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

TEST(FirstRun, TheRemindersFingersComeWithTheirWordsOnWhatTheyName)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .guidance = true});
    PlayFirstRun(game);
    const auto words = [&](const char* key) {
        return game.Find("TutorialBanner") && game.ShowsText(Localizer::Get(key));
    };

    // The quick buy is asked for again, in words, until four runners were bought in all.
    ASSERT_TRUE(game.RunUntil([&] { return bool(game.Find("QuickBuyFinger")); }, 8));
    EXPECT_TRUE(words("TUT_REMIND_BUY")) << "the quick buy's finger says what it wants";
    for (size_t bought = 2; bought < 4; ++bought) {
        ASSERT_TRUE(game.Tap("QuickBuyButton"));
        WaitForRunners(game, bought);
        EXPECT_EQ(bool(game.Find("QuickBuyFinger")), words("TUT_REMIND_BUY")) << "no finger without its words";
    }
    ASSERT_TRUE(game.RunUntil([&] { return !game.Find("QuickBuyFinger"); }, 3));
    ASSERT_TRUE(game.RunUntil([&] { return !words("TUT_REMIND_BUY"); }, 3)) << "the words go with the finger";

    // Two new level 1s merged (a free one may have dropped by): a level 2 waits at home while the
    // first one laps the track.
    const std::vector<int> ones = HomesOf(1);
    ASSERT_GE(ones.size(), 2u);
    ASSERT_TRUE(game.Drag(Home(ones[0]), Home(ones[1])));
    game.RunFor(1);
    int runningSlot = -1;
    for (const RunnerModelPtr& runner : Data()->_runners)
        if (runner->is_running)
            runningSlot = runner->slot;
    ASSERT_GE(runningSlot, 0);
    ASSERT_TRUE(game.RunUntil([&] { return words("TUT_CLICK_TO_RECALL"); }, 5));

    // The finger points at the running runner's plate, the words' "plate", for a whole lap.
    const Ref<RunnerHome> plate = HomeMgr::_inst()->_homes[size_t(runningSlot)];
    ASSERT_TRUE(plate);
    const RunnerModelPtr model = plate->_runner() ? plate->_runner()->_model : nullptr;
    ASSERT_TRUE(model);
    int off = 0, frames = 0;
    for (; frames < 300 && words("TUT_CLICK_TO_RECALL"); ++frames) {
        const std::optional<Vec2> tip = game.ScreenPointOf("HomeDecoFingerUI");
        ASSERT_TRUE(tip && game.Find("HomeFinger"));
        off += !ScreenBounds(plate->Owner()).Contains(*tip);
        game.Step();
    }
    EXPECT_EQ(off, 0) << "frames of " << frames << " with the finger off the plate";
    // A tap where it points calls the runner home, and the words go.
    const std::optional<Vec2> tip = game.ScreenPointOf("HomeDecoFingerUI");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(game.Reaches(*tip, plate->Owner())) << "nothing lies over the plate where the finger points";
    game.TapAt(*tip);
    EXPECT_TRUE(game.RunUntil([&] { return !words("TUT_CLICK_TO_RECALL"); }, 2));
    EXPECT_FALSE(model->is_running) << "called home by a tap on its plate";
}

/// Plays the first run up to `step` and quits: 0 at the welcome, 1 with one runner, 2 with two,
/// 3 once merged.
void PlayUpTo(const std::filesystem::path& folder, int step)
{
    test::GameDriver game({.dataDir = folder, .guidance = true});
    StartFirstRun(game);
    for (int bought = 0; bought < std::min(step, 2); ++bought) {
        ASSERT_TRUE(game.Tap("QuickBuyButton"));
        WaitForRunners(game, size_t(bought + 1));
    }
    if (step == 3) {
        ASSERT_TRUE(game.Drag(Home(0), Home(1)));
        game.RunFor(1);
        CloseRewardAndReadOn(game);
    }
}

/// Starts the game again on the folder that a quit left.
void ComeBack(const std::filesystem::path& folder, int step)
{
    test::GameDriver again({.dataDir = folder, .guidance = true});
    ASSERT_TRUE(again.RunUntilReplied(test::GameDriver::Ready));
    again.RunFor(2);
    if (step == 0) {
        // Nothing was bought: the first run begins again.
        EXPECT_TRUE(again.RunUntil([&] { return bool(again.Find("TutorialBanner")); }, 10));
        return;
    }
    EXPECT_FALSE(again.Find("TutorialBanner")) << "a player with runners is not led again";
    ExpectPlayableTable(again);
    again.RunFor(6);
    EXPECT_TRUE(again.Find("HomeFinger")) << "the track reminder points the way on";
}

/// Runs `play` in a process of its own, as a quit ends the process; says whether it passed.
template <class F>
bool InAProcessOfItsOwn(F play)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        play();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FirstRun, QuittingAtAnyStepLeavesATableThatPlays)
{
    for (int step = 0; step <= 3; ++step) {
        SCOPED_TRACE("quit at step " + std::to_string(step));
        const test::TempFolder folder;
        folder.StoryTold();
        ASSERT_TRUE(InAProcessOfItsOwn([&] { PlayUpTo(folder.path(), step); }));
        EXPECT_TRUE(InAProcessOfItsOwn([&] { ComeBack(folder.path(), step); }));
    }
}

} // namespace
} // namespace zb
