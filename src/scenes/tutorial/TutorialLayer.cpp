#include "scenes/tutorial/TutorialLayer.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteFactory.h"
#include "game/battle/CombatHUD.h"
#include "game/battle/SelectRoster.h"
#include "game/home/MainUICtrl.h"
#include "game/home/UFOCtrl.h"
#include "game/hud/HUD.h"
#include "game/runners/RunnerCtrl.h"
#include "game/views/NomletUI.h"
#include "scenes/art/NomletIcons.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Theme.h"
#include "screens/tutorial/QuestTutorialShow.h"
#include "screens/tutorial/TutorialMgr.h"

namespace zb {
namespace {

constexpr int kTutorialSortOrder = 115;  ///< over both HUDs, under the help and every screen that covers them
constexpr int kRaisedSortOrder = 135;    ///< over the battle result
constexpr int kOverOfferSortOrder = 605; ///< over the speed offer, under the dialogs
constexpr float kFingerSize = 104;

/// Bobs its object along its pointing direction, so that a finger looks like it taps.
class FingerBob : public Component {
public:
    Vec2 direction{0, 1}; ///< where the finger points, in layout points
    float amplitude = 14;
    float speed = 6;

protected:
    void Update() override
    {
        if (auto rect = Owner().GetComponent<RectTransform>()) {
            const float offset = amplitude * 0.5f * (1 + std::sin(Time::time() * speed));
            rect->SetAnchoredPosition(_rest - direction * offset);
        }
    }
    void Start() override
    {
        if (auto rect = Owner().GetComponent<RectTransform>())
            _rest = rect->AnchoredPosition();
    }

private:
    Vec2 _rest{0};
};

/// Shows the home finger on the screen where the camera sees its world object, and only while that
/// object is active.
class WorldFinger : public Component {
public:
    Ref<SceneObject> target;
    Ref<SceneObject> finger; ///< a child of this object, in the guidance canvas

protected:
    void LateUpdate() override
    {
        const bool shown = target && target->ActiveSelf();
        if (finger && finger->ActiveSelf() != shown)
            finger->SetActive(shown);
        const Ref<Camera> camera = Camera::Main();
        auto rect = Owner().GetComponent<RectTransform>();
        if (!shown || !camera || !rect)
            return;
        const Vec3 screen = camera->WorldToScreenPoint(target->transform().Position());
        const Vec2 layout = Vec2(screen) / camera->TargetSize() * Canvas::kReferenceSize;
        rect->SetAnchoredPosition(layout);
    }
};

/// Tells the guidance when the UFO's finger goes away.
class EndsUfoGuidance : public Component {
public:
    Ref<TutorialMgr> tutorial;

protected:
    void OnDisable() override
    {
        if (tutorial)
            tutorial->OnFingerEnd();
    }
};

/// A pointing finger: the hand and a soft shadow disc under its tip, pointing along `direction`.
Ref<SceneObject> Finger(SceneObject& parent, const std::string& name, Vec2 at, Vec2 direction)
{
    auto rect = CreateUiObject(name, parent);
    rect->Place({0.5f, 0.5f}, at, {kFingerSize, kFingerSize});
    const float angle = std::atan2(-direction.x, direction.y) * 180 / 3.14159265f;
    rect->transform().SetLocalEulerAngles({0, 0, angle});
    auto hand = theme::Label(rect->Owner(), name + "Hand", "👆", kFingerSize * 0.8f, palette::kWhite);
    hand->SetRaycastTarget(false);
    auto bob = rect->Owner().AddComponent<FingerBob>();
    bob->direction = direction;
    rect->Owner().SetActive(false);
    return rect->OwnerRef();
}

/// The object of this name anywhere in the scene, active or not.
Ref<SceneObject> FindAnywhere(const std::string& name)
{
    std::function<Ref<SceneObject>(SceneObject&)> visit = [&](SceneObject& object) -> Ref<SceneObject> {
        if (object.Name() == name)
            return RefOf(object);
        for (const auto& child : object.Children())
            if (auto found = visit(*child))
                return found;
        return {};
    };
    for (const auto& root : Scene::Active().Roots())
        if (auto found = visit(*root))
            return found;
    return {};
}

template <class T>
Ref<T> ComponentOf(const std::string& name)
{
    const Ref<SceneObject> object = FindAnywhere(name);
    return object ? object->GetComponent<T>() : Ref<T>{};
}

/// The ten messages of the first run and the chest, then the named ones. Positions are the banner's
/// offsets from the middle of the screen, chosen so that it never covers what the finger shows.
std::vector<TutorialMgr::Entry> Entries()
{
    constexpr Vec3 kMiddle{0, 0, 0};            ///< over the middle homes, which a first run leaves empty
    constexpr Vec3 kLow{0, -480, 0};            ///< over the quick buy and the chest, under the start line
    constexpr Vec3 kUnderDefenders{0, -150, 0}; ///< under the battle's defenders, above the card of runners
    constexpr Vec3 kUnderPanel{0, -540, 0};     ///< under an offer's or a result's panel, clear of its buttons
    return {
        {"welcome", "TUT_WELCOME", kMiddle, 0.5f, false},
        {"buyFirst", "TUT_BUY_FIRST", kMiddle, 0.5f, true},
        {"boughtFirst", "TUT_BOUGHT_FIRST", kMiddle, 0.5f, true},
        {"buySecond", "TUT_BUY_SECOND", kMiddle, 0.5f, true},
        {"merge", "TUT_MERGE", kLow, 0.5f, true},
        {"merged", "TUT_MERGED", kLow, 0.5f, true},
        {"toTrack", "TUT_TO_TRACK", kLow, 0.5f, true},
        {"earning", "TUT_EARNING", kMiddle, 0.5f, true},
        {"chest", "TUT_CHEST", kMiddle, 0.5f, true},
        {"banked", "TUT_BANKED", kMiddle, 0.5f, true},
        {"clickToRecall", "TUT_CLICK_TO_RECALL", kLow, 0.5f, true},
        {"remindBuy", "TUT_REMIND_BUY", kMiddle, 0.5f, true},
        {"freeTapSpeed", "TUT_FREE_TAP_SPEED", kUnderPanel, 0.5f, false},
        {"battle1", "TUT_BATTLE_1", kMiddle, 0.5f, false},
        {"battle2", "TUT_BATTLE_2", kUnderDefenders, 0.5f, true},
        {"battle3", "TUT_BATTLE_3", kUnderDefenders, 0.5f, true},
        {"battle4", "TUT_BATTLE_4", kMiddle, 0.5f, true},
        {"battleEnd", "TUT_BATTLE_END", kUnderPanel, 0.5f, false},
    };
}

Ref<SceneObject> Banner(SceneObject& canvas, Ref<Text>& text)
{
    auto banner = CreateUiObject("TutorialBanner", canvas);
    banner->Place({0.5f, 0.5f}, {0, 0}, {640, 176});
    auto shadow = CreateUiObject("Shadow", banner->Owner());
    shadow->Stretch(-4, -10, -4, 2);
    theme::Rounded(*shadow, 40, palette::kCocoa.WithAlpha(0.35f))->SetRaycastTarget(false);
    auto rim = CreateUiObject("Rim", banner->Owner());
    rim->Stretch();
    theme::Rounded(*rim, 38, palette::kSunflower)->SetRaycastTarget(false);
    auto face = CreateUiObject("Face", banner->Owner());
    face->Stretch(8, 8, 8, 8);
    theme::Rounded(*face, 32, palette::kCream); // a tap on the banner goes on, like a tap anywhere
    auto guide = CreateUiObject("Guide", banner->Owner());
    guide->Place({0, 0.5f}, {-18, 0}, {116, 116});
    guide->SetPivot({0, 0.5f});
    theme::Disc(*guide, palette::kSunflower);
    theme::Label(guide->Owner(), "GuideFace", "🐹", 72, palette::kWhite)->SetRaycastTarget(false);
    text = theme::Label(face->Owner(), "TutorialMessage", "", 34, palette::kCocoa);
    text->SetRaycastTarget(false);
    text->Owner().GetComponent<RectTransform>()->Stretch(112, 10, 20, 10);
    banner->Owner().SetActive(false);
    return banner->OwnerRef();
}

/// Three runners on a card with a caption: who races whom in the first battle, read from the
/// battle each time the card shows. A plate without a runner stays empty.
class ShowsRunners : public Component {
public:
    std::vector<Ref<NomletUI2D>> pictures;
    std::function<std::vector<int>()> levels;

protected:
    void OnEnable() override
    {
        const std::vector<int> shown = levels ? levels() : std::vector<int>{};
        for (size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i]) {
                if (i < shown.size())
                    pictures[i]->SpawnNomlet(shown[i]);
                else
                    pictures[i]->DestroyNomlet();
            }
    }
};

std::vector<int> DefenderLevels()
{
    std::vector<int> levels;
    if (const Ref<MainUICtrl> field = MainUICtrl::_inst())
        for (const auto& defender : field->_defenders)
            if (defender && defender->_model)
                levels.push_back(defender->_model->Level());
    return levels;
}

std::vector<int> RacerLevels(const Ref<SelectRoster>& roster)
{
    std::vector<int> levels;
    if (roster)
        for (const auto& racer : roster->GetCombatRoster())
            levels.push_back(racer->Level());
    return levels;
}

Ref<SceneObject> RunnerCard(SceneObject& canvas, const std::string& name, const std::string& captionKey, Color color,
                            std::function<std::vector<int>()> levels)
{
    auto card = CreateUiObject(name, canvas);
    card->Place({0.5f, 0.5f}, {0, -370}, {560, 250}); // under the banner, over the roster
    theme::Rounded(*card, 36, color)->SetRaycastTarget(false);
    auto caption = theme::LocalizedLabel(card->Owner(), name + "Caption", captionKey, 32, palette::kCream);
    caption->SetRaycastTarget(false);
    caption->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -30}, {520, 50});
    auto shows = card->Owner().AddComponent<ShowsRunners>();
    const art::NomletIconSheet sheet = art::BuildNomletIcons();
    for (int i = 0; i < SelectRoster::kRacers; ++i) {
        auto plate = CreateUiObject(name + "Runner" + std::to_string(i), card->Owner());
        plate->Place({0.5f, 0}, {(float(i) - 1) * 170, 24}, {150, 150});
        plate->SetPivot({0.5f, 0});
        theme::Disc(*plate, palette::kCream.WithAlpha(0.35f));
        shows->pictures.push_back(art::CreateNomletPictures(plate->Owner(), sheet));
    }
    shows->levels = std::move(levels);
    card->Owner().SetActive(false);
    return card->OwnerRef();
}

