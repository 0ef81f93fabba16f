/*
 * Builds the widgets and effects around the chest and the quick-buy pad, and hands them to the
 * components that drive them. World positions of the art are turned into layout points, where
 * invisible buttons and coloured pills are placed on one canvas. BuildPotMenu creates the Menu3D
 * first, because the chest and quick-buy builders write their widgets into its fields. The finish
 * line and the coin splash are then made from the same PlayField. Positions are measured once
 * during the build, so the camera and the art must already stand in place, and field.main must be
 * set.
 */
#include "scenes/home/PotMenu.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/common/TextArgs.h"
#include "game/home/CoinSplash.h"
#include "game/home/FinishLine.h"
#include "game/home/MainUICtrl.h"
#include "game/home/Menu3D.h"
#include "game/home/RunnerConfig.h"
#include "game/track/Rotor.h"
#include "game/views/NomletUI.h"
#include "scenes/art/Palette.h"
#include "scenes/home/PlayField.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

constexpr Vec2 kLayout{720, 1280};
constexpr int kMenuSortOrder = 10;
// Size of the set of number texts that BuildFinishLine makes in advance for the finish line.
constexpr int kFloatingNumbers = 6;
/// Where the wallet's coin pill sits on the HUD, in layout points.
constexpr Vec2 kBankCoin{96, 1218};

/// Keeps the level badges of the models shown below it switched off.
class WithoutBadges : public Component {
protected:
    // Walks down from this object through anchors and models to the children that may hold a
    // "Badge". It looks again at each late update, so a model put under an anchor later is covered
    // too. The ActiveSelf test limits SetActive to badges that are on.
    void LateUpdate() override
    {
        for (int i = 0; i < transform().ChildCount(); ++i) {
            Transform& anchor = transform().Child(i);
            for (int j = 0; j < anchor.ChildCount(); ++j)
                for (int k = 0; k < anchor.Child(j).ChildCount(); ++k)
                    if (Transform* badge = anchor.Child(j).Child(k).Find("Badge"); badge && badge->Owner().ActiveSelf())
                        badge->Owner().SetActive(false);
        }
    }
};

/// Shows the quick-buy pills only once there is an offer to show.
class QuickBuyPills : public Component {
public:
    Ref<Text> price;
    std::vector<Ref<SceneObject>> pills;

protected:
    // An empty price text means there is no offer, and so does a missing text. The component sits
    // on the canvas and not on a pill, so hiding the pills does not switch off the object that
    // carries it.
    void LateUpdate() override
    {
        const bool offer = price && !price->GetText().empty();
        for (const auto& pill : pills)
            if (pill && pill->ActiveSelf() != offer)
                pill->SetActive(offer);
    }
};

/// The layout point at which the camera shows a world point.
Vec2 LayoutPointOf(const Camera& camera, Vec3 world)
{
    // Dividing by the target size gives a fraction of the screen, which is then scaled to the
    // layout. On a 1080 x 1920 target, pixel (540, 960) becomes (0.5, 0.5) and then (360, 640).
    // The depth in z is dropped.
    const Vec3 screen = camera.WorldToScreenPoint(world);
    return Vec2(screen) / camera.TargetSize() * kLayout;
}

// Takes the centre of the pill, so half the size is subtracted to get the corner that Place needs.
// A corner radius of half the height makes the ends round, 27 for a pill 54 high, and slicing
// keeps them round at other widths.
Ref<ImageView> Pill(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, Color color)
{
    auto rect = CreateUiObject(name, parent);
    rect->Place({0, 0}, at - size * 0.5f, size);
    auto image = rect->Owner().AddComponent<ImageView>();
    image->SetSprite(SpriteFactory::Ui().RoundedRect(size.y * 0.5f));
    image->SetType(ImageView::Type::Sliced);
    image->SetColor(color);
    return image;
}

// The label starts out empty. For the quick-buy price this matters, since QuickBuyPills reads the
// empty text as no offer.
Ref<Text> PillText(ImageView& pill, const std::string& name, float size, Color color, Color outline)
{
    auto text = theme::Label(pill.Owner(), name, "", size, color);
    TextStyle style = text->Style();
    style.outlineWidth = 2.5f;
    style.outlineColor = outline;
    text->SetStyle(style);
    text->Owner().GetComponent<RectTransform>()->Stretch(14, 2, 14, 2);
    return text;
}

