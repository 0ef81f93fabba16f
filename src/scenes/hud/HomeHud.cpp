/*
 * Assembles the HUD canvas from small builders and stores the resulting texts, buttons and badges
 * in the fields of one HUD component. Taps go the other way, from the buttons to methods of that
 * component. The HUD is created before the widgets because the click bindings need it. Parts that
 * are not yet allowed to show are built and wired like the rest and switched off at the end.
 */
#include "scenes/hud/HomeHud.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/SpriteFactory.h"
#include "game/hud/HUD.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

// Higher than the pot menu's 10 and the speed lines' 50, and lower than the inbox's 550.
constexpr int kHudSortOrder = 100;

// Returns the name label and hands back the level label through `level`. The name must stay a
// direct child of the chip, since BuildHomeHud reaches the chip as the name's parent.
Ref<Text> PlayerChip(SceneObject& parent, Ref<Text>& level)
{
    auto chip = CreateUiObject("PlayerChip", parent);
    chip->Place({0, 1}, {20, -104}, {330, 64});
    chip->SetPivot({0, 1});
    auto back = CreateUiObject("Back", chip->Owner());
    // The background starts 30 in from the left, so its end is tucked under the level disc.
    back->Stretch(30, 0, 0, 0);
    theme::Rounded(*back, 32, palette::kCocoa.WithAlpha(0.78f)); // takes the taps of the settings button
    auto name = theme::Label(chip->Owner(), "PlayerName", "", 32, palette::kCream);
    // The left inset clears the level disc, and the 54 on the right keeps room for the gear, 48
    // wide, that AddSettingsButton adds.
    name->Owner().GetComponent<RectTransform>()->Stretch(92, 4, 54, 4);
    TextStyle style = name->Style();
    style.align = TextAlign::Left;
    // One line: a longer name (the default one in Arabic too) is drawn smaller, not broken.
    style.wrap = false;
    style.shrinkToFit = true;
    style.minSize = 18;
    name->SetStyle(style);
    auto star = CreateUiObject("LevelStar", chip->Owner());
    // At 84 the disc is taller than the chip's 64 and stands out above and below it.
    star->Place({0, 0.5f}, {-4, 0}, {84, 84});
    star->SetPivot({0, 0.5f});
    auto rim = CreateUiObject("Rim", star->Owner());
    rim->Stretch();
    auto rimImage = rim->Owner().AddComponent<ImageView>();
    rimImage->SetSprite(SpriteFactory::Ui().Circle(42));
    rimImage->SetColor(palette::kCocoa);
    rimImage->SetRaycastTarget(false);
    auto face = CreateUiObject("Face", star->Owner());
    // An inset of 5 leaves 74 of the 84, which matches the face's radius of 37 and shows the rim
    // as a ring 5 wide.
    face->Stretch(5, 5, 5, 5);
    auto faceImage = face->Owner().AddComponent<ImageView>();
    faceImage->SetSprite(SpriteFactory::Ui().Circle(37));
    faceImage->SetColor(palette::kSunflower);
    faceImage->SetRaycastTarget(false);
    level = theme::Label(face->Owner(), "LevelText", "", 38, palette::kCocoa);
    return name;
}

/// A round button in the top right corner with its caption on a ribbon below it.
Ref<Button> EdgeButton(SceneObject& parent, const std::string& name, const std::string& icon, const std::string& key,
                       Color color, Vec2 at)
{
    constexpr float kDiameter = 100;
    auto button = theme::RoundButton(parent, name, icon, "", color, kDiameter);
    auto rect = button->Owner().GetComponent<RectTransform>();
    rect->Place({1, 1}, at, {kDiameter, kDiameter});
    rect->SetPivot({1, 1});
    // The ribbon's name and the label's name form a path: for "SpeedButton" it is
    // "Caption/SpeedButtonCaption", which BuildHomeHud looks up. Renaming either one breaks that
    // lookup.
    auto ribbon = CreateUiObject("Caption", button->Owner());
    // The ribbon is 116 wide on a button of 100, so it stands out by 8 at either side, within the
    // 22 that the callers keep from the screen edge.
    ribbon->Place({0.5f, 0}, {0, -14}, {116, 36});
    theme::Rounded(*ribbon, 18, palette::kCocoa)->SetRaycastTarget(false);
    auto caption = theme::LocalizedLabel(ribbon->Owner(), name + "Caption", key, 24, palette::kCream);
    caption->Owner().GetComponent<RectTransform>()->Stretch(8, 2, 8, 2);
    return button;
}

