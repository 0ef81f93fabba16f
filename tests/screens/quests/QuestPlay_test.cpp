// Quests played through the real game against the local server: progress from merges, the badge,
// a claim from the list, and the battle unlock from the mystery box into a battle.
#include <gtest/gtest.h>

#include "game/battle/CombatHUD.h"
#include "game/data/LoginResultModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/data/RunnerStatsModel.h"
#include "game/home/MainUICtrl.h"
#include "screens/quests/QuestUI.h"
#include "screens/rewards/MysteryBoxUI.h"
#include "screens/rewards/RewardUI.h"
#include "support/GameDriver.h"
#include "support/Gifts.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

Ref<RemoteDataMgr> Data()
{
    return RemoteDataMgr::_inst();
}

bool Ready()
{
    return test::GameDriver::Ready();
}

/// Quests open from level 1; battles open with the quest of reaching level 3; three level-2 runners
/// become one quest of merging a single one.
std::filesystem::path QuickQuests(const std::filesystem::path& folder)
{
    // Each entry names a file, the text to find and its replacement, so the text must match the
    // asset exactly, down to the line break and the two spaces. The quest's description is not
    // edited, which is why the list goes on speaking of 3 level 3 nomlets.
    return test::ServerAssetsWith(folder,
                                  {{"game_config.json", "\"quests_unlock_level\": 4", "\"quests_unlock_level\": 1"},
                                   {"quests.json", "\"goal_quantity\": 6,", "\"goal_quantity\": 3,"},
                                   {"quests.json", "\"goal_key\": \"runner_lv_3\",\n  \"goal_quantity\": 3,",
                                    "\"goal_key\": \"runner_lv_2\",\n  \"goal_quantity\": 1,"}});
}

// Slots of the runners at one level, in ascending order, so that Merge picks the same pair for the
// same table. Empty entries and runners without stats are passed over.
std::vector<int> HomesOf(int level)
{
    std::vector<int> slots;
    for (const RunnerModelPtr& runner : Data()->_runners)
        if (runner && runner->stats && runner->stats->level == level)
            slots.push_back(runner->slot);
    std::sort(slots.begin(), slots.end());
    return slots;
}

// Gives level 1 runners and waits until they have landed, so that a following Merge finds them in
// their homes.
void FreeRunners(test::GameDriver& game, int count)
{
    ASSERT_TRUE(test::GiveRunners(game, 1, count));
    game.RunFor(3); // the drops land
}

/// Drags the first runner of `level` onto the second.
void Merge(test::GameDriver& game, int level)
{
    const std::vector<int> homes = HomesOf(level);
    ASSERT_GE(homes.size(), 2u);
    const size_t before = Data()->_runners.size();
    ASSERT_TRUE(game.Drag("Home " + std::to_string(homes[0]), "Home " + std::to_string(homes[1])));
    // A merge turns two runners into one, so the count falls by exactly one. Waiting for the
    // loading overlay as well keeps the next tap from landing on it.
    ASSERT_TRUE(game.RunUntilReplied([&] { return Data()->_runners.size() == before - 1 && !LoadingUI::IsShowing(); }));
    game.RunFor(1);
}

void CloseNewLevelDialog(test::GameDriver& game)
{
    // IsReady is false while a reward dialog is up, so this waits for the dialog to appear, not to
    // go away.
    ASSERT_TRUE(game.RunUntilReplied([] { return !RewardUI::IsReady(); }));
    game.Step();
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    game.RunFor(0.5);
}

void OpenQuests(test::GameDriver& game)
{
    ASSERT_TRUE(game.Tap("QuestButton"));
    // The screen may show while its data is still loading. Both conditions together mean that the
    // list can be read and tapped.
    ASSERT_TRUE(game.RunUntilReplied([] { return QuestUI::Inst()->IsShowing() && !LoadingUI::IsShowing(); }));
    game.RunFor(0.5);
}