/// The panel of the quest tutorial: how battles open, flown into the quest button when read.
Ref<QuestTutorialShow> QuestPanel(SceneObject& canvas, const Ref<SceneObject>& questButton)
{
    auto holder = CreateUiObject("QuestTutorial", canvas);
    holder->Stretch();
    auto panel = CreateUiObject("QuestTutorialPanel", holder->Owner());
    panel->Place({0.5f, 0.5f}, {0, 0}, {600, 330});
    auto rim = CreateUiObject("Rim", panel->Owner());
    rim->Stretch();
    theme::Rounded(*rim, 40, palette::kSunflower);
    auto face = CreateUiObject("Face", panel->Owner());
    face->Stretch(10, 10, 10, 10);
    theme::Rounded(*face, 32, palette::kCream)->SetRaycastTarget(false);
    auto icon = theme::Label(face->Owner(), "QuestTutorialIcon", "📜", 96, palette::kWhite);
    icon->SetRaycastTarget(false);
    // The icon above, the text below it: 24..124 and 140..280 of the face's 310 points.
    icon->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -24}, {100, 100});
    auto text = theme::Label(face->Owner(), "QuestTutorialText", "TUT_QUEST_UNLOCK", 34, palette::kCocoa);
    text->SetRaycastTarget(false);
    text->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 30}, {540, 140});
    auto show = holder->Owner().AddComponent<QuestTutorialShow>();
    show->_obj = panel->OwnerRef();
    show->_questHudObj = questButton;
    show->_tutorialText = text;
    holder->Owner().SetActive(false);
    return show;
}

} // namespace

