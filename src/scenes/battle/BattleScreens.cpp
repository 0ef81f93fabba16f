/*
 * Builds the battle's user interface in code: the HUD, the help pages and the win and lose
 * results, each on a canvas of its own. BuildBattleScreens first hands the track and its materials
 * to the field's main controller, then runs the three builders. Each of them puts a controller on
 * its canvas root, creates the rects, texts and buttons, stores handles to them in the
 * controller's fields and binds the clicks to its methods. What the player would see is left
 * inactive, so from then on the controllers decide what shows. The HUD and the results take their
 * runner pictures from stages, matched to viewers by index.
 */
#include "scenes/battle/BattleScreens.h"

#include "engine/anim/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/MirrorWithText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "framework/pools/Template.h"
#include "game/battle/BannerCtrl.h"
#include "game/battle/BattleInfo.h"
#include "game/battle/CombatHUD.h"
#include "game/battle/RacingShowUICtrl.h"
#include "game/battle/SelectRoster.h"
#include "game/home/MainUICtrl.h"
#include "game/views/NomletUI.h"
#include "scenes/art/Palette.h"
#include "scenes/battle/RunnerStage.h"
#include "scenes/home/PlayField.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"
#include "screens/battle/BattleEndUI.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

constexpr int kHudOrder = 110, kHelpOrder = 120, kEndOrder = 130;
// Sets the number of page texts, titles, notches and dots alike. It has to be at least 2, since
// the notches divide by the count less one, and each page needs a title and a text under keys
// numbered from 1. The dots' offset of `page - 2` centres a row of five.
constexpr int kHelpPages = 5;
// BuildHud asks its stage for 3 by 3 and BuildRoster reads one viewer per slot, so the two counts
// have to agree.
constexpr int kRosterSlots = 9; ///< three racers and two rows of three below
const Vec3 kRosterStage{-3000, 0, 3000}, kEndStage{3000, 0, -3000};

/// Lights the table at night while the battle track shows.
class NightLighting : public Component {
public:
    // A copy taken when the screens are built: handles that change in the field's art later do not
    // reach it.
    art::HomeTableArt art;
    bool night = false;

protected:
    void LateUpdate() override
    {
        // A missing track counts as day. SetTableNight runs only when the answer changes: with
        // `night` starting false, nothing happens until the track first shows, and a call with
        // false follows when it hides again.
        const bool now = art.combatTrack && art.combatTrack->ActiveSelf();
        if (now == night)
            return;
        night = now;
        art::SetTableNight(art, night);
    }
};

// The text starts empty: the caller sets a fixed sign such as ":" or stores the handle in a
// controller's field to be filled in later. Words that need translating go through Key instead.
Ref<Text> Label(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size, float font, Color color)
{
    auto text = theme::Label(parent, name, "", font, color);
    text->Owner().GetComponent<RectTransform>()->Place(anchor, at, size);
    return text;
}

Ref<Text> Key(SceneObject& parent, const std::string& name, const std::string& key, Vec2 anchor, Vec2 at, Vec2 size,
              float font, Color color)
{
    auto text = theme::LocalizedLabel(parent, name, key, font, color);
    text->Owner().GetComponent<RectTransform>()->Place(anchor, at, size);
    return text;
}

Ref<RectTransform> Card(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size, Color color)
{
    auto rect = CreateUiObject(name, parent);
    rect->Place(anchor, at, size);
    // Cards are backgrounds, so they take no raycasts; a tap on the price tag over the skip button
    // is not stopped by the tag's card.
    theme::Rounded(*rect, 24, color)->SetRaycastTarget(false);
    return rect;
}

Ref<Button> TextButton(SceneObject& parent, const std::string& name, const std::string& key, Color color, Vec2 anchor,
                       Vec2 at, Vec2 size)
{
    auto button = theme::ColorButton(parent, name, key, color);
    button->Owner().GetComponent<RectTransform>()->Place(anchor, at, size);
    // The theme's button is given a key and not finished words, so each text found under it gets
    // an AutoLocalizer to put it in the player's language.
    for (const auto& text : button->Owner().GetComponentsInChildren<Text>(true))
        text->Owner().AddComponent<AutoLocalizer>();
    return button;
}

