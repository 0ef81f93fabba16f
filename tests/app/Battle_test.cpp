// Battles played through the real game against the local server: from the home HUD's battle entry
// over the line-up and the races to the result screen, and every way back to a working table.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/GameSetup.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/CombatHUD.h"
#include "game/battle/SelectRoster.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/hud/HUD.h"
#include "game/runners/RunnerCtrl.h"
#include "game/track/SplineTrack.h"
#include "game/track/TrackMgr.h"
#include "game/views/NomletUI.h"
#include "scenes/tutorial/TutorialLayer.h"
#include "screens/battle/BattleEndUI.h"
#include "screens/tutorial/QuestTutorialShow.h"
#include "screens/tutorial/TutorialMgr.h"
#include "support/GameDriver.h"
#include "support/Gifts.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

RemoteDataMgr& Data()
{
    return *RemoteDataMgr::_inst();
}

bool HudOpen()
{
    auto hud = CombatHUD::_inst();
    return hud && hud->IsActive() && !LoadingUI::IsShowing();
}

bool ResultShown()
{
    auto end = BattleEndUI::_inst();
    return end && end->IsShowing();
}

bool AtHome()
{
    auto hud = HUD::Inst();
    auto combat = CombatHUD::_inst();
    return hud && hud->IsShowing() && combat && !combat->IsActive() && !GenericDialog::IsShowing();
}

size_t TreeSize(const SceneObject& object)
{
    size_t n = 1;
    for (int i = 0; i < object.transform().ChildCount(); ++i)
        n += TreeSize(object.transform().Child(i).Owner());
    return n;
}

/// The scene's objects but the runners: a free drop may land at any time once the battle is over.
size_t ObjectsBesideRunners()
{
    size_t n = Scene::Active().ObjectCount();
    for (const auto& runner : Scene::Active().FindAll<RunnerCtrl>())
        n -= TreeSize(runner->Owner());
    return n;
}

/// A racer under the battle track at its lane's point of its lap fraction, give or take a bump's
/// wobble, and not left on its home.
bool OnBattleTrack(const RunnerCtrl& racer)
{
    const auto track = TrackMgr::_inst()->GetTrack("defend");
    if (!track || racer.transform().Parent() != &track->transform())
        return false;
    const Vec3 lane = track->Point(racer._normalizedDistance) * racer._posScale;
    return glm::distance(racer.transform().LocalPosition(), lane) <= 0.15f * glm::length(lane) + 0.01f;
}

std::set<std::string> RunnerIds()
{
    std::set<std::string> ids;
    for (const auto& runner : RemoteDataMgr::_inst()->_runners)
        ids.insert(runner->runner_id);
    return ids;
}

/// One game on a fresh server, with a few runners of level 1 on the table and free drops held
/// until the battle has paused them itself.
class BattlePlay : public ::testing::Test {
protected:
    void Boot(server::BattleScript script, int runners, std::vector<test::AssetEdit> edits = {}, bool pictures = false)
    {
        _folder = std::make_unique<test::TempFolder>();
        const auto assets = edits.empty() ? std::filesystem::path() : test::ServerAssetsWith(_folder->path(), edits);
        _game = std::make_unique<test::GameDriver>(test::GameDriver::Options{.pictures = pictures,
                                                                             .dataDir = _folder->StoryTold().path(),
                                                                             .serverAssets = assets,
                                                                             .battles = std::move(script)});
        ASSERT_TRUE(game().RunUntil(test::GameDriver::Ready, 120));
        game().EndGuidance();
        MainUICtrl::_inst()->_pauseFreeDrop = true;
        ASSERT_TRUE(test::GiveRunners(game(), 1, runners));
        game().RunFor(2);
        ASSERT_EQ(Data()._runners.size(), size_t(runners));
        _objects = ObjectsBesideRunners();
        _runnerIds = RunnerIds();
        _tickets = Data()._player->tickets;
        _bank = Data()._player->sc_bank;
    }

    test::GameDriver& game() { return *_game; }

    /// The home HUD's battle button up to the line-up of a loaded opponent.
    void Enter()
    {
        // The home HUD shows its battle button from a higher level on; its handler is the entry. A
        // second press while the entry runs is ignored: one ticket, one set of defenders.
        HUD::Inst()->OnBattleButtonClicked();
        game().Step();
        HUD::Inst()->OnBattleButtonClicked();
        ASSERT_TRUE(game().RunUntilReplied(HudOpen));
        game().RunFor(1);
        // The battle holds free drops on its own from here on.
        EXPECT_GT(Data().FreeSpawningPauseCount(), 0);
        MainUICtrl::_inst()->_pauseFreeDrop = false;
    }