/// The player's chip opens the settings (name, sound, support); a gear at its end says so.
void AddSettingsButton(const Ref<HUD>& hud, SceneObject& chip)
{
    // The gear has no button of its own; the click is bound on the chip, so it works for the whole
    // width.
    auto gear = CreateUiObject("SettingsGear", chip);
    gear->Place({1, 0.5f}, {-2, 0}, {48, 48});
    theme::Disc(*gear, palette::kCream);
    theme::Label(gear->Owner(), "GearIcon", "⚙️", 30, palette::kCocoa);
    auto button = chip.AddComponent<Button>();
    theme::BindClick(button, hud, &HUD::OnEditName);
}

/// Makes a wallet pill a button with a small plus at its right end.
Ref<Button> TappablePill(const theme::Pill& pill)
{
    // An invisible image spread over the pill gives the button something to be hit on.
    auto area = theme::Rounded(*pill.rect, 32, palette::kWhite.WithAlpha(0));
    auto plus = CreateUiObject("Plus", pill.rect->Owner());
    plus->Place({1, 1}, {8, 8}, {34, 34});
    theme::Disc(*plus, palette::kMint);
    theme::Label(plus->Owner(), "PlusSign", "+", 30, palette::kWhite);
    auto button = pill.rect->Owner().AddComponent<Button>();
    button->SetTargetGraphic(area);
    return button;
}

} // namespace