/// The opponent's card at the top with the chest and the scores in one row below it, clear of the
/// track's top straight, and the player's card above the line-up.
void BuildHeader(CombatHUD& hud, SceneObject& root, SceneObject& lower)
{
    auto top = Card(root, "OpponentCard", {0.5f, 1}, {0, -110}, {680, 172}, palette::kPlum.WithAlpha(0.92f));
    hud._restaurantNameText =
        Label(top->Owner(), "RestaurantName", {0.5f, 1}, {-60, -10}, {520, 80}, 30, palette::kCream);
    hud._opponentNameText =
        Label(top->Owner(), "OpponentName", {0.5f, 0}, {-60, 12}, {520, 56}, 40, palette::kSunflower);
    auto level = Card(top->Owner(), "OpponentLevel", {1, 0.5f}, {-30, 0}, {100, 100}, palette::kSunflower);
    hud._opponentLevelText =
        Label(level->Owner(), "OpponentLevelText", {0.5f, 0.5f}, {0, 0}, {90, 90}, 44, palette::kCocoa);
    auto chest = Card(root, "Chest", {0.5f, 1}, {-115, -290}, {330, 60}, palette::kCocoa.WithAlpha(0.85f));
    const Ref<Text> stake =
        Key(chest->Owner(), "ChestCaption", "BATTLE_AT_STAKE", {0, 0.5f}, {16, 0}, {150, 50}, 24, palette::kCream);
    // One caption text steers three mirrors: this row, the opponent's card and the player's own
    // card further down. Sharing it makes all three run the same way, whatever the language.
    chest->Owner().AddComponent<MirrorWithText>()->caption = stake;
    // The card's names are players' own, and its restaurant line is English in every language: it
    // runs from the right, its level box at the left, as the chest's caption below it does.
    MirrorWithText::Add(top->Owner(), stake);
    hud._opponentChestText =
        Label(chest->Owner(), "ChestText", {1, 0.5f}, {-16, 0}, {150, 54}, 32, palette::kSunflower);

    // Centred 175 right of the middle and 200 wide, this card spans 75 to 275; the chest, centred
    // at -115 and 330 wide, ends at 50. That leaves a gap of 25 between the two.
    auto scores = Card(root, "Scores", {0.5f, 1}, {175, -290}, {200, 60}, palette::kCream);
    hud._myScore = Label(scores->Owner(), "MyScore", {0.25f, 0.5f}, {0, 0}, {80, 56}, 46, palette::kMint);
    Label(scores->Owner(), "Colon", {0.5f, 0.5f}, {0, 0}, {36, 56}, 46, palette::kCocoa)->SetText(":");
    hud._opponentScore = Label(scores->Owner(), "OpponentScore", {0.75f, 0.5f}, {0, 0}, {80, 56}, 46, palette::kTomato);

    auto own = Card(lower, "OwnCard", {0.5f, 0}, {0, 500}, {680, 70}, palette::kCocoa.WithAlpha(0.85f));
    hud._ownNameText = Label(own->Owner(), "OwnName", {0, 0.5f}, {100, 0}, {300, 60}, 32, palette::kCream);
    hud._ownLevelText = Label(own->Owner(), "OwnLevel", {0, 0.5f}, {16, 0}, {70, 60}, 36, palette::kSunflower);
    hud._ownBankText = Label(own->Owner(), "OwnBank", {1, 0.5f}, {-16, 0}, {240, 60}, 32, palette::kSunflower);
    MirrorWithText::Add(own->Owner(), stake); // the player's own card runs as the opponent's does
    hud._p1Bar = SceneObject::Create("P1Bar", &own->Owner().transform());
    hud._p2Bar = SceneObject::Create("P2Bar", &top->Owner().transform());
}