    /// Starts the races and plays them out, pressing the handling button in every boost window when
    /// `drift` is set; ends when the result screen or a dialog shows.
    void Race(bool drift)
    {
        ASSERT_TRUE(game().Tap("StartButton"));
        int drifts = 0, racing = 0, offTrack = 0;
        const bool over = game().RunUntilReplied([&] {
            auto field = MainUICtrl::_inst();
            auto attacker = field->_attacker;
            auto defender = field->_defender;
            // Both karts of a race lap the battle track, the defender as well as the attacker.
            const auto running = [](const Ref<RunnerCtrl>& racer) {
                return racer && racer->_model && racer->_model->is_running;
            };
            if (running(attacker) && running(defender)) {
                ++racing;
                offTrack += !OnBattleTrack(*attacker) + !OnBattleTrack(*defender);
            }
            if (drift && attacker && attacker->_canBoost && CombatHUD::_inst()->_handlingButton->Interactable()) {
                EXPECT_TRUE(game().Tap("HandlingButton"));
                ++drifts;
            }
            return ResultShown() || GenericDialog::IsShowing();
        });
        ASSERT_TRUE(over);
        EXPECT_GT(racing, 0);
        EXPECT_EQ(offTrack, 0) << "a racer off the track in " << offTrack << " of " << racing << " frames";
        // Each race switches its two racers off when it ends.
        for (const auto& racer : MainUICtrl::_inst()->_defenders)
            if (racer && racer->_isRace)
                EXPECT_FALSE(racer->Owner().ActiveSelf());
        if (drift)
            EXPECT_GE(drifts, 9) << "a window at every break point, three a lap";
        game().RunFor(1.5);
    }

    bool Won() const { return Data()._fightResponse && Data()._fightResponse->win; }

    /// Back home: the home HUD, nothing held, no overlay, no scene object left over, the runners as
    /// before but `lost`, and free drops landing again.
    void ExpectBackAtAWorkingTable(const std::string& lost = "")
    {
        ASSERT_TRUE(game().RunUntil(AtHome, 30));
        game().RunFor(6); // skid marks fade
        auto field = MainUICtrl::_inst();
        EXPECT_FALSE(field->_battleOngoing);
        EXPECT_TRUE(field->_attackers.empty());
        EXPECT_TRUE(field->_defenders.empty());
        EXPECT_EQ(LoadingUI::RefCount(), 0);
        EXPECT_EQ(Data().FreeSpawningPauseCount(), 0);
        EXPECT_FALSE(field->_pauseFreeDrop);
        EXPECT_EQ(ObjectsBesideRunners(), _objects);
        const auto ids = RunnerIds();
        for (const auto& id : _runnerIds)
            EXPECT_EQ(ids.count(id), id == lost ? 0u : 1u) << id;
        EXPECT_EQ(Scene::Active().FindAll<RunnerCtrl>().size(), ids.size());
        const size_t runners = ids.size();
        EXPECT_TRUE(game().RunUntilReplied([&] { return Data()._runners.size() > runners; }, 60))
            << "a free drop lands";
    }

    void TapDialog()
    {
        ASSERT_TRUE(game().RunUntilReplied([] { return GenericDialog::IsShowing(); }));
        ASSERT_TRUE(game().Tap("DialogButton"));
    }

    std::unique_ptr<test::TempFolder> _folder;
    std::unique_ptr<test::GameDriver> _game;
    size_t _objects = 0;
    std::set<std::string> _runnerIds;
    int64_t _tickets = 0, _bank = 0;
};

/// Level 2 only a little faster than level 1: drifting at every break point makes up the difference.
const std::vector<test::AssetEdit> kCloseLevels = {
    {"../data/runner_stats.json", R"({\"top_speed\":96,)", R"({\"top_speed\":92,)"}};

struct Outcome {
    const char* name;
    std::vector<int> lineUp;
    int runners;
    bool drift;
    bool won;
    bool lost;
    std::vector<test::AssetEdit> edits;
};

class BattleOutcome : public BattlePlay, public ::testing::WithParamInterface<Outcome> {};