HomeHudParts BuildHomeHud()
{
    auto root = theme::CanvasRoot("HomeHud", kHudSortOrder);
    auto hudRect = CreateUiObject("HUD", root->Owner());
    hudRect->Stretch();
    auto hud = hudRect->Owner().AddComponent<HUD>();

    auto wallet = CreateUiObject("Wallet", hudRect->Owner());
    wallet->Place({0.5f, 1}, {0, -18}, {700, 70});
    wallet->SetPivot({0.5f, 1});
    const theme::Pill coins = theme::WalletPill(wallet->Owner(), "Coins", "🪙", palette::kSunflower);
    coins.rect->Place({0, 0.5f}, {40, 0}, {236, 64});
    // Coins span 40 to 276 of the wallet, gems 300 to 450 and tickets 530 to 660. The wider gap
    // after the gems leaves room for the plus button.
    coins.rect->SetPivot({0, 0.5f});
    const theme::Pill gems = theme::WalletPill(wallet->Owner(), "Gems", "💎", palette::kSky);
    gems.rect->Place({0, 0.5f}, {300, 0}, {150, 64});
    gems.rect->SetPivot({0, 0.5f});
    const theme::Pill tickets = theme::WalletPill(wallet->Owner(), "Tickets", "🎟️", palette::kPlum);
    tickets.rect->Place({0, 0.5f}, {530, 0}, {130, 64});
    tickets.rect->SetPivot({0, 0.5f});
    hud->_coinsText = coins.amount;
    hud->_gemText = gems.amount;
    hud->_ticketText = tickets.amount;
    hud->_ticketHUD = tickets.rect->OwnerRef();
    // The gem pill opens the gem store: the whole pill and its plus badge.
    auto gemPlus = theme::RoundButton(gems.rect->Owner(), "GemPlus", "+", "", palette::kMint, 52);
    gemPlus->Owner().GetComponent<RectTransform>()->Place({1, 0.5f}, {44, 0}, {52, 52});
    // The font's plus is small beside its digits: it takes the whole face.
    for (const Ref<Text>& plus : gemPlus->Owner().GetComponentsInChildren<Text>()) {
        TextStyle style = plus->Style();
        style.size = 48;
        style.minSize = 36;
        plus->SetStyle(style);
        // Negative insets make the text area larger than its parent, so the bigger glyph has room.
        plus->Owner().GetComponent<RectTransform>()->Stretch(-6, -4, -6, -8);
    }
    auto gemPill = gems.rect->Owner().AddComponent<Button>();
    gemPill->SetTargetGraphic(theme::Rounded(*gems.rect, 32, palette::kWhite.WithAlpha(0))); // what a tap hits
    // The plus lies on top of the pill as a button of its own, so both need the handler for either
    // tap to open the store.
    for (const Ref<Button>& button : {gemPlus, gemPill})
        theme::BindClick(button, hud, &HUD::OnBuyGems);

    Ref<Text> level;
    hud->_playerName = PlayerChip(hudRect->Owner(), level);
    hud->_lvText = level;
    AddSettingsButton(hud, *hud->_playerName->Owner().ParentObject());

    // The edge buttons stand 150 apart, from -100 down to -700. With a diameter of 100 that leaves
    // 50 between two of them for the caption ribbon.
    auto shop = EdgeButton(hudRect->Owner(), "ShopButton", "🛒", "HUD_SHOP", palette::kMint, {-22, -100});
    const theme::Badge free = theme::CornerBadge(shop->Owner(), "FreeBadge", "MISC_FREE");
    // The badge was given a localization key as its text, and this component is there to translate
    // it.
    free.text->Owner().AddComponent<AutoLocalizer>();
    hud->_shopBtn = shop;
    hud->_shopFreeGO = free.object;
    theme::BindClick(shop, hud, &HUD::BuyNomlet);

    auto battle = EdgeButton(hudRect->Owner(), "BattleButton", "🏁", "HUD_BATTLE", palette::kPlum, {-22, -250});
    hud->_battleBtn = battle;
    battle->onClick.Connect([hud] { // the entry has an overload that names an opponent
        // Guards against a HUD that is gone by the time the button is tapped.
        if (hud)
            hud->OnBattleButtonClicked();
    });
    auto freeGems = EdgeButton(hudRect->Owner(), "FreeGemsButton", "🎁", "HUD_FREE", palette::kTomato, {-22, -400});
    const theme::Badge gifts = theme::CornerBadge(freeGems->Owner(), "FreeGemsBadge", "");
    hud->_freeBtnCounter = {gifts.text, gifts.object};
    theme::BindClick(freeGems, hud, &HUD::OnFree);
    auto inbox = EdgeButton(hudRect->Owner(), "InboxButton", "📬", "HUD_INBOX", palette::kSky, {-22, -550});
    const theme::Badge unread = theme::CornerBadge(inbox->Owner(), "InboxBadge", "0");
    hud->_inboxCounter = {unread.text, unread.object};
    theme::BindClick(inbox, hud, &HUD::OnOpenInbox);
    // One column down the right edge, beside the track and clear of it.
    auto speed = EdgeButton(hudRect->Owner(), "SpeedButton", "⚡", "SPEED_X2", palette::kSunflower, {-22, -700});
    hud->_speedBoostBtn = speed;
    // If the path is not found, _speedBoostTextUI stays unset and the button keeps its first
    // caption.
    if (Transform* caption = speed->Owner().transform().Find("Caption/SpeedButtonCaption"))
        hud->_speedBoostTextUI = caption->Owner().GetComponent<Text>();
    theme::BindClick(speed, hud, &HUD::OnSpeedBoostButtonClicked);
    auto buyTickets = TappablePill(tickets);
    theme::BindClick(buyTickets, hud, &HUD::OnBuyTickets);

    // Gates show these once the login says so.
    speed->Owner().SetActive(false);
    shop->Owner().SetActive(false);
    battle->Owner().SetActive(false);
    tickets.rect->Owner().SetActive(false);
    return {hud, coins.icon};
}

} // namespace zb
