/*
 * Builds the UFO's object trees in code and hands their parts to two controllers: UFOCtrl for the
 * flight and UFOBonusUI for the offers. Each build function creates its canvases, adds the
 * controller, fills the controller's public fields with references to the objects just made, and
 * binds the click handlers at the end. Nothing here decides when something shows: the saucer, its
 * finger and the coin rain are left inactive, and the controllers hold the references to them. The
 * one piece with behaviour of its own is GemPrice, which keeps the number on the gem buttons in
 * step with the game configuration.
 */
#include "scenes/ufo/UfoScreens.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutGroup.h"
#include "game/data/RemoteDataMgr.h"
#include "scenes/art/FallingPieces.h"
#include "scenes/art/Palette.h"
#include "scenes/offers/OfferParts.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"

namespace zb {
namespace {

constexpr int kFlyerSortOrder = 105;  // over the HUD's layer, below every panel
constexpr int kRainSortOrder = 55;    // over the table, under the HUD
// Negative because the lane is anchored to the top edge and y grows upwards.
constexpr float kFlightHeight = -470; // below the HUD's buttons, over the track's far side
constexpr int kCoins = 16;
constexpr Vec2 kButton{440, theme::kButtonHeight};

constexpr Color kHull = Color::Hex(0xC9CFE0);
constexpr Color kDome = Color::Hex(0x9FE3FF);

// Adds one flat part of the saucer. The position counts from the middle of the parent, and parts
// made later are drawn over earlier ones, so the order of the calls in Saucer is the depth of the
// picture.
Ref<RectTransform> Shape(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, Color color, bool round)
{
    auto rect = CreateUiObject(name, parent);
    rect->Place({0.5f, 0.5f}, at, size);
    if (round)
        theme::Ellipse(*rect, color);
    else
        theme::Disc(*rect, color);
    return rect;
}

/// A saucer: a glass dome with a snack pilot looking the way it flies, a hull with lights and a
/// soft beam below. The rotor (dome and pilot) turns about its up axis to face the flight.
Ref<SceneObject> Saucer(SceneObject& button, Ref<SceneObject>& rotor)
{
    auto body = CreateUiObject("Saucer", button);
    body->Stretch();
    Shape(body->Owner(), "Beam", {0, -62}, {96, 70}, palette::kSunflower.WithAlpha(0.25f), true);
    // Dome and pilot get a node of their own, so turning them leaves the hull, its lights and the
    // beam as they are. It is made before the hull, which then covers the dome's lower edge: the
    // dome reaches from -21 to 65, and the hull's top is at 20.
    auto turn = CreateUiObject("Rotor", body->Owner());
    turn->Stretch();
    Shape(turn->Owner(), "Dome", {0, 22}, {96, 86}, kDome.WithAlpha(0.85f), true);
    Shape(turn->Owner(), "Pilot", {6, 14}, {52, 52}, palette::kTomato, true);
    // Eye and pupil sit to the right of the pilot's middle (18 and 21 against 6), so the unturned
    // rotor looks right.
    Shape(turn->Owner(), "Eye", {18, 20}, {14, 18}, palette::kWhite, true);
    Shape(turn->Owner(), "Pupil", {21, 19}, {7, 10}, palette::kCocoa, true);
    Shape(turn->Owner(), "Shine", {-22, 40}, {22, 14}, palette::kWhite.WithAlpha(0.7f), true);
    rotor = turn->OwnerRef();
    // The darker rim peeks out under the hull: it spans -35 to 19 in height against the hull's -26
    // to 20, and is 3 units wider on each side.
    Shape(body->Owner(), "Rim", {0, -8}, {176, 54}, theme::Darker(kHull, 0.62f), true);
    Shape(body->Owner(), "Hull", {0, -3}, {170, 46}, kHull, true);
    Shape(body->Owner(), "Band", {0, -10}, {150, 14}, palette::kPlum, false);
    // Five lights 30 units apart, at -60, -30, 0, 30 and 60, on the band's centre line. Even ones
    // are mint and odd ones sunflower, so both ends match.
    for (int i = 0; i < 5; ++i)
        Shape(body->Owner(), "Light", {-60 + 30.0f * float(i), -10}, {12, 12},
              i % 2 ? palette::kSunflower : palette::kMint, true);
    return body->OwnerRef();
}

/// Coins falling down both edges of the screen, turning as they fall.
Ref<SceneObject> BuildCoinRain()
{
    // The rain has a canvas of its own, so hiding an offer's canvas does not hide it.
    auto root = theme::CanvasRoot("UfoCoinRain", kRainSortOrder);
    auto rain = root->Owner().AddComponent<FallingPieces>();
    for (int i = 0; i < kCoins; ++i) {
        const bool left = i % 2 == 0;
        // Multiplying by 5 before the remainder scatters the insets between 40 and 178: coin 0
        // gets 40, coin 2 gets 109, coin 4 gets 178. For odd coins the inset is taken off a width
        // of 720, so coin 1 with 155 lands at 565.
        const float inset = 40 + 23.0f * float((i * 5) % 7);
        // The list fills Piece in the order of its fields. The values taken from i repeat with
        // different periods, so coins that share an inset still differ: coins 0 and 14 both stand
        // at 40, but their fifth values are 260 and 420.
        FallingPieces::Piece c{CreateUiObject("Coin", root->Owner()),
                               left ? inset : 720 - inset,
                               1380,
                               1480,
                               260 + 40.0f * float(i % 5),
                               97.0f * float(i),
                               14,
                               3 + 0.4f * float(i % 4)};
        const float size = 34 + 6.0f * float(i % 3);
        c.rect->Place({0, 0}, {c.x, 0}, {size, size});
        theme::Disc(*c.rect, theme::Darker(palette::kSunflower, 0.75f));
        auto face = CreateUiObject("Face", c.rect->Owner());
        // The face leaves a little of the darker disc uncovered, which reads as the coin's rim.
        face->Stretch(3, 4, 3, 2);
        theme::Disc(*face, palette::kSunflower);
        rain->pieces.push_back(c);
    }
    root->Owner().SetActive(false);
    return root->OwnerRef();
}

// Makes the column that holds an offer's buttons. Anchor, pivot and child alignment all point to
// the bottom middle, so the rows gather at the panel's lower edge. They stack in the order they
// are created.
Ref<RectTransform> Buttons(RectTransform& panel, const std::string& name)
{
    auto group = CreateUiObject(name, panel.Owner());
    group->Place({0.5f, 0}, {0, 40}, {460, 240});
    group->SetPivot({0.5f, 0});
    auto layout = group->Owner().AddComponent<VerticalLayout>();
    layout->SetSpacing(24);
    layout->SetChildAlignment({0.5f, 0});
    return group;
}

/// Shows the offers' gem price, from the game configuration of the last login, on a gem button.
class GemPrice : public Component {
public:
    Ref<Text> number;

protected:
    // Runs every frame because the configuration may be missing when the panels are built and may
    // be replaced later. The text is rewritten only when the price differs from the one shown;
    // without a configuration the last number stays.
    void LateUpdate() override
    {
        auto data = RemoteDataMgr::_inst();
        auto config = data ? data->GameConfig() : nullptr;
        if (!number || !config || config->ufo_boost_gem_price == _shown)
            return;
        _shown = config->ufo_boost_gem_price;
        number->SetText(std::to_string(_shown));
    }

private:
    // Starts at -1 so that the first price is written even when it is 0.
    int64_t _shown = -1;
};

// Puts the price chip on the button and a GemPrice on the same object, so the updater lives as
// long as the button does.
void ShowPrice(const offers::WideButton& button)
{
    button.button->Owner().AddComponent<GemPrice>()->number = offers::PriceChip(button, "💎");
}

} // namespace

Ref<UFOCtrl> BuildUfoFlyer()
{
    auto root = theme::CanvasRoot("UfoCanvas", kFlyerSortOrder);
    root->Stretch();
    auto lane = CreateUiObject("UfoLane", root->Owner());
    // With no size, the lane is a bare origin at the top middle: the saucer's positions count from
    // it, and x = 0 is the centre of the screen.
    lane->Place({0.5f, 1}, {0, kFlightHeight}, {0, 0});
    // The controller sits on the lane and not on the saucer, so switching the saucer off leaves
    // the controller's own object active.
    auto ufo = lane->Owner().AddComponent<UFOCtrl>();
    auto rect = CreateUiObject("UFO", lane->Owner());
    rect->Place({0.5f, 0.5f}, {0, 0}, {190, 160});
    auto hit = theme::Rounded(*rect, 60, palette::kWhite.WithAlpha(0)); // the tap area around the saucer
    auto button = rect->Owner().AddComponent<Button>();
    button->SetTargetGraphic(hit);
    Ref<SceneObject> rotor;
    // Fills rotor. The returned body is not kept, as it hangs under the button and moves with it.
    Saucer(button->Owner(), rotor);
    ufo->_ufoObj = button->OwnerRef();
    ufo->_rotor = rotor;
    ufo->_canvasTrans = root;
    // The lane is centred: the saucer turns 280 units either side of the middle.
    ufo->_baseWidth = 720;
    ufo->_leftPoint = -280;
    ufo->_rightPoint = 280;
    ufo->_moveSpeed = 70;
    ufo->_amplitude = 16;
    ufo->_ampSpeed = 2.4f;
    ufo->_basePos = {0, 0};
    // As a child of the button the finger travels with the saucer. It has its own switch too, so
    // it shows only when both objects are active.
    auto finger = theme::Label(button->Owner(), "UfoFinger", "👆", 80, palette::kWhite);
    finger->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, -60}, {100, 100});
    ufo->_finger = finger->OwnerRef();
    finger->Owner().SetActive(false);
    button->Owner().SetActive(false);
    Ref<UFOCtrl> ref = ufo;
    theme::BindClick(button, ref, &UFOCtrl::OnClicked);
    return ufo;
}