/// A text in the middle of the screen that counts down a race's start and calls its result.
void BuildRaceShow(CombatHUD& hud, SceneObject& root)
{
    auto show = CreateUiObject("RaceShow", root);
    show->Place({0.5f, 0.5f}, {0, 60}, {600, 200});
    auto text = theme::Label(show->Owner(), "RaceShowText", "", 120, palette::kSunflower);
    text->Owner().GetComponent<RectTransform>()->Stretch();
    TextStyle style = text->Style();
    style.outlineWidth = 6;
    style.outlineColor = palette::kCocoa;
    text->SetStyle(style);
    auto cues = show->Owner().AddComponent<RacingShowUICtrl>();
    auto animator = show->Owner().AddComponent<Animator>();
    Ref<Text> shown = text;
    Ref<SceneObject> object = show->OwnerRef();
    // The animator's states use these handles after the function has returned, so they are
    // captured by value. Testing the text covers both, as it is a child of the object that gets
    // scaled.
    auto say = [shown, object](const char* word, float scale) {
        if (!shown)
            return;
        shown->SetText(word);
        object->transform().SetLocalScale(Vec3(scale));
    };
    // The looping rest state blanks the word and resets the scale, so nothing is left over from an
    // earlier countdown or result.
    animator->AddState({"idle", 1, true, [say](const AnimatorFrame&) { say("", 1); }});
    // Three beats, then the start.
    animator->AddState({"begining", 3.3f, false, [say](const AnimatorFrame& f) {
                            const float t = f.seconds;
                            // Each digit lasts 0.8 s and shrinks from 1.35 towards 1: at t = 1.0
                            // the remainder is 0.2, a quarter of the beat, which gives 1.35 - 0.35
                            // * 0.25 = 1.2625. From 2.4 s "GO!" holds a steady 1.3, and the last
                            // 0.1 s of the 3.3 is blank.
                            const float beat = 1.35f - 0.35f * std::fmod(t, 0.8f) / 0.8f;
                            if (t < 0.8f)
                                say("3", beat);
                            else if (t < 1.6f)
                                say("2", beat);
                            else if (t < 2.4f)
                                say("1", beat);
                            else if (t < 3.2f)
                                say("GO!", 1.3f);
                            else
                                say("", 1);
                        }});
    // The word shrinks from 1.3 to 1, passing 1.15 halfway. At a normalised time of 1 the text is
    // emptied, so the finished state leaves no word on the screen.
    animator->AddState({"endWin", 0.9f, false, [say](const AnimatorFrame& f) {
                            say(f.normalizedTime < 1 ? "WIN!" : "", 1 + 0.3f * (1 - f.normalizedTime));
                        }});
    animator->AddState(
        {"endLose", 0.9f, false, [say](const AnimatorFrame& f) { say(f.normalizedTime < 1 ? "LOST" : "", 1); }});
    Ref<RacingShowUICtrl> cue = cues;
    // Event times are fractions of the state's length: 0.8 / 3.3 is about 0.24 and 1.6 / 3.3 about
    // 0.48, the moments when the text turns to "2" and "1". A change to the length or the beat has
    // to be made here as well as in the state.
    animator->AddEvent("begining", 0, [cue] { cue ? cue->Play3() : void(); });
    animator->AddEvent("begining", 0.8f / 3.3f, [cue] { cue ? cue->Play2() : void(); });
    animator->AddEvent("begining", 1.6f / 3.3f, [cue] { cue ? cue->Play1() : void(); });
    animator->AddEvent("endWin", 0, [cue] { cue ? cue->PlayWin() : void(); });
    animator->AddEvent("endLose", 0, [cue] { cue ? cue->PlayLose() : void(); });
    hud._raceShow = animator;
}

void BuildBanner(CombatHUD& hud, SceneObject& root)
{
    auto holder = SceneObject::Create("BannerCtrl", &root.transform());
    holder->AddComponent<RectTransform>()->Stretch();
    // Both captions lie centred on this one card, so showing them together would print one over
    // the other; the controller gets a handle to each.
    auto banner = Card(*holder, "Banner", {0.5f, 0.5f}, {0, -120}, {420, 90}, palette::kSunflower);
    auto drift =
        Key(banner->Owner(), "DriftCaption", "BATTLE_DRIFT", {0.5f, 0.5f}, {0, 0}, {400, 80}, 48, palette::kCocoa);
    auto bump =
        Key(banner->Owner(), "BumpCaption", "BATTLE_BUMP", {0.5f, 0.5f}, {0, 0}, {400, 80}, 48, palette::kTomato);
    // The controller sits on the holder and not on the card, so switching the card off leaves the
    // controller's own object active. Hide is called once the handles are set.
    auto ctrl = holder->AddComponent<BannerCtrl>();
    ctrl->_rootObj = banner->OwnerRef();
    ctrl->_driftObj = drift->OwnerRef();
    ctrl->_bumpObj = bump->OwnerRef();
    ctrl->Hide();
    hud._banner = ctrl;
}