// Fills the collect button, amount and rate fields of the menu. The button gets no click handler
// here, unlike the one in BuildQuickBuy.
void BuildChestWidgets(PlayField& field, Menu3D& menu, SceneObject& canvas)
{
    const Camera& camera = *field.art.camera;
    const Transform& chest = field.art.chest->transform();
    const Vec2 chestAt = LayoutPointOf(camera, chest.TransformPoint({0, 2, 0}));
    // The whole chest takes the tap; its amount sits on a pill above it, the rate below.
    auto hit = CreateUiObject("CollectButton", canvas);
    hit->Place({0, 0}, chestAt - Vec2(105, 80), {210, 170});
    auto hitImage = hit->Owner().AddComponent<ImageView>();
    hitImage->SetSprite(SpriteFactory::Ui().RoundedRect(30));
    // Alpha 0 hides the image but leaves it as the surface that a tap hits, so the image must
    // stay.
    hitImage->SetColor(palette::kWhite.WithAlpha(0));
    menu._collectButton = hit->Owner().AddComponent<Button>();
    menu._collectButton->SetTargetGraphic(hitImage);
    menu._collectBGImg = Pill(canvas, "Amount", chestAt + Vec2(0, -52), {190, 54}, Color{1, 1, 1, 1});
    // The pills overlap the button and would swallow its taps if they were raycast targets.
    menu._collectBGImg->SetRaycastTarget(false);
    // The face leaves a rim of the white pill visible: 182 of 190 across gives 4 at either side,
    // and 44 of 54 in height, centred at 30, gives 8 at the bottom and 2 at the top.
    auto face = Pill(menu._collectBGImg->Owner(), "Face", Vec2(95, 30), {182, 44}, palette::kSunflower);
    face->SetRaycastTarget(false);
    menu._amountText = PillText(*face, "AmountText", 30, palette::kWhite, palette::kCocoa);
    auto rate = Pill(canvas, "Rate", chestAt + Vec2(0, 50), {150, 34}, palette::kCocoa.WithAlpha(0.8f));
    rate->SetRaycastTarget(false);
    menu._rateText = PillText(*rate, "RateText", 22, palette::kCream, palette::kCocoa);
    menu._rateText->SetText(FormatArgs(Localizer::Get("HUD_PER_SECOND"), {"0"}));
}

// Lays a hidden button and two pills over the pad, and sets up the 3D viewer that stands on the
// pad itself.
void BuildQuickBuy(PlayField& field, Menu3D& menu, SceneObject& canvas)
{
    const Camera& camera = *field.art.camera;
    const Vec2 padAt = LayoutPointOf(camera, field.art.quickBuy->transform().Position());
    auto hit = CreateUiObject("QuickBuyButton", canvas);
    hit->Place({0, 0}, padAt - Vec2(90, 90), {180, 180});
    auto hitImage = hit->Owner().AddComponent<ImageView>();
    hitImage->SetSprite(SpriteFactory::Ui().Circle(40));
    hitImage->SetColor(palette::kWhite.WithAlpha(0));
    auto button = hit->Owner().AddComponent<Button>();
    button->SetTargetGraphic(hitImage);
    Ref<Menu3D> self = RefOf(menu);
    theme::BindClick(button, self, &Menu3D::OnQuickBuy);
    auto price = Pill(canvas, "QuickBuyPrice", padAt + Vec2(0, -92), {170, 46}, palette::kMint);
    price->SetRaycastTarget(false);
    menu._nomletPrice = PillText(*price, "QuickBuyPriceText", 28, palette::kWhite, palette::kCocoa);
    // Below the pad's right side: above it, the badge would stand on the track.
    auto level = Pill(canvas, "QuickBuyLevel", padAt + Vec2(72, -40), {50, 50}, palette::kSunflower);
    level->SetRaycastTarget(false);
    menu._nomletLevel = PillText(*level, "QuickBuyLevelText", 28, palette::kWhite, palette::kCocoa);
    // The pills follow the price text alone, so whoever sets or clears that text also shows or
    // hides the level pill.
    auto shown = canvas.AddComponent<QuickBuyPills>();
    shown->price = menu._nomletPrice;
    shown->pills = {price->OwnerRef(), level->OwnerRef()};
    // One anchor a level on the pad, turned to show the runner's face and side.
    auto viewer = SceneObject::Create("QuickBuyViewer", &field.art.quickBuy->transform());
    viewer->AddComponent<Rotor>()->_speed = {0, 40, 0}; // the offer turns slowly on its pad
    viewer->AddComponent<WithoutBadges>();              // the offer's level shows on its own badge
    auto ui = viewer->AddComponent<NomletUI>();
    ui->_disableColliders = true;
    // Anchors are pushed in level order, so level 1 is at index 0 and level l at index l - 1. They
    // share one position, turn and scale.
    for (int l = 1; l <= RunnerConfigDB::kMaxLevel; ++l) {
        auto anchor = SceneObject::Create("Anchor " + std::to_string(l), &viewer->transform());
        anchor->transform().SetLocalPosition({0, 0.9f, 0});
        anchor->transform().SetLocalEulerAngles({0, 150, 0});
        anchor->transform().SetLocalScale(Vec3(0.9f));
        ui->_anchars.push_back(anchor);
    }
    menu._nomletUI = ui;
}