TEST_P(BattleOutcome, IsDecidedByTheRacesAndReportedToTheServer)
{
    const Outcome& c = GetParam();
    Boot({.lineUp = c.lineUp, .lossTakesRunner = true}, c.runners, c.edits);
    Enter();
    EXPECT_EQ(Data()._player->tickets, _tickets - 1);
    EXPECT_EQ(MainUICtrl::_inst()->_defenders.size(), c.lineUp.size());
    // The opponent's name as plain text, with no colour markup pasted around it.
    EXPECT_EQ(CombatHUD::_inst()->_restaurantNameText->GetText(), Data()._opponent->name + "'s\nNomlet Restaurant");
    Race(c.drift);
    ASSERT_TRUE(ResultShown()) << ::testing::PrintToString(game().Texts());
    EXPECT_EQ(Won(), c.won);
    EXPECT_TRUE(game().Find(c.won ? "WinPanel" : "LosePanel"));
    EXPECT_FALSE(game().Find(c.won ? "LosePanel" : "WinPanel"));
    const auto& reply = *Data()._fightResponse;
    EXPECT_EQ(Data()._player->sc_bank, c.won ? _bank + reply.amount + reply.stolen : _bank);
    if (c.won)
        EXPECT_TRUE(game().Find("MVP")) << "the level of the last winning racer is the MVP's";
    EXPECT_EQ(Data()._runners.size(), size_t(c.runners)) << "a lost runner goes when the screen closes";
    ASSERT_TRUE(game().Tap(c.won ? "WinHome" : "LoseHome"));
    const auto killed = reply.killnomlet;
    EXPECT_EQ(bool(killed), c.lost);
    ExpectBackAtAWorkingTable(killed ? killed->runner_id : "");
}