void BuildRoster(CombatHUD& hud, SceneObject& root, const RunnerStage& stage)
{
    // Hidden, only the racers' row shows above the bottom bar; shown, two more rows slide up. The
    // area clips at the bar's top, so the rows below it neither show nor take drags.
    auto clip = CreateUiObject("RosterArea", root);
    clip->Place({0.5f, 0}, {0, 194}, {720, 640});
    clip->SetClipsChildren(true);
    auto panelRect = CreateUiObject("Roster", clip->Owner());
    // With its pivot on the bottom edge, the 600 high panel spans -390 to 210 in the area, so its
    // top 210 units are in view. The racers' slots start at 400, 10 above the area's bottom edge;
    // the next row ends at 240 + 150 = 390, exactly on that edge, and stays clipped. The rows'
    // heights and this offset have to change together.
    panelRect->Place({0.5f, 0}, {0, -390}, {700, 600});
    panelRect->SetPivot({0.5f, 0});
    theme::Rounded(*panelRect, 30, palette::kCream)->SetRaycastTarget(false);
    auto row1 = CreateUiObject("AuxRow1", panelRect->Owner());
    row1->Place({0.5f, 0}, {0, 0}, {700, 150});
    auto row2 = CreateUiObject("AuxRow2", panelRect->Owner());
    row2->Place({0.5f, 0}, {0, 150}, {700, 150});
    Key(panelRect->Owner(), "LineUpHint", "BATTLE_LINE_UP", {0.5f, 1}, {-40, -6}, {560, 40}, 26, palette::kCocoa);
    auto roster = panelRect->Owner().AddComponent<SelectRoster>();
    roster->_auxRow1 = row1;
    roster->_auxRow2 = row2;
    for (int i = 0; i < kRosterSlots; ++i) {
        // Slot 5 gives row 1 and column 2, so it lands at x = 220, y = 240. Columns lie 220 apart
        // and slots are 190 wide, which leaves 30 between them.
        const int row = i / 3, column = i % 3;
        const float y = row == 0 ? 400 : row == 1 ? 240 : 90;
        auto slotRect = CreateUiObject("Slot " + std::to_string(i), panelRect->Owner());
        slotRect->Place({0.5f, 0}, {float(column - 1) * 220, y}, {190, 150});
        theme::Rounded(*slotRect, 22, row == 0 ? palette::kPlum.WithAlpha(0.3f) : palette::kCocoa.WithAlpha(0.12f));
        auto pictureRect = CreateUiObject("View", slotRect->Owner());
        pictureRect->Stretch();
        // The picture and the selector below use the same index into the stage, so that a slot
        // shows the runner its own viewer holds.
        StagePicture(pictureRect->Owner(), stage, size_t(i));
        auto slot = slotRect->Owner().AddComponent<RosterSelector>();
        slot->_nomletUI = stage.viewers[size_t(i)];
        slot->_picture = pictureRect;
        slot->_rosterCtrl = roster;
        // Pushed in order, so the position in the list is the slot number: 0 to 2 are the racers.
        roster->_slots.push_back(slot);
    }
    // The arrow points down while the panel is up and turns over while it is down, so that it
    // always points where a tap moves the panel.
    auto toggle = theme::RoundButton(panelRect->Owner(), "Toggler", "▼", "", palette::kPlum, 76);
    toggle->Owner().GetComponent<RectTransform>()->Place({1, 1}, {-12, 36}, {76, 76});
    roster->_toggleButtonBtn = toggle;
    Transform* arrow = toggle->Owner().transform().Find("Content/Icon");
    // If the theme's button has no child at that path, the whole button turns in its place, so the
    // handle is set either way.
    roster->_toggleButton = arrow ? RefOf(arrow->Owner()) : toggle->OwnerRef();
    roster->_toggleButton->transform().SetLocalEulerAngles({0, 0, 180});
    roster->_toggleFrame =
        Card(panelRect->Owner(), "ToggleFrame", {0.5f, 1}, {0, -4}, {690, 8}, palette::kPlum)->OwnerRef();
    roster->_toggleFrame->SetActive(false);
    Ref<SelectRoster> ref = roster;
    theme::BindClick(toggle, ref, &SelectRoster::ToggleShow, false);
    hud._rosterConfig = roster;
    hud._toggleBattleButtonObj = toggle;
}