Ref<TutorialMgr> BuildTutorialLayer()
{
    auto root = theme::CanvasRoot("TutorialCanvas", kTutorialSortOrder);
    auto tutorial = root->Owner().AddComponent<TutorialMgr>();
    tutorial->_canvas = root->Owner().GetComponent<Canvas>();
    tutorial->_raisedSortOrder = kRaisedSortOrder;
    tutorial->_overOfferSortOrder = kOverOfferSortOrder;
    tutorial->_entries = Entries();
    tutorial->_bannerObj = Banner(root->Owner(), tutorial->_messageTextUI);

    // The home UI that the lock reaches.
    tutorial->_trashButtonObj = FindAnywhere("Trash");
    tutorial->_instantBuyButon = ComponentOf<Button>("QuickBuyButton");
    tutorial->_chestButton = ComponentOf<Button>("CollectButton");
    if (const Ref<HUD> hud = HUD::Inst())
        tutorial->_nomletShopButton = hud->_shopBtn;
    tutorial->_combatHudObj = FindAnywhere("CombatHUD"); // the battle HUD's panel, shown with it

    // Fingers on the buttons are their children, so they stand where the buttons stand.
    if (const Ref<SceneObject> quickBuy = FindAnywhere("QuickBuyButton"))
        tutorial->_quickBuyFinger = Finger(*quickBuy, "QuickBuyFinger", {0, 130}, {0, -1});
    if (const Ref<SceneObject> chest = FindAnywhere("CollectButton"))
        tutorial->_chestFinger = Finger(*chest, "ChestFinger", {0, 150}, {0, -1});
    // A child of the speed button: it shows only once the button has unlocked and the HUD is up.
    if (const Ref<SceneObject> speed = FindAnywhere("SpeedButton"))
        tutorial->_speedFinger = Finger(*speed, "SpeedFinger", {-120, 0}, {1, 0});

    // The home finger moves in the world, from home to home and to the start line.
    auto homeFinger = SceneObject::Create("HomeDecoFinger");
    homeFinger->SetActive(false);
    tutorial->_homeDecoFinger = homeFinger;
    tutorial->_homeDecoStartingLine = FindAnywhere("TrackStart");
    // The follower's middle stands where the world object is seen; the finger's tip touches it.
    auto follower = CreateUiObject("HomeDecoFingerUI", root->Owner());
    follower->Place({0, 0}, {0, 0}, {kFingerSize, kFingerSize});
    follower->SetPivot({0.5f, 0.5f});
    auto world = follower->Owner().AddComponent<WorldFinger>();
    world->target = homeFinger;
    world->finger = Finger(follower->Owner(), "HomeFinger", {0, -kFingerSize * 0.4f}, {0, 1});
    // The battle HUD's buttons, and the fingers and pictures of the first battle.
    Ref<SelectRoster> roster;
    if (const Ref<SceneObject> battleHud = FindAnywhere("BattleHud"))
        if (const Ref<CombatHUD> combat = battleHud->GetComponent<CombatHUD>()) {
            roster = combat->_rosterConfig;
            tutorial->_toggleBattleButtonObj = combat->_toggleBattleButtonObj;
            tutorial->_combatButtonObj = combat->_combatButtonObj;
            tutorial->_nextBattleButtonObj = combat->_nextBattleButtonObj;
            tutorial->_cancelBattleButtonObj = combat->_cancelBattleButtonObj;
            tutorial->_battleInfoButtonObj = combat->_battleInfoButtonObj;
            if (combat->_combatButtonObj) {
                combat->_battleHudFingerObj = Finger(*combat->_combatButtonObj, "FightFinger", {0, 120}, {0, -1});
                tutorial->_battleHudFingerObj = combat->_battleHudFingerObj;
            }
            if (combat->_toggleBattleButtonObj)
                tutorial->_toggleBattleFinger =
                    Finger(combat->_toggleBattleButtonObj->Owner(), "ToggleFinger", {0, 120}, {0, -1});
        }
    tutorial->_battleEnemyNomletGroup =
        RunnerCard(root->Owner(), "TutorialRivals", "TUT_RIVALS", palette::kPlum, DefenderLevels);
    tutorial->_battleMineNomletGroup = RunnerCard(root->Owner(), "TutorialRacers", "TUT_RACERS", palette::kMint,
                                                  [roster] { return RacerLevels(roster); });
    tutorial->_winGoHomeButton = ComponentOf<Button>("WinHome");
    tutorial->_winNextButton = ComponentOf<Button>("WinNextBattle");

    // The quest button of the home HUD: the quest tutorial flies into it, and its finger points there.
    const Ref<SceneObject> questButton = FindAnywhere("QuestButton");
    if (questButton)
        tutorial->_questHudFingerObj = Finger(*questButton, "QuestFinger", {130, 0}, {-1, 0});
    tutorial->_questShow = QuestPanel(root->Owner(), questButton);
    tutorial->_inboxButtonObj = FindAnywhere("InboxButton");
    tutorial->_freeGemButtonObj = FindAnywhere("FreeGemsButton");

    // The UFO's free runners are answered once its finger goes: a tap on the UFO, or the UFO leaving.
    if (const Ref<UFOCtrl> ufo = UFOCtrl::_inst())
        if (ufo->_finger)
            ufo->_finger->AddComponent<EndsUfoGuidance>()->tutorial = tutorial;

    tutorial->_homeFingerMoveTime = 0.9f;
    tutorial->_homeFingerTrackMoveTime = 1.5f;
    return tutorial;
}

} // namespace zb