INSTANTIATE_TEST_SUITE_P(Battles, BattleOutcome,
                         ::testing::Values(
                             // Equal racers: the attacker stops first or in the same frame, and takes every race.
                             Outcome{"Won", {1, 1, 1}, 3, false, true, false, {}},
                             // Lost with more than three runners: the server takes one.
                             Outcome{"LostCostsARunner", {3, 3, 3}, 4, false, false, true, {}},
                             Outcome{"CloseRacesLost", {2, 2, 2}, 3, false, false, false, kCloseLevels},
                             Outcome{"DriftsWinTheCloseRaces", {2, 2, 2}, 3, true, true, false, kCloseLevels}),
                         [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

TEST_F(BattlePlay, ARosterSwapSendsTheRunnersOfTheFirstThreeSlots)
{
    Boot({.lineUp = {1, 1, 1}}, 3);
    Enter();
    ASSERT_TRUE(game().Tap("Toggler"));
    game().RunFor(0.5);
    ASSERT_TRUE(game().Drag("Slot 0", "Slot 4"));
    game().RunFor(0.5);
    auto roster = CombatHUD::_inst()->_rosterConfig;
    EXPECT_FALSE(roster->_slots[0]->_model);
    EXPECT_TRUE(roster->_slots[4]->_model);
    EXPECT_EQ(roster->GetCombatRoster().size(), 2u);
    Race(false);
    EXPECT_EQ(MainUICtrl::_inst()->_attackers.size(), 2u) << "two races, both won";
    EXPECT_TRUE(Won());
    ASSERT_TRUE(game().Tap("WinHome"));
    ExpectBackAtAWorkingTable();
}

TEST_F(BattlePlay, ASkipPaysForAnotherOpponentAndCancelGoesHomeWithoutRefund)
{
    Boot({}, 3);
    Enter();
    const auto first = Data()._opponent;
    // Highest level 1: the coin price of level 1, 1500 x 0.5 x 0.05, then 1.2 times that.
    const auto skipCost = [] { return CombatHUD::_inst()->_skipCostText->GetText(); };
    EXPECT_EQ(skipCost(), "37");
    ASSERT_TRUE(game().Tap("SkipButton"));
    ASSERT_TRUE(game().RunUntilReplied([&] { return HudOpen() && Data()._opponent != first; }));
    game().RunFor(1);
    EXPECT_EQ(Data()._player->sc_bank, _bank - 37);
    EXPECT_EQ(CombatHUD::_inst()->_skipCount, 1);
    EXPECT_EQ(skipCost(), "45");
    EXPECT_EQ(MainUICtrl::_inst()->_defenders.size(), 3u);
    ASSERT_TRUE(game().Tap("CancelButton"));
    ExpectBackAtAWorkingTable();
    EXPECT_EQ(CombatHUD::_inst()->_skipCount, 0);
    EXPECT_EQ(Data()._player->tickets, _tickets - 1);
}

TEST_F(BattlePlay, AReloadWhileTheTrackLeavesForTheNextOpponentEndsTheSkip)
{
    Boot({}, 3);
    Enter();
    ASSERT_TRUE(game().Tap("SkipButton"));
    ASSERT_TRUE(game().RunUntilReplied([] { return !LoadingUI::IsShowing(); })) << "the skip is paid";
    game().engine().GetScene().Load(kReloadScene);
    game().Step();
    ASSERT_TRUE(game().RunUntil(test::GameDriver::Ready, 120));
    game().RunFor(5); // the skip's routine, which waited on the old track, ends without touching it
}

TEST_F(BattlePlay, TheNextBattleFromTheResultSpendsATicketAndLoadsAnOpponent)
{
    Boot({.lineUp = {1, 1, 1}}, 3);
    Enter();
    Race(false);
    ASSERT_TRUE(Won());
    const auto first = Data()._opponent;
    ASSERT_TRUE(game().Tap("WinNextBattle"));
    // A second press while the next battle is on its way spends nothing more.
    game().Step();
    BattleEndUI::_inst()->OnNextBattleClicked();
    ASSERT_TRUE(game().RunUntilReplied(
        [&] { return HudOpen() && Data()._opponent != first && MainUICtrl::_inst()->_defenders.size() == 3; }));
    game().RunFor(1);
    EXPECT_EQ(Data()._player->tickets, _tickets - 2);
    EXPECT_EQ(MainUICtrl::_inst()->_defenders.size(), 3u);
    EXPECT_FALSE(MainUICtrl::_inst()->_battleOngoing);
    ASSERT_TRUE(game().Tap("CancelButton"));
    ExpectBackAtAWorkingTable();
}

struct NoOpponent {
    const char* name;
    server::BattleScript script;
};

class BattleWithoutOpponent : public BattlePlay, public ::testing::WithParamInterface<NoOpponent> {};

TEST_P(BattleWithoutOpponent, SaysSoAndGoesHome)
{
    Boot(GetParam().script, 3);
    HUD::Inst()->OnBattleButtonClicked();
    ASSERT_TRUE(game().RunUntilReplied([] { return GenericDialog::IsShowing(); }));
    game().RunFor(1);
    EXPECT_TRUE(game().ShowsText("No opponent could be found right now."));
    EXPECT_TRUE(MainUICtrl::_inst()->_defenders.empty());
    MainUICtrl::_inst()->_pauseFreeDrop = false;
    TapDialog();
    ExpectBackAtAWorkingTable();
    EXPECT_EQ(Data()._player->tickets, _tickets - 1) << "no refund";
}

INSTANTIATE_TEST_SUITE_P(Battles, BattleWithoutOpponent,
                         ::testing::Values(NoOpponent{"NobodyFound", {.lineUp = {}, .noOpponent = true}},
                                           // Runners of no known level: nothing to race.
                                           NoOpponent{"NoUsableRunner", {.lineUp = {99, 99}}}),
                         [](const ::testing::TestParamInfo<NoOpponent>& info) { return std::string(info.param.name); });

TEST_F(BattlePlay, AFailedReportShowsTheErrorAndGoesHomeWithoutAResult)
{
    Boot({.lineUp = {1, 1, 1}, .refuseReports = true}, 3);
    Enter();
    Race(false);
    EXPECT_FALSE(ResultShown());
    EXPECT_TRUE(game().ShowsText("The battle could not be reported."));
    TapDialog();
    ExpectBackAtAWorkingTable();
    EXPECT_EQ(Data()._player->sc_bank, _bank);
}

TEST_F(BattlePlay, PicturesOfTheLineUpTheHelpARaceALossAndAWin)
{
    Boot({.lineUp = {2, 2, 1}}, 3, kCloseLevels, true);
    Enter();
    game().RunFor(1);
    game().Picture("battle-lineup.png");
    // The roster opens, its arrow turned to say it closes, and closes again.
    const auto arrow = CombatHUD::_inst()->_rosterConfig->_toggleButton;
    const float down = arrow->transform().LocalEulerAngles().z;
    ASSERT_TRUE(game().Tap("Toggler"));
    game().RunFor(1);
    EXPECT_NEAR(std::abs(arrow->transform().LocalEulerAngles().z - down), 180, 1);
    game().Picture("battle-roster-open.png");
    ASSERT_TRUE(game().Tap("Toggler"));
    game().RunFor(1);
    ASSERT_TRUE(game().Tap("HelpButton"));
    game().RunFor(1);
    EXPECT_TRUE(game().ShowsText("Battles"));
    game().Picture("battle-help.png");
    ASSERT_TRUE(game().Tap("HelpClose"));
    game().RunFor(0.5);
    ASSERT_TRUE(game().Tap("StartButton"));
    // The two runners of the race in view, clear of the cards above and the banner below.
    const auto bothInView = [] {
        const auto field = MainUICtrl::_inst();
        const auto camera = Camera::Main();
        for (const auto& racer : {field->_attacker, field->_defender}) {
            if (!racer || !racer->_model || !racer->_model->is_running || !camera)
                return false;
            const Vec2 at = Vec2(camera->WorldToScreenPoint(racer->transform().Position())) / camera->TargetSize();
            if (at.x < 0.1f || at.x > 0.9f || at.y < 0.35f || at.y > 0.65f)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(game().RunUntil(bothInView, 30));
    game().Picture("battle-race.png");
    ASSERT_TRUE(game().RunUntilReplied(ResultShown));
    game().RunFor(1.5);
    EXPECT_FALSE(Won()) << "two close races lost";
    game().Picture("battle-result-lost.png");
    const auto first = Data()._opponent;
    ASSERT_TRUE(game().Tap("LoseNextBattle"));
    ASSERT_TRUE(game().RunUntilReplied([&] { return HudOpen() && Data()._opponent != first; }));
    game().RunFor(1);
    Race(true);
    ASSERT_TRUE(ResultShown());
    EXPECT_TRUE(Won()) << "the same races drifted";
    game().Picture("battle-result-won.png");
    ASSERT_TRUE(game().Tap("WinHome"));
    ExpectBackAtAWorkingTable();
}

/// The levels that a card of the first battle's guidance shows, plate by plate; 0 for an empty plate.
std::vector<int> CardLevels(test::GameDriver& game, const std::string& card)
{
    std::vector<int> levels;
    for (int i = 0; i < SelectRoster::kRacers; ++i) {
        const auto plate = game.Find(card + "Runner" + std::to_string(i));
        const auto picture = plate ? plate->GetComponentInChildren<NomletUI2D>() : Ref<NomletUI2D>{};
        int shown = 0;
        for (size_t level = 0; picture && level < picture->_imgObjs.size(); ++level)
            if (picture->_imgObjs[level] && picture->_imgObjs[level]->ActiveSelf())
                shown = int(level) + 1;
        levels.push_back(shown);
    }
    return levels;
}

TEST_F(BattlePlay, TheFirstBattlesGuidanceShowsTheRealRunnersAndLeavesTheResultsButtonsFree)
{
    Boot({.lineUp = {1, 1}}, 3, {}, true);
    Enter();
    const size_t objectsInBattle = ObjectsBesideRunners();
    // The guidance of a player who has not battled yet, over the line-up of the first battle.
    BuildTutorialLayer();
    game().Step();
    _objects += ObjectsBesideRunners() - objectsInBattle;
    auto tutorial = TutorialMgr::_inst();
    ASSERT_TRUE(tutorial);
    tutorial->SetEverBattled(false);
    Data().GameConfig()->tutorial_battle_id = Data()._opponent->id;
    tutorial->CheckAndShowTutorialForBattle(Data()._opponent);
    game().RunFor(1);
    ASSERT_TRUE(game().Tap("TutorialBanner"));
    game().RunFor(1);
    EXPECT_EQ(CardLevels(game(), "TutorialRivals"), (std::vector<int>{1, 1, 0}));
    game().Picture("battle-guide-rivals.png");
    ASSERT_TRUE(game().Tap("TutorialBanner"));
    game().RunFor(1);
    EXPECT_EQ(CardLevels(game(), "TutorialRacers"), (std::vector<int>{1, 1, 1}));
    game().Picture("battle-guide-racers.png");
    for (int message = 0; message < 2; ++message) {
        ASSERT_TRUE(game().Tap("TutorialBanner"));
        game().RunFor(1);
    }
    Race(false);
    ASSERT_TRUE(ResultShown());
    ASSERT_TRUE(game().ShowsText("You won your first battle!"));
    game().Picture("battle-guide-end.png");
    for (const char* button : {"WinHome", "WinNextBattle"})
        EXPECT_TRUE(game().Reaches(*game().ScreenPointOf(button), *game().Find(button))) << button << " is covered";
    ASSERT_TRUE(game().Tap("TutorialBanner"));
    game().RunFor(1);
    ASSERT_TRUE(game().Tap("WinHome"));
    ExpectBackAtAWorkingTable();
    // The quest guidance's panel at home: its icon above its text.
    tutorial->_questShow->Owner().SetActive(true);
    game().RunFor(0.5);
    game().Picture("quest-guidance.png");
}

} // namespace
} // namespace zb