void BuildButtons(CombatHUD& hud, SceneObject& root, SceneObject& lower)
{
    // The bar hangs under `lower` and leaves with it, while the help button, the handling button
    // and the tickets hang under `root` and do not.
    auto bar = CreateUiObject("BottomBar", lower);
    bar->Place({0.5f, 0}, {0, 70}, {720, 120});
    Ref<CombatHUD> self = RefOf(hud);
    auto start =
        TextButton(bar->Owner(), "StartButton", "BATTLE_START", palette::kMint, {0.5f, 0.5f}, {0, 0}, {240, 100});
    auto skip =
        TextButton(bar->Owner(), "SkipButton", "BATTLE_SKIP", palette::kSunflower, {0, 0.5f}, {20, 0}, {200, 100});
    auto home =
        TextButton(bar->Owner(), "CancelButton", "BATTLE_CANCEL", palette::kTomato, {1, 0.5f}, {-20, 0}, {200, 100});
    auto cost = Card(skip->Owner(), "SkipCost", {0.5f, 1}, {0, 20}, {150, 40}, palette::kCocoa);
    Label(cost->Owner(), "SkipCostIcon", {0, 0.5f}, {8, 0}, {32, 32}, 24, palette::kWhite)->SetText("🪙");
    hud._skipCostText = Label(cost->Owner(), "SkipCostText", {0.5f, 0.5f}, {20, 0}, {100, 36}, 26, palette::kSunflower);
    theme::BindClick(start, self, &CombatHUD::OnStartBattleClicked);
    theme::BindClick(skip, self, &CombatHUD::OnNextClicked);
    theme::BindClick(home, self, &CombatHUD::OnCancelClicked);
    hud._combatButtonObj = start->OwnerRef();
    hud._nextBattleButtonObj = skip->OwnerRef();
    hud._cancelBattleButtonObj = home->OwnerRef();

    auto help = theme::RoundButton(root, "HelpButton", "❓", "", palette::kSky, 84);
    help->Owner().GetComponent<RectTransform>()->Place({0, 1}, {20, -316}, {84, 84});
    theme::BindClick(help, self, &CombatHUD::OnHelp);
    hud._helpButton = help;
    hud._battleInfoButtonObj = help->OwnerRef();

    auto handling =
        TextButton(root, "HandlingButton", "BATTLE_HANDLING", palette::kPlum, {0.5f, 0}, {0, 150}, {420, 150});
    theme::BindClick(handling, self, &CombatHUD::OnHandlingClicked);
    hud._handlingButton = handling;
    // This button reaches from 150 to 300 above the bottom and the bar from 70 to 190, so the two
    // would overlap; it starts switched off while the bar is in place.
    handling->Owner().SetActive(false);

    auto tickets = Card(root, "BattleTickets", {1, 1}, {-20, -326}, {170, 64}, palette::kPlum);
    Label(tickets->Owner(), "TicketIcon", {0, 0.5f}, {36, 0}, {50, 50}, 32, palette::kCream)->SetText("🎟️");
    hud._battleTicketsText =
        Label(tickets->Owner(), "BattleTicketsText", {1, 0.5f}, {-14, 0}, {66, 50}, 32, palette::kCream);
    hud._battleTicketObj = tickets->OwnerRef();
    hud._battleHudFingerObj = SceneObject::Create("Finger", &root.transform());
}

void BuildHud()
{
    auto root = theme::CanvasRoot("BattleHud", kHudOrder);
    auto hudRect = CreateUiObject("CombatHUD", root->Owner());
    hudRect->Stretch();
    // Built ahead of the roster, which takes its pictures and viewers from it.
    const RunnerStage stage = BuildRunnerStage("RosterStage", 3, 3, kRosterStage, {hudRect->OwnerRef()});
    // The controller lives on the canvas root, while the rect below it is what gets switched off
    // at the end. It can thus stay active itself and bring the HUD up through `_canvasGo`.
    auto hud = root->Owner().AddComponent<CombatHUD>();
    hud->_canvasGo = hudRect->OwnerRef();
    // The line-up, the player's card and the buttons leave together when the race starts.
    auto lower = CreateUiObject("Lower", hudRect->Owner());
    lower->Stretch();
    BuildHeader(*hud, hudRect->Owner(), lower->Owner());
    BuildRoster(*hud, lower->Owner(), stage);
    BuildButtons(*hud, hudRect->Owner(), lower->Owner());
    hud->_bottomBar = lower->OwnerRef();
    BuildRaceShow(*hud, hudRect->Owner());
    BuildBanner(*hud, hudRect->Owner());
    hudRect->Owner().SetActive(false);
}

