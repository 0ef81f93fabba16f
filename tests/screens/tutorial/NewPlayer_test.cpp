// A new player from an empty folder, played by taps and drags alone against the local server: it does
// what each finger and message of the guidance shows, and between them what a player would do (merge
// pairs, send runners out, bank the chest, buy). The guidance must lead it from the story to the UFO's
// free runners.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/data/GameConfigModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "screens/shop/NomletShop.h"
#include "support/GameDriver.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

Ref<RemoteDataMgr> Data()
{
    return RemoteDataMgr::_inst();
}

std::string Home(int slot)
{
    return "Home " + std::to_string(slot);
}

/// Plays like a new player: follows the guidance first, and otherwise plays the table.
class NewPlayer {
public:
    explicit NewPlayer(test::GameDriver& game) : _game(game) {}

    /// What the guidance has shown so far, by the name of the finger or message.
    std::set<std::string> seen;
    int freeRunnersBefore = -1; ///< runners owned when the golden box's free button was tapped

    /// Moments when more than one finger pointed, as the names of those fingers.
    std::set<std::string> crowded;
    /// Moments when a finger pointed with no words, or away from what its words name.
    std::set<std::string> misleading;

    /// One thing a player would do now; then the game runs on a little.
    void Act()
    {
        if (!TakeGuidance() && !AnswerScreens())
            PlayTheTable();
        for (int i = 0; i < 4; ++i) {
            _game.RunFor(0.1);
            CountFingers();
        }
    }

private:
    test::GameDriver& _game;
    bool _shopVisited = false;
    bool _battled = false;

    bool Shows(const std::string& name) const { return bool(_game.Find(name)); }

    /// The guidance points with one finger at a time.
    void CountFingers()
    {
        std::string pointing;
        int count = 0;
        for (const char* finger : {"QuickBuyFinger", "ChestFinger", "SpeedFinger", "HomeFinger", "FightFinger",
                                   "ToggleFinger", "QuestFinger", "UfoFinger"})
            if (Shows(finger) && OnScreen(finger)) {
                pointing += (count++ ? " + " : "") + std::string(finger);
            }
        if (count > 1)
            crowded.insert(pointing);
        CheckWords();
    }

    /// The quick buy's finger comes with a message; the recall's points at the plate it names.
    void CheckWords()
    {
        if (Shows("QuickBuyFinger") && OnScreen("QuickBuyFinger") && !Shows("TutorialBanner"))
            misleading.insert("the quick buy's finger without words");
        if (Banner("TUT_CLICK_TO_RECALL") && Shows("HomeFinger")) {
            const std::optional<Vec2> tip = _game.ScreenPointOf("HomeDecoFingerUI");
            if (!tip || !OnARunningRunnersPlate(*tip, 2))
                misleading.insert("the recall's finger off the plate of the running level 2 runner");
        }
    }

    /// Whether the point lies within the screen bounds of the plate of a running runner of that level.
    static bool OnARunningRunnersPlate(Vec2 point, int level)
    {
        const Ref<Camera> camera = Camera::Main();
        for (const Ref<RunnerHome>& home : HomeMgr::_inst()->_homes) {
            const Ref<RunnerCtrl> runner = home ? home->_runner() : Ref<RunnerCtrl>{};
            if (!runner || !runner->_model || !runner->_model->is_running || runner->_model->Level() != level)
                continue;
            const Ref<BoxCollider> box = home->Owner().GetComponent<BoxCollider>();
            Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 sign(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
                const Vec3 local = box->center + box->size * sign;
                const Vec2 at(camera->WorldToScreenPoint(home->transform().TransformPoint(local)));
                low = glm::min(low, at);
                high = glm::max(high, at);
            }
            if (glm::all(glm::greaterThanEqual(point, low)) && glm::all(glm::lessThanEqual(point, high)))
                return true;
        }
        return false;
    }

    bool Banner(const char* key) const { return Shows("TutorialBanner") && _game.ShowsText(Localizer::Get(key)); }

