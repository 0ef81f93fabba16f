/*
 * Builds the runner shop: the window with its balances and free gems button, and the cards of its
 * list. BuildNomletShop puts the NomletShop component on the root and hands it the parts it has to
 * update. The list then calls back in two steps: BuildRow makes a blank card and fills the fields
 * of its BuyRunnerLoopScrollReceiver, and the fill callback passes that receiver the runner for an
 * index. Buying taps go straight to the card's receiver, while closing and free gems go to the
 * shop.
 */
#include "scenes/shop/NomletShopScreen.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/MirrorWithText.h"
#include "engine/ui/SpriteFactory.h"
#include "scenes/art/NomletIcons.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/ScreenFrame.h"
#include "scenes/theme/Theme.h"
#include "screens/shop/BuyRunnerLoopScrollReceiver.h"
#include "screens/shop/NomletShop.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

constexpr int kShopSortOrder = 500;
constexpr float kRowHeight = 200;

// A left-aligned label, empty until the row is filled. Anchor and pivot are both the parent's top
// left, so `at` is the label's own corner and its y goes negative downward.
Ref<Text> LeftLabel(SceneObject& parent, const std::string& name, float size, Color color, Vec2 at, Vec2 box)
{
    auto label = theme::Label(parent, name, "", size, color);
    auto rect = label->Owner().GetComponent<RectTransform>();
    rect->Place({0, 1}, at, box);
    rect->SetPivot({0, 1});
    TextStyle style = label->Style();
    style.align = TextAlign::Left;
    label->SetStyle(style);
    return label;
}

// Makes one buy button at the right of a card and hands its Text back through `caption`, so the
// row can write the price later. The icon is a separate label beside the caption: it takes 12 + 50
// = 62 from the left, and the caption starts at 64.
Ref<Button> BuyButton(SceneObject& parent, const std::string& name, const std::string& icon, Color color,
                      Ref<Text>& caption)
{
    auto button = theme::ColorButton(parent, name, "", color);
    auto rect = button->Owner().GetComponent<RectTransform>();
    rect->Place({1, 0.5f}, {-24, -4}, {200, 88});
    rect->SetPivot({1, 0.5f});
    caption = button->Owner().GetComponentInChildren<Text>(true);
    caption->SetFontSize(36);
    caption->Owner().GetComponent<RectTransform>()->Stretch(64, 4, 12, 4);
    auto glyph = theme::Label(caption->Owner().ParentObject()->GetComponent<RectTransform>()->Owner(), "Icon", icon, 36,
                              palette::kWhite);
    glyph->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {12, 0}, {50, 50});
    glyph->Owner().GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    return button;
}

// The type icons share one spot near the plate's top right corner, so the row is expected to show
// one of them at a time. The object is returned instead of the label because it is what gets
// switched.
Ref<SceneObject> TypeIcon(SceneObject& parent, const std::string& name, const std::string& icon)
{
    auto label = theme::Label(parent, name, icon, 30, palette::kWhite);
    auto rect = label->Owner().GetComponent<RectTransform>();
    rect->Place({0, 1}, {118, -18}, {40, 40});
    return label->OwnerRef();
}