void BuildHelp()
{
    auto root = theme::CanvasRoot("BattleInfo", kHelpOrder);
    auto canvas = CreateUiObject("BattleInfoCanvas", root->Owner());
    canvas->Stretch();
    theme::Backdrop(canvas->Owner());
    // No title key is given here, since the title differs from page to page; the keys are
    // collected in `_titles` below.
    auto panel = theme::Panel(canvas->Owner(), "BattleInfoPanel", "");
    panel->Place({0.5f, 0.5f}, {0, 0}, {640, 760});
    auto info = root->Owner().AddComponent<BattleInfo>();
    info->_canvasGO = canvas->OwnerRef();
    // The page's title sits on the panel's ribbon.
    for (const auto& title : panel->Owner().GetComponentsInChildren<Text>(true))
        if (title->Owner().Name() == "Title") {
            title->Owner().AddComponent<AutoLocalizer>();
            // The match rests on the object's name, which the theme's panel has to keep as
            // "Title"; without a match `_title` is not set here.
            info->_title = title;
        }
    auto viewport = CreateUiObject("Viewport", panel->Owner());
    viewport->Place({0.5f, 0.5f}, {0, -10}, {560, 500});
    auto content = CreateUiObject("Pages", viewport->Owner());
    // Anchored to the viewport's left edge over its full height, so the size delta adds the width,
    // 560 * 5 = 2800, and no height. The pivot on the left puts the first page in view at rest.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({560.0f * kHelpPages, 0});
    for (int page = 0; page < kHelpPages; ++page) {
        const std::string n = std::to_string(page + 1);
        info->_titles.push_back("BATTLE_HELP_TITLE_" + n);
        // Each text is 500 wide in a page of 560, with 30 free at each side: page 2, counted from
        // 0, starts at 1120 and its text at 1150.
        auto text = Key(content->Owner(), "HelpPage " + n, "BATTLE_HELP_TEXT_" + n, {0, 0.5f},
                        {560.0f * float(page) + 30, 0}, {500, 460}, 34, palette::kCocoa);
        (void)text;
    }
    auto scroll = viewport->Owner().AddComponent<ScrollView>();
    scroll->SetContent(content, viewport);
    // Sideways only: the content is as high as the viewport and has nothing to scroll up or down.
    scroll->SetDirections(true, false);
    info->_scroll = scroll;
    // Pages as wide as the window: page i rests at i / (n - 1) of the scroll, squarely in view.
    info->_notches.clear();
    // For page 2 the notch is 2 / 4 = 0.5. The content can travel 2800 - 560 = 2240, and half of
    // that is 1120, where page 2 begins. The list was cleared first, so it holds exactly one notch
    // per page.
    for (int page = 0; page < kHelpPages; ++page)
        info->_notches.push_back(float(page) / float(kHelpPages - 1));
    auto dots = CreateUiObject("Dots", panel->Owner());
    dots->Place({0.5f, 0}, {0, 176}, {300, 40});
    Ref<BattleInfo> ref = info;
    for (int page = 0; page < kHelpPages; ++page) {
        auto dot = CreateUiObject("Dot " + std::to_string(page), dots->Owner());
        dot->Place({0.5f, 0.5f}, {float(page - 2) * 50, 0}, {30, 30});
        auto image = dot->Owner().AddComponent<ImageView>();
        image->SetSprite(SpriteFactory::Ui().Circle(15));
        image->SetColor(palette::kPlum);
        auto tap = dot->Owner().AddComponent<Button>();
        tap->SetTargetGraphic(image);
        // The click carries the page counted from 0, the same index that the notches, titles and
        // dots use, although the localisation keys count from 1.
        theme::BindClick(tap, ref, &BattleInfo::OnDotClick, page);
        info->_dots.push_back(image);
    }
    info->_selectedDot = palette::kPlum;
    info->_unselectedDot = palette::kPlum.WithAlpha(0.3f);
    auto close = TextButton(panel->Owner(), "HelpClose", "GD_BTN_OK", palette::kMint, {0.5f, 0}, {0, 50}, {240, 96});
    theme::BindClick(close, ref, &BattleInfo::OnClose);
    // Just the canvas child is switched off; BattleInfo on the root stays active and can show it
    // again.
    canvas->Owner().SetActive(false);
}