    /// Whether a player sees it: active and on the screen (a screen may slide a finger's button away).
    bool OnScreen(const std::string& name) const
    {
        const std::optional<Vec2> at = _game.ScreenPointOf(name);
        return at && at->x >= 0 && at->y >= 0 && at->x <= Screen::Width() && at->y <= Screen::Height();
    }

    /// Taps the button that a finger is a child of.
    bool TapWhatFingerShows(const std::string& finger)
    {
        const Ref<SceneObject> object = _game.Find(finger);
        if (!object || !object->ParentObject() || !OnScreen(finger))
            return false;
        seen.insert(finger);
        if (finger == "QuestFinger" && Data()->IsQuestClaimable(RemoteDataMgr::BATTLE_UNLOCK_QUEST_ID))
            seen.insert("battleUnlockFinger");
        if (!_game.Tap(object->ParentObject()->Name()))
            return false;
        _game.RunFor(1);
        // A purchase that cannot be paid waits on its dialog, which the next act answers.
        _game.RunUntilReplied([] { return !Data()->IsSpawning() || GenericDialog::IsShowing(); });
        return true;
    }

    /// The homes and the start line, where the home finger starts and ends its moves.
    struct Places {
        std::vector<std::pair<std::string, Vec3>> at;
        float gap = std::numeric_limits<float>::max(); ///< between the closest two
    };

    Places FindPlaces() const
    {
        Places places;
        for (int slot = 0; slot <= PlayerModel::MAX_SLOTS; ++slot) {
            const std::string name = slot < PlayerModel::MAX_SLOTS ? Home(slot) : "TrackStart";
            if (const Ref<SceneObject> place = _game.Find(name))
                places.at.emplace_back(name, place->transform().Position());
        }
        for (size_t i = 0; i < places.at.size(); ++i)
            for (size_t j = i + 1; j < places.at.size(); ++j)
                places.gap = std::min(places.gap, glm::distance(places.at[i].second, places.at[j].second));
        return places;
    }