Ref<SceneObject> BuildRow(SceneObject& content)
{
    auto card = theme::RowCard(content, "ShopRow");
    auto row = card->Owner().AddComponent<BuyRunnerLoopScrollReceiver>();
    auto plate = CreateUiObject("Plate", card->Owner());
    plate->Place({0, 0.5f}, {30, 3}, {150, 150});
    plate->SetPivot({0, 0.5f});
    theme::Disc(*plate, palette::kSunflower.WithAlpha(0.35f));
    row->_nomletUI2D = art::CreateNomletPictures(plate->Owner(), art::BuildNomletIcons());
    auto lock = theme::Label(plate->Owner(), "Lock", "🔒", 70, palette::kWhite);
    row->_lock = lock->OwnerRef();
    row->_paper = TypeIcon(plate->Owner(), "Paper", "📄");
    row->_scissors = TypeIcon(plate->Owner(), "Scissors", "✂️");
    row->_rock = TypeIcon(plate->Owner(), "Rock", "🪨");

    auto info = CreateUiObject("Info", card->Owner());
    // The text column fits between picture and button: the plate ends at 30 + 150 = 180 and the
    // column starts at 196; the button takes 24 + 200 = 224 from the right and the column stops at
    // 236.
    info->Stretch(196, 20, 236, 22);
    row->_levelText = LeftLabel(info->Owner(), "Level", 26, palette::kTomato, {0, 0}, {208, 32});
    row->_nameText = LeftLabel(info->Owner(), "Name", 36, palette::kCocoa, {0, -28}, {208, 46});
    const theme::RunnerStatLines lines = theme::RunnerStats(info->Owner(), {0, -70}, {230, 32}, 33);
    row->_attackBarImg = lines.attack.bar;
    row->_attackText = lines.attack.number;
    row->_speedBarImg = lines.speed.bar;
    row->_speedText = lines.speed.number;
    row->_stealBarImg = lines.steal.bar;
    row->_stealText = lines.steal.number;

    // The four buttons are placed on the same spot, one over the other. The row keeps their
    // objects as well as their captions, so it can switch a whole button with its icon and not
    // just the text.
    auto coins = BuyButton(card->Owner(), "BuyWithCoins", "🪙", palette::kMint, row->_buyWithCoinsText);
    auto gems = BuyButton(card->Owner(), "BuyWithGems", "💎", palette::kSky, row->_buyWithGemsText);
    auto ad = BuyButton(card->Owner(), "BuyWithAd", "🎬", palette::kPlum, row->_buyWithAdText);
    auto locked = BuyButton(card->Owner(), "BuyWithLock", "🔒", Color::Hex(0xA89A8C), row->_buyWithLockText);
    // A locked level can't be bought: this button takes no taps and has no click bound below. Its
    // caption gets a smaller font and 10 more units of width (margins of 58 + 8 instead of 64 +
    // 12).
    locked->SetInteractable(false);
    row->_buyWithLockText->SetFontSize(24);
    row->_buyWithLockText->Owner().GetComponent<RectTransform>()->Stretch(58, 4, 8, 4);
    row->_buyWithCoins = coins->OwnerRef();
    row->_buyWithGems = gems->OwnerRef();
    row->_buyWithAd = ad->OwnerRef();
    row->_buyWithLock = locked->OwnerRef();
    theme::BindClick(coins, row, &BuyRunnerLoopScrollReceiver::OnBuyWithCoinsClicked);
    theme::BindClick(gems, row, &BuyRunnerLoopScrollReceiver::OnBuyWithGemsClicked);
    theme::BindClick(ad, row, &BuyRunnerLoopScrollReceiver::OnFreeVideoClicked);
    // In Arabic the row runs from the right; a locked level's "???" reads with it. Its level is in
    // words on every row, the name not.
    auto mirror = card->Owner().AddComponent<MirrorWithText>();
    mirror->caption = row->_levelText;
    mirror->wholeTree = true;
    return card->OwnerRef();
}

} // namespace

Ref<NomletShop> BuildNomletShop()
{
    auto root = theme::CanvasRoot("ShopCanvas", kShopSortOrder);
    auto canvas = CreateUiObject("NomletShop", root->Owner());
    canvas->Stretch();
    theme::Backdrop(canvas->Owner());
    auto panel = theme::Panel(canvas->Owner(), "ShopPanel", "SHOP_TITLE");
    panel->Place({0.5f, 0.5f}, {0, -20}, {690, 1110});
    panel->Owner().GetComponentInChildren<Text>(true)->Owner().AddComponent<AutoLocalizer>();
    // The component sits on the root, which stays active; only the inner canvas is switched off at
    // the end, so the shop component is not switched off with its window.
    auto shop = root->Owner().AddComponent<NomletShop>();
    shop->_canvasGO = canvas->OwnerRef();

    const theme::Pill coins = theme::WalletPill(panel->Owner(), "ShopCoins", "🪙", palette::kSunflower);
    coins.rect->Place({0, 1}, {56, -84}, {270, 60});
    coins.rect->SetPivot({0, 1});
    const theme::Pill gems = theme::WalletPill(panel->Owner(), "ShopGems", "💎", palette::kSky);
    gems.rect->Place({1, 1}, {-36, -84}, {200, 60});
    gems.rect->SetPivot({1, 1});
    shop->_coinText = coins.amount;
    shop->_gemText = gems.amount;

    auto freeGems = theme::RoundButton(panel->Owner(), "ShopFreeGems", "🎁", "", palette::kSky, 76);
    // The 45 centres the button between the pills, not in the panel: coins end at 56 + 270 = 326
    // and gems start at 690 - 36 - 200 = 454, so a button from 352 to 428 leaves 26 at each side.
    freeGems->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {45, -76}, {76, 76});

    auto viewport = CreateUiObject("List", panel->Owner());
    // The top margin of 168 clears the pills, which end at 84 + 60 = 144, and the free gems
    // button, which ends at 76 + 76 = 152.
    viewport->Stretch(14, 24, 14, 168);
    Ref<NomletShop> shopRef = shop;
    shop->_scrollView = theme::CardList(
        *viewport, [](SceneObject& parent) { return BuildRow(parent); },
        [shopRef](SceneObject& row, int index) {
            // The runners are looked up on the shop at each fill, not copied when the window is
            // built. A missing shop or an index outside the list leaves the card unchanged.
            if (!shopRef || index < 0 || size_t(index) >= shopRef->_runners.size())
                return;
            if (auto cell = row.GetComponent<BuyRunnerLoopScrollReceiver>())
                cell->ScrollCellContent(shopRef->_runners[size_t(index)]);
        },
        kRowHeight);

    theme::BindClick(freeGems, shopRef, &NomletShop::OnFreeGemClicked);

    theme::CloseCross(panel->Owner(), "ShopClose", theme::Calls(shopRef, &NomletShop::Close));
    canvas->Owner().SetActive(false);
    return shop;
}

} // namespace zb