/// A result panel over a dimmed backdrop; `screen` shows the two together.
void BuildEndPanel(SceneObject& screen, BattleEndUI& end, bool win, const RunnerStage& stage)
{
    theme::Backdrop(screen);
    auto panel = theme::Panel(screen, "Panel", win ? "BATTLE_WIN_TITLE" : "BATTLE_LOSE_TITLE");
    panel->Place({0.5f, 0.5f}, {0, 0}, {660, 980});
    for (const auto& title : panel->Owner().GetComponentsInChildren<Text>(true))
        if (title->Owner().Name() == "Title")
            title->Owner().AddComponent<AutoLocalizer>();
    // The winner's name takes the bright colour, mint for the player or tomato for the opponent;
    // the loser's is cocoa.
    auto p1 = Label(panel->Owner(), win ? "WinP1Name" : "LoseP1Name", {0.5f, 1}, {0, -110}, {560, 50}, 36,
                    win ? palette::kMint : palette::kCocoa);
    auto p2 = Label(panel->Owner(), win ? "WinP2Name" : "LoseP2Name", {0.5f, 1}, {0, -365}, {560, 50}, 36,
                    win ? palette::kCocoa : palette::kTomato);
    // These are references to the controller's own lists, so the loop below fills the win or the
    // lose fields directly; entries pushed into copies would be lost.
    auto& p1Viewers = win ? end._winP1NomletUI : end._loseP1NomletUI;
    auto& p2Viewers = win ? end._winP2NomletUI : end._loseP2NomletUI;
    // Both panels share one stage of 6 by 2: the win panel takes viewers 0 to 5, the lose panel 6
    // to 11. The opponent's last runner on the lose panel, side 1 and i = 2, is 6 + 3 + 2 = 11.
    const size_t base = win ? 0 : 6;
    for (int side = 0; side < 2; ++side) {
        auto group = CreateUiObject(side == 0 ? "P1Viewers" : "P2Viewers", panel->Owner());
        group->Place({0.5f, 1}, {0, side == 0 ? -165.0f : -420.0f}, {600, 190});
        auto holder = CreateUiObject("Row", group->Owner());
        holder->Stretch();
        for (int i = 0; i < 3; ++i) {
            auto cell = CreateUiObject("Cell " + std::to_string(i), holder->Owner());
            cell->Place({0.5f, 0.5f}, {float(i - 1) * 195, 0}, {190, 190});
            const size_t index = base + size_t(side * 3 + i);
            StagePicture(cell->Owner(), stage, index);
            (side == 0 ? p1Viewers : p2Viewers).push_back(stage.viewers[index]);
            // The tags go on the player's row alone, MVP on the win panel and RIP on the lose
            // panel. They are pushed in cell order, so entry i belongs to runner i, and they start
            // hidden.
            if (win && side == 0) {
                auto mvp = Card(cell->Owner(), "MVP", {0.5f, 1}, {0, 0}, {110, 40}, palette::kSunflower);
                Key(mvp->Owner(), "MVPText", "BATTLE_MVP", {0.5f, 0.5f}, {0, 0}, {100, 36}, 26, palette::kCocoa);
                mvp->Owner().SetActive(false);
                end._winP1MVPs.push_back(mvp->OwnerRef());
            }
            if (!win && side == 0) {
                auto rip = Card(cell->Owner(), "RIP", {0.5f, 1}, {0, 0}, {110, 40}, palette::kCocoa);
                rip->Owner().SetActive(false);
                end._loseP1RIPs.push_back(rip->OwnerRef());
            }
        }
    }
    if (win) {
        end._winP1Name = p1;
        end._winP2Name = p2;
        auto coins = Card(panel->Owner(), "WinAmount", {0.5f, 0}, {-150, 240}, {280, 110}, palette::kSunflower);
        Key(coins->Owner(), "WinAmountCaption", "BATTLE_COINS_WON", {0.5f, 1}, {0, -8}, {260, 36}, 24, palette::kCocoa);
        end._winAmtText = Label(coins->Owner(), "WinAmtText", {0.5f, 0}, {0, 8}, {260, 56}, 44, palette::kCocoa);
        auto bank = Card(panel->Owner(), "Bank", {0.5f, 0}, {150, 240}, {280, 110}, palette::kCream);
        Key(bank->Owner(), "BankCaption", "BATTLE_BANK", {0.5f, 1}, {0, -8}, {260, 36}, 24, palette::kCocoa);
        end._totalAmtText = Label(bank->Owner(), "TotalAmtText", {0.5f, 0}, {0, 8}, {260, 56}, 44, palette::kCocoa);
    } else {
        end._loseP1Name = p1;
        end._loseP2Name = p2;
    }
    // The coin and bank cards exist on the win panel alone and start at 240, so there the pot, 50
    // high, sits below them at 175 to 225. On the lose panel that place is free and the pot takes
    // it.
    auto pot = Card(panel->Owner(), "TheirPot", {0.5f, 0}, {0, win ? 175.0f : 240.0f}, {400, 50}, palette::kPlum);
    pot->Owner().AddComponent<MirrorWithText>()->caption =
        Key(pot->Owner(), "TheirPotCaption", "BATTLE_THEIR_POT", {0, 0.5f}, {16, 0}, {200, 44}, 24, palette::kCream);
    (win ? end._winOpponentChestText : end._loseOpponentChestText) =
        Label(pot->Owner(), "TheirPotText", {1, 0.5f}, {-16, 0}, {160, 44}, 30, palette::kSunflower);
    Ref<BattleEndUI> ref = RefOf(end);
    auto next = TextButton(panel->Owner(), win ? "WinNextBattle" : "LoseNextBattle", "BATTLE_NEXT", palette::kPlum,
                           {0.5f, 0}, {-150, 50}, {270, 100});
    theme::BindClick(next, ref, &BattleEndUI::OnNextBattleClicked);
    auto home = TextButton(panel->Owner(), win ? "WinHome" : "LoseHome", "BATTLE_CANCEL", palette::kMint, {0.5f, 0},
                           {150, 50}, {270, 100});
    theme::BindClick(home, ref, &BattleEndUI::Hide);
    screen.SetActive(false);
    (win ? end._winPanel : end._losePanel) = RefOf(screen);
}