TEST(QuestPlay, AMergeCompletesAQuestThatIsClaimedAndTheBattleUnlockLeadsIntoABattle)
{
    const test::TempFolder folder;
    test::GameDriver game(
        {.pictures = true, .dataDir = folder.StoryTold().path(), .serverAssets = QuickQuests(folder.path())});
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    // Free drops would change the number of runners, which Merge compares before and after and
    // which the steps below count on.
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    FreeRunners(game, 2);
    EXPECT_TRUE(game.Find("QuestButton")) << "quests open from level 1";
    EXPECT_FALSE(game.Find("QuestBadge")) << "nothing to claim yet";

    // Two level 1 runners become the first of level 2. That completes the edited quest, 1 of 1,
    // and opens the dialog for a new level, which has to be closed before the quest button can be
    // used.
    Merge(game, 1);
    CloseNewLevelDialog(game);
    ASSERT_TRUE(game.Find("QuestBadge"));
    EXPECT_TRUE(game.ShowsText("1")) << "one quest is ready";
    EXPECT_FALSE(Data()->IsBattleUnlocked());

    OpenQuests(game);
    EXPECT_TRUE(game.ShowsText("Get 3 level 3 nomlets")) << "the text of the edited quest";
    EXPECT_TRUE(game.ShowsText("(1/1)"));
    // The goal is now level 3 and the best runner has level 2, hence 2 of 3.
    EXPECT_TRUE(game.ShowsText("(2/3)")) << "the battle unlock, listed while battles are closed";
    EXPECT_TRUE(game.ShowsText("x 5"));
    game.Picture("quests-ready.png");
    const int64_t gems = Data()->_player->gems;
    ASSERT_TRUE(game.Tap("ClaimButton"));
    // Waits for the reward to reach the player's data and for the overlay to go, so the checks
    // below see the list after the claim.
    ASSERT_TRUE(game.RunUntilReplied([&] { return Data()->_player->gems == gems + 5 && !LoadingUI::IsShowing(); }));
    game.RunFor(1);
    EXPECT_TRUE(QuestUI::Inst()->IsShowing()) << "the list was rebuilt";
    EXPECT_FALSE(game.ShowsText("(1/1)"));
    EXPECT_FALSE(game.Find("ClaimButton")) << "no quest is ready any more";
    EXPECT_FALSE(game.Find("QuestBadge"));
    ASSERT_TRUE(game.Tap("QuestClose"));
    game.RunFor(0.5);

    // Level 3 completes the battle unlock; three runners make a battle possible.
    FreeRunners(game, 2);
    // One level 2 runner is left from before. This merge makes a second one, and the next joins
    // the two into level 3. Only level 3 is new to the player, so only one dialog has to be closed
    // afterwards.
    Merge(game, 1);
    Merge(game, 2);
    CloseNewLevelDialog(game);
    // One level 3 runner and two new ones make the three that a battle needs.
    FreeRunners(game, 2);
    OpenQuests(game);
    EXPECT_TRUE(game.ShowsText("(3/3)"));
    game.Picture("quests-battle-unlock.png");
    ASSERT_TRUE(game.Tap("ClaimButton"));
    // As with the reward dialog, not being ready means that the box is open.
    ASSERT_TRUE(game.RunUntilReplied([] { return !MysteryBoxUI::IsReady(); }));
    game.RunFor(1);
    game.Picture("quests-mystery-box.png");
    EXPECT_TRUE(Data()->IsBattleUnlocked());
    ASSERT_TRUE(game.Tap("MysteryBattleButton"));
    // The instance is checked first, so the condition is merely false, not a null access, as long
    // as there is no HUD.
    ASSERT_TRUE(game.RunUntilReplied([] { return CombatHUD::_inst() && CombatHUD::_inst()->IsActive(); }));
    EXPECT_FALSE(QuestUI::Inst()->IsShowing()) << "the battle closes the quests";
    game.RunFor(3); // the music's cross-fade ends
}

TEST(QuestPlay, OpeningClaimsTheBattleUnlockSilentlyOnceBattlesAreOpenEvenBehindARewardDialog)
{
    const test::TempFolder folder;
    // A goal of 1 makes the battle unlock complete from the start, so the test needs no merge
    // before it can be claimed.
    test::GameDriver game(
        {.pictures = true,
         .dataDir = folder.StoryTold().path(),
         .serverAssets = test::ServerAssetsWith(
             folder.path(), {{"game_config.json", "\"quests_unlock_level\": 4", "\"quests_unlock_level\": 1"},
                             {"quests.json", "\"goal_quantity\": 6,", "\"goal_quantity\": 1,"}})});
    ASSERT_TRUE(game.RunUntilReplied(Ready));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    FreeRunners(game, 1);
    // Battles count as open although the quest has not been claimed. In this state the quest is
    // claimed without the player asking for it.
    Data()->_didBattleOnce = true; // as a login after a first battle says
    ASSERT_TRUE(Data()->IsBattleUnlocked());
    // The dialog is opened before the quests, so the claim runs while it is still waiting for its
    // button.
    auto dialog = RewardUI::Show(0, "", 0, 1, 0, 0, "RW_TITLE_THANK_YOU", "Well played", false);
    QuestUI::Inst()->Show();
    ASSERT_TRUE(game.RunUntilReplied([] { return Data()->IsQuestClaimed(RemoteDataMgr::BATTLE_UNLOCK_QUEST_ID); }));
    game.RunFor(0.5);
    EXPECT_FALSE(LoadingUI::IsShowing()) << "the overlay must not cover the dialog the claim waits for";
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    // The list is filled only after the dialog has been answered. Waiting for entries makes sure
    // that the loop below has quests to look at.
    ASSERT_TRUE(game.RunUntilReplied([] { return !QuestUI::Inst()->_quests.empty() && !LoadingUI::IsShowing(); }));
    game.RunFor(0.5);
    EXPECT_TRUE(dialog.IsDone());
    EXPECT_FALSE(MysteryBoxUI::Inst()->_canvasGO->ActiveSelf()) << "a silent claim shows no box";
    for (const auto& quest : QuestUI::Inst()->_quests)
        EXPECT_NE(quest->id, RemoteDataMgr::BATTLE_UNLOCK_QUEST_ID);

    // With nothing left to do the screen says so.
    Data()->_loginResult->quests.clear();
    // The list is built from the login result, so showing the screen again after clearing it gives
    // an empty list.
    QuestUI::Inst()->Show();
    game.RunFor(0.5);
    EXPECT_TRUE(QuestUI::Inst()->_quests.empty());
    EXPECT_TRUE(game.ShowsText("No quests right now"));
    game.Picture("quests-empty.png");
}

} // namespace
} // namespace zb