// Set up to emit nothing by itself: no start on awake, no loop and a rate of 0. The caller must
// trigger the coins or change these values, as BuildCoinSplash does. `max` caps the coins alive at
// one time.
Ref<ParticleSystem> CoinBurst(SceneObject& object, int max)
{
    auto coins = object.AddComponent<ParticleSystem>();
    coins->playOnAwake = false;
    coins->loop = false;
    coins->emissionRate = 0;
    coins->maxParticles = max;
    coins->lifetime = {0.5f, 0.8f};
    coins->startSpeed = {8, 14};
    coins->spreadAngle = 40;
    coins->gravity = {0, 0, 30}; // falls back onto the table (world +z is into it)
    coins->startSize = {0.9f, 1.3f};
    coins->startColor = palette::kSunflower;
    coins->startColor2 = Color::Hex(0xFFE08A);
    coins->colorOverLifeEnd = Color{1, 1, 1, 0.2f};
    return coins;
}

void BuildFinishLine(PlayField& field)
{
    SceneObject& line = *field.art.finishLine;
    auto finish = line.AddComponent<FinishLine>();
    auto burst = SceneObject::Create("Coins", &line.transform());
    burst->transform().SetLocalEulerAngles({0, 0, 0});
    finish->_coinParticle = CoinBurst(*burst, 60);
    // The numbers rise towards the top of the screen, facing the camera.
    finish->_coinTextMoveUp = {0, 7, 0};
    for (int i = 0; i < kFloatingNumbers; ++i) {
        // These are world objects without a parent, so they do not move with the line. They start
        // 3 units above its position and 3 towards the viewer, since +z runs into the table.
        auto number = SceneObject::Create("Number " + std::to_string(i));
        number->transform().SetPosition(line.transform().Position() + Vec3(0, 3, -3));
        auto text = number->AddComponent<WorldText>();
        text->style.size = 40;
        text->style.color = palette::kSunflower;
        text->style.outlineWidth = 4;
        text->style.outlineColor = palette::kCocoa;
        text->style.wrap = false;
        // At 0.09 units a point, the text size of 40 comes to 3.6 world units.
        text->unitsPerPoint = 0.09f;
        text->sortingOrder = 20;
        // Drawn late among the transparent objects, so that other see-through things do not cover
        // the number.
        text->material->renderQueue = Material::kTransparentQueue + 50;
        // Starts hidden; the list passed to the FinishLine is what keeps the number within reach.
        number->SetActive(false);
        finish->_coinNumberTextMesh.push_back(text);
    }
    field.finishLine = finish;
}

void BuildCoinSplash(PlayField& field)
{
    const Camera& camera = *field.art.camera;
    auto splash = SceneObject::Create("CoinSplash", &field.art.chest->transform());
    auto coin = splash->AddComponent<CoinSplash>();
    coin->_startPos = {0, 4, 0};
    const Vec3 chestWorld = field.art.chest->transform().Position();
    // The target lies 20 units nearer to the camera than the chest, measured along the view depth.
    const float depth = camera.WorldToScreenPoint(chestWorld).z - 20;
    // The reverse of LayoutPointOf: on a 1080 x 1920 target, (96, 1218) becomes pixel (144, 1827),
    // then a world point at that depth. The layout point is a constant and is not read from the
    // HUD, so it must be changed by hand if the coin pill moves.
    coin->_targetPos = camera.ScreenToWorldPoint(Vec3(kBankCoin / kLayout * camera.TargetSize(), depth));
    coin->_time = 0.7f;
    coin->_treasureChestObj = field.art.chest;
    auto particles = CoinBurst(*splash, 80);
    // Turns the burst into a steady stream in all directions without gravity. At 90 coins a second
    // living 0.8 at the longest, about 72 are alive together, which stays under the cap of 80.
    particles->emissionRate = 90;
    particles->loop = true;
    particles->startSpeed = {2, 5};
    particles->spreadAngle = 180;
    particles->gravity = Vec3(0);
    coin->_particleSystem = particles;
    splash->SetActive(false);
    field.main->_coinSplash = coin;
    field.coinSplash = coin;
}

} // namespace

void BuildPotMenu(PlayField& field)
{
    auto canvas = theme::CanvasRoot("PotMenu", kMenuSortOrder);
    auto menu = field.art.menu->AddComponent<Menu3D>();
    menu->_root = field.art.menu;
    menu->_screenRoot = canvas->OwnerRef();
    menu->_animator = field.art.chest->GetComponent<Animator>();
    BuildChestWidgets(field, *menu, canvas->Owner());
    BuildQuickBuy(field, *menu, canvas->Owner());
    // Comes after BuildChestWidgets, which has assigned the amount text by then.
    menu->SetAmount("0");
    field.menu = menu;
    BuildFinishLine(field);
    BuildCoinSplash(field);
}

} // namespace zb