void BuildEnd()
{
    auto root = theme::CanvasRoot("BattleEnd", kEndOrder);
    auto canvas = CreateUiObject("BattleEndCanvas", root->Owner());
    canvas->Stretch();
    // One controller on the root serves both results. The canvas stays active, as the two screens
    // are switched off one by one in BuildEndPanel.
    auto end = root->Owner().AddComponent<BattleEndUI>();
    auto winScreen = CreateUiObject("WinPanel", canvas->Owner());
    auto loseScreen = CreateUiObject("LosePanel", canvas->Owner());
    winScreen->Stretch();
    loseScreen->Stretch();
    // The stage has to exist before the panels, which index into its viewers. It is handed both
    // screens, since both show its runners.
    auto stage = BuildRunnerStage("ResultStage", 6, 2, kEndStage, {winScreen->OwnerRef(), loseScreen->OwnerRef()});
    BuildEndPanel(winScreen->Owner(), *end, true, stage);
    BuildEndPanel(loseScreen->Owner(), *end, false, stage);
}

Ref<SceneObject> CollisionTemplate()
{
    // Kept for the life of the program, so later calls share the one template; it is made afresh
    // only if the handle has become null.
    static Ref<SceneObject> made;
    if (!made)
        made = MakeTemplate("Collision", [](SceneObject& o) {
            auto sparks = o.AddComponent<ParticleSystem>();
            // With looping off and playOnAwake on, the sparks start by themselves and do not
            // repeat.
            sparks->loop = false;
            sparks->playOnAwake = true;
        });
    return made;
}

} // namespace

void BuildBattleScreens(PlayField& field)
{
    // The field has to arrive complete: `main` and `art.table` are followed without a test for
    // null, and the art handles are passed on as they stand at this moment.
    auto& main = *field.main;
    main._trackUI = field.art.display;
    main._combatTrack = field.art.combatTrack;
    main._trackRenderer = field.art.trackRenderer;
    main._enemyMaterial = field.art.nightTrackMaterial;
    main._collisionParticleTemplate = CollisionTemplate();
    field.art.table->AddComponent<NightLighting>()->art = field.art;
    BuildHud();
    BuildHelp();
    BuildEnd();
}

} // namespace zb