Ref<UFOBonusUI> BuildUfoBonus()
{
    const offers::OfferPanel box = offers::Panel("UfoGoldenBox", "UFO_BONUS_GOLDENBOX_TITLE", {640, 860});
    // One controller serves both offers. It lives on the golden box's root and only holds
    // references into the coin boost's panel.
    auto ui = box.root->Owner().AddComponent<UFOBonusUI>();
    ui->_goldenBoxCanvasObj = box.canvas->OwnerRef();
    offers::Hero(*box.panel, "GoldenBoxHero", "🎁", palette::kSunflower, 112, 200);
    ui->_goldenBoxText = offers::Body(*box.panel, "GoldenBoxText", "", 336, {560, 130}, 34);
    auto boxButtons = Buttons(*box.panel, "GoldenBoxButtons");
    const auto free = offers::Wide(boxButtons->Owner(), "GoldenBoxFree", "🎁", "MISC_FREE", palette::kMint, kButton);
    const auto boxGems =
        offers::Wide(boxButtons->Owner(), "GoldenBoxGems", "", "OFFER_USE_GEMS", palette::kSky, kButton);
    const auto boxVideo =
        offers::Wide(boxButtons->Owner(), "GoldenBoxVideo", "▶️", "UFO_BONUS_WATCH_VIDEO", palette::kPlum, kButton);
    const auto boxShare =
        offers::Wide(boxButtons->Owner(), "GoldenBoxShare", "📣", "", palette::kTomato, kButton, false);
    ui->_facebookGoldenButton = boxShare.button;
    ui->_facebookGoldenTextUI = boxShare.caption;
    // Both gem buttons, here and on the coin boost, show the same configured price.
    ShowPrice(boxGems);
    ui->_freeGoldenButton = free.button;
    ui->_gemGoldenButton = boxGems.button;
    ui->_adGoldenButton = boxVideo.button;
    auto boxClose = offers::CloseCross(*box.panel, "GoldenBoxClose");

    const offers::OfferPanel rush = offers::Panel("UfoCoinBoost", "UFO_BONUS_5XREW_TITLE", {640, 800});
    ui->_5xCanvasObj = rush.canvas->OwnerRef();
    offers::Hero(*rush.panel, "CoinBoostHero", "🪙", palette::kSunflower, 112, 200);
    ui->_earningBoostText = offers::Body(*rush.panel, "CoinBoostText", "", 336, {560, 130}, 34);
    auto rushButtons = Buttons(*rush.panel, "CoinBoostButtons");
    // The coin boost offers the same choices as the golden box, except for the free one.
    const auto rushGems =
        offers::Wide(rushButtons->Owner(), "CoinBoostGems", "", "OFFER_USE_GEMS", palette::kSky, kButton);
    const auto rushVideo =
        offers::Wide(rushButtons->Owner(), "CoinBoostVideo", "▶️", "UFO_BONUS_WATCH_VIDEO", palette::kPlum, kButton);
    const auto rushShare =
        offers::Wide(rushButtons->Owner(), "CoinBoostShare", "📣", "", palette::kTomato, kButton, false);
    ui->_facebookButton = rushShare.button;
    ui->_facebookTextUI = rushShare.caption;
    ShowPrice(rushGems);
    ui->_gemButton = rushGems.button;
    ui->_adButton = rushVideo.button;
    auto rushClose = offers::CloseCross(*rush.panel, "CoinBoostClose");
    ui->_coinSplash = BuildCoinRain();

    Ref<UFOBonusUI> ref = ui;
    theme::BindClick(boxShare.button, ref, &UFOBonusUI::OnGoldenFacebookClicked);
    theme::BindClick(rushShare.button, ref, &UFOBonusUI::OnFacebookClicked);
    theme::BindClick(free.button, ref, &UFOBonusUI::OnGoldenBoxFreeClicked);
    theme::BindClick(boxGems.button, ref, &UFOBonusUI::OnGoldenBoxGemButtonClicked);
    theme::BindClick(boxVideo.button, ref, &UFOBonusUI::OnGoldenBoxAdsClicked);
    theme::BindClick(rushGems.button, ref, &UFOBonusUI::OnGemButtonClicked);
    theme::BindClick(rushVideo.button, ref, &UFOBonusUI::OnAdsButtonClicked);
    // Both crosses call the same Hide, which is not told which offer was closed.
    theme::BindClick(boxClose, ref, &UFOBonusUI::Hide);
    theme::BindClick(rushClose, ref, &UFOBonusUI::Hide);
    return ui;
}

} // namespace zb