    /// Watches the home finger through its moves and names the places where it starts a move (it
    /// appears, or jumps back) and where it comes to rest: homes or the start line.
    std::vector<std::string> HomeFingerPath()
    {
        const Places places = FindPlaces();
        std::vector<Vec3> points;
        std::optional<Vec3> last;
        int still = 0;
        for (int frame = 0; frame < 90; ++frame) {
            const Ref<SceneObject> finger = _game.Find("HomeDecoFinger");
            if (!finger) {
                last.reset();
                _game.Step();
                continue;
            }
            const Vec3 at = finger->transform().Position();
            if (!last || glm::distance(at, *last) > places.gap / 3) // far more than a frame's move
                points.push_back(at);
            still = last && glm::distance(at, *last) < 1e-4f ? still + 1 : 0;
            if (still == 3)
                points.push_back(at);
            last = at;
            _game.Step();
        }
        std::vector<std::string> names;
        for (const Vec3& point : points) {
            const std::string name = NearestPlace(places, point);
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
        return names;
    }

    /// The place at that point: within a third of the gap between the closest two.
    static std::string NearestPlace(const Places& places, Vec3 point)
    {
        std::string best;
        float bestDistance = places.gap / 3;
        for (const auto& [name, at] : places.at)
            if (glm::distance(at, point) < bestDistance) {
                bestDistance = glm::distance(at, point);
                best = name;
            }
        return best;
    }

    bool FollowHomeFinger()
    {
        if (!Shows("HomeDecoFinger"))
            return false;
        if (Banner("TUT_CLICK_TO_RECALL")) {
            // It names the plate of a runner out on the track: a tap where the finger points calls
            // the runner back.
            const std::optional<Vec2> tip = _game.ScreenPointOf("HomeDecoFingerUI");
            const Ref<SceneObject> under = tip ? _game.ObjectAt(*tip) : Ref<SceneObject>{};
            if (!under || !under->GetComponent<RunnerHome>())
                return false;
            seen.insert("recall");
            _game.TapAt(*tip);
            _game.RunFor(1);
            return true;
        }
        const std::vector<std::string> path = HomeFingerPath();
        if (path.size() != 2)
            return false;
        // Its path may be caught half-way: the start line is always where it ends.
        const bool toTrack = path[0] == "TrackStart" || path[1] == "TrackStart";
        seen.insert(toTrack ? "toTrack" : "merge");
        const std::string from = path[0] == "TrackStart" ? path[1] : path[0];
        const bool dragged = _game.Drag(from, toTrack ? "TrackStart" : path[1]);
        _game.RunFor(1);
        return dragged;
    }

    bool TakeGuidance()
    {
        for (const char* finger :
             {"QuickBuyFinger", "ChestFinger", "SpeedFinger", "QuestFinger", "FightFinger", "UfoFinger"})
            if (Shows(finger) && TapWhatFingerShows(finger))
                return true;
        if (FollowHomeFinger())
            return true;
        if (Shows("QuestTutorialPanel")) {
            seen.insert("questPanel");
            return _game.Tap("QuestTutorialPanel");
        }
        for (const char* key : {"TUT_WELCOME", "TUT_BATTLE_1", "TUT_BATTLE_END", "TUT_FREE_TAP_SPEED"})
            if (Banner(key))
                seen.insert(key);
        if (Shows("TutorialBanner") && !Shows("SpeedFreeTryButton")) {
            _game.RunFor(0.6); // a message takes its tap after a short pause
            return _game.Tap("TutorialBanner");
        }
        return false;
    }

    bool AnswerScreens()
    {
        if (GenericDialog::IsShowing())
            return _game.Tap("DialogButton");
        for (const char* ok : {"RewardOkButton", "MysteryOkButton"})
            if (Shows(ok))
                return _game.Tap(ok);
        if (Shows("SpeedFreeTryButton"))
            return _game.Tap("SpeedFreeTryButton");
        if (Shows("GoldenBoxFree")) {
            freeRunnersBefore = int(Data()->_runners.size());
            return _game.Tap("GoldenBoxFree");
        }
        for (const char* close : {"SpeedBoostClose", "GoldenBoxClose", "CoinBoostClose", "GemStoreClose"})
            if (Shows(close))
                return _game.Tap(close);
        if (Shows("QuestClose"))
            return Shows("ClaimButton") ? _game.Tap("ClaimButton") : _game.Tap("QuestClose");
        if (Shows("WinHome") || Shows("LoseHome")) {
            seen.insert(Shows("WinHome") ? "won" : "lost");
            return _game.Tap(Shows("WinHome") ? "WinHome" : "LoseHome");
        }
        if (Shows("NomletShop")) {
            _shopVisited = true;
            seen.insert("shop");
            if (Shows("BuyWithCoins") && CanPay(1) && _game.Tap("BuyWithCoins")) {
                _game.RunFor(3);
                return true;
            }
            return _game.Tap("ShopClose");
        }
        if (Shows("StartButton") && !Shows("TutorialBanner")) // in the battle, with nothing more to read
            return Race();
        return false;
    }

    bool Race()
    {
        seen.insert("battle");
        if (!_game.Tap("StartButton"))
            return false;
        _game.RunUntilReplied([&] { return Shows("WinHome") || Shows("LoseHome") || GenericDialog::IsShowing(); });
        return true;
    }

    // The table, as a player who has read the guidance plays it.

    struct Runner {
        int slot, level;
        bool running;
    };

    static std::vector<Runner> Runners()
    {
        std::vector<Runner> runners;
        for (const RunnerModelPtr& model : Data()->_runners)
            if (model)
                runners.push_back({model->slot, model->Level(), model->is_running});
        std::sort(runners.begin(), runners.end(), [](const Runner& a, const Runner& b) { return a.slot < b.slot; });
        return runners;
    }

    static bool CanPay(int level)
    {
        const auto field = MainUICtrl::_inst();
        return Data()->_player->sc_bank + (field ? field->Pot() : 0) >= Data()->GetNomletCoinPrice(level);
    }

    bool PlayTheTable()
    {
        if (Data()->IsSpawning())
            return false;
        const std::vector<Runner> runners = Runners();
        // Two idle runners of a level merge; a running one comes home when a partner waits.
        std::map<int, std::vector<Runner>> idle;
        for (const Runner& runner : runners)
            if (!runner.running)
                idle[runner.level].push_back(runner);
        for (const auto& [level, pair] : idle)
            if (pair.size() >= 2) {
                const bool merged = _game.Drag(Home(pair[1].slot), Home(pair[0].slot));
                _game.RunFor(1);
                return merged;
            }
        for (const Runner& runner : runners)
            if (runner.running && idle.count(runner.level))
                return _game.Tap(Home(runner.slot));
        // Battles open: go and race once.
        if (!_battled && Shows("BattleButton") && runners.size() >= 3) {
            _battled = true;
            return _game.Tap("BattleButton");
        }
        // The chest is banked now and then, once the guidance has shown it.
        const auto field = MainUICtrl::_inst();
        if (seen.count("ChestFinger") && field && field->Pot() > Data()->_player->sc_bank && _game.Tap("CollectButton"))
            return true;
        // Buy while the coins allow; the shop once it opens.
        const int quickBuy = NomletShop::Inst()->GetNomletLevelForQuickBuy();
        if (int(runners.size()) < PlayerModel::MAX_SLOTS && Shows("QuickBuyButton")) {
            if (!_shopVisited && Shows("ShopButton") && CanPay(1))
                return _game.Tap("ShopButton");
            if (CanPay(quickBuy) || Data()->_player->max_unlocked_plane >= CurrentUfoLevel())
                return _game.Tap("QuickBuyButton");
        }
        // Every idle runner goes out to earn.
        for (const auto& [level, pair] : idle) {
            const bool sent = _game.Drag(Home(pair[0].slot), "TrackStart");
            _game.RunFor(1);
            return sent;
        }
        return false;
    }

    static int CurrentUfoLevel()
    {
        const auto config = Data()->GameConfig();
        return config ? config->ufo_unlock_level : std::numeric_limits<int>::max();
    }
};

TEST(NewPlayer, TheGuidanceLeadsFromTheStoryToTheUfosFreeRunners)
{
    test::GameDriver game({.guidance = true});
    game.Step();
    EXPECT_TRUE(game.Find("Story")) << "an empty folder is a first run";
    ASSERT_TRUE(game.RunUntil([&] { return !game.Find("Story"); }, 30)) << "the story ends";

    NewPlayer player(game);
    const auto freeRunnersLanded = [&] {
        return player.freeRunnersBefore >= 0 && int(Data()->_runners.size()) > player.freeRunnersBefore;
    };
    for (int act = 0; act < 20000 && !freeRunnersLanded(); ++act)
        player.Act();

    for (const char* shown : {"TUT_WELCOME", "QuickBuyFinger", "merge", "toTrack", "recall", "ChestFinger", "shop",
                              "SpeedFinger", "TUT_FREE_TAP_SPEED", "questPanel", "QuestFinger", "TUT_BATTLE_1",
                              "battleUnlockFinger", "FightFinger", "battle", "won", "TUT_BATTLE_END", "UfoFinger"})
        EXPECT_TRUE(player.seen.count(shown)) << shown;
    ASSERT_TRUE(freeRunnersLanded()) << "the golden box's free runners land";
    for (const std::string& fingers : player.crowded)
        ADD_FAILURE() << "fingers at once: " << fingers;
    for (const std::string& moment : player.misleading)
        ADD_FAILURE() << moment;

    EXPECT_GE(Data()->_player->max_unlocked_plane, 7);
    EXPECT_TRUE(Data()->IsBattleUnlocked());
}

} // namespace
} // namespace zb
