/*
 * Builds the reward dialog and the mystery box, each on a canvas root of its own, and hands their
 * widgets to RewardUI and MysteryBoxUI. Those components sit on the root, while everything visible
 * hangs under a child that is switched off at the end of the build, so hiding a dialog does not
 * switch off its component. In the reward dialog a vertical layout stacks the runner, the gift,
 * the amounts and the share button, and BodyFitsReward decides each frame whether the gift and the
 * row of amounts show.
 */
#include "scenes/rewards/RewardDialogs.h"

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MirrorWithText.h"
#include "engine/ui/SpriteFactory.h"
#include "scenes/art/NomletIcons.h"
#include "scenes/art/Palette.h"
#include "scenes/offers/OfferParts.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"
#include "screens/rewards/MysteryBoxUI.h"
#include "screens/rewards/RewardUI.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

// The mystery box sorts above the reward dialog, and both sort above the quest screen's 510.
constexpr int kRewardSortOrder = 700;
constexpr int kMysteryBoxSortOrder = 710;

// Builds the runner's picture plate, name and three stat bars, and returns them as the entry
// RewardUI fills. The pictures component goes back through `icons`, because RewardUI keeps it in a
// field apart from the entry.
RewardUI::UIEntry RunnerRow(SceneObject& panel, Ref<NomletUI2D>& icons)
{
    RewardUI::UIEntry row;
    auto rect = CreateUiObject("NomletRow", panel);
    // Only the size matters here, as the dialog's column sets the position. The plate takes 10 to
    // 230 across, and the name and stats start at 560 - 310 = 250.
    rect->Place({0.5f, 1}, {0, 0}, {560, 250});
    row._go = rect->OwnerRef();
    auto plate = CreateUiObject("Plate", rect->Owner());
    plate->Place({0, 0.5f}, {10, 0}, {220, 220});
    plate->SetPivot({0, 0.5f});
    theme::Disc(*plate, palette::kSunflower.WithAlpha(0.45f));
    icons = art::CreateNomletPictures(plate->Owner(), art::BuildNomletIcons());
    row._text = theme::Label(rect->Owner(), "Name", "", 40, palette::kCocoa);
    auto nameRect = row._text->Owner().GetComponent<RectTransform>();
    nameRect->Place({1, 1}, {0, -10}, {310, 60});
    nameRect->SetPivot({1, 1});
    auto stats = CreateUiObject("Stats", rect->Owner());
    stats->Place({1, 1}, {0, -78}, {310, 160});
    stats->SetPivot({1, 1});
    const theme::RunnerStatLines lines = theme::RunnerStats(stats->Owner(), {0, 0}, {300, 44}, 54);
    row._attackBarImg = lines.attack.bar;
    row._attackText = lines.attack.number;
    row._speedBarImg = lines.speed.bar;
    row._speedText = lines.speed.number;
    row._stealBarImg = lines.steal.bar;
    row._stealText = lines.steal.number;
    return row;
}

// Fills only the object and the amount text of the entry; a currency has no stat bars, so those
// fields stay unset. The pill gets a size but no position, which the row's layout supplies.
RewardUI::UIEntry CurrencyRow(SceneObject& parent, const std::string& name, const std::string& icon, Color color)
{
    RewardUI::UIEntry row;
    const theme::Pill pill = theme::WalletPill(parent, name, icon, color);
    pill.rect->SetSizeDelta({196, 64});
    row._go = pill.rect->OwnerRef();
    row._text = pill.amount;
    return row;
}

/// A button whose caption is a key or a finished text, translated when it is a key.
Ref<Button> Action(SceneObject& parent, const std::string& name, Color color, Ref<Text>& caption)
{
    auto button = theme::ColorButton(parent, name, "", color);
    button->Owner().GetComponent<RectTransform>()->SetSizeDelta({260, theme::kButtonHeight});
    // The caption goes back to the caller, which sets its text itself or passes it on to the
    // dialog.
    caption = button->Owner().GetComponentInChildren<Text>(true);
    caption->Owner().AddComponent<AutoLocalizer>();
    return button;
}

// Takes the first Text found under the panel for the title, so call it right after the panel is
// made, before other labels join it.
Ref<Text> PanelTitle(RectTransform& panel)
{
    auto title = panel.Owner().GetComponentInChildren<Text>(true);
    title->Owner().AddComponent<AutoLocalizer>();
    return title;
}

/// Lays `row` out from the right while `caption` reads right to left.
void MirrorIn(RectTransform& row, const Ref<Text>& caption, bool wholeTree)
{
    auto mirror = row.Owner().AddComponent<MirrorWithText>();
    mirror->caption = caption;
    mirror->wholeTree = wholeTree;
}

// Makes a row whose children are centred and spaced by the layout. The pivot is on the top edge,
// so a `y` of -700 puts the top of the row 700 below the top of its parent.
Ref<RectTransform> Row(SceneObject& parent, const std::string& name, float y, Vec2 size, float spacing)
{
    auto row = CreateUiObject(name, parent);
    row->Place({0.5f, 1}, {0, y}, size);
    row->SetPivot({0.5f, 1});
    auto layout = row->Owner().AddComponent<HorizontalLayout>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment({0.5f, 0.5f});
    return row;
}

/// Keeps the dialog's column to what the reward holds: a gift in the runner's place when it holds no
/// runner, so that coins or tickets alone do not float in an empty panel, and the row of amounts only
/// when it shows one.
class BodyFitsReward : public Component {
public:
    Ref<SceneObject> gift, runner, amounts;
    std::vector<Ref<SceneObject>> currencies;

protected:
    void LateUpdate() override
    {
        // Equal flags mean that both show or both are hidden, and either way the gift has to flip.
        // With the runner on and the gift on, the gift goes off; with both off, it comes on. Once
        // they differ, nothing is touched.
        if (gift && runner && gift->ActiveSelf() == runner->ActiveSelf())
            gift->SetActive(!runner->ActiveSelf());
        if (!amounts)
            return;
        // Each pill's own flag is read, not whether it is visible on screen. The pills are
        // children of this row, so a visibility test would find none while the row is off and the
        // row could never come back.
        bool any = false;
        for (const Ref<SceneObject>& currency : currencies)
            any = any || (currency && currency->ActiveSelf());
        if (amounts->ActiveSelf() != any)
            amounts->SetActive(any);
    }
};

Ref<Button> CloseCross(SceneObject& panel)
{
    auto close = theme::RoundButton(panel, "RewardCloseButton", "✖️", "", palette::kTomato, 84);
    close->Owner().GetComponent<RectTransform>()->Place({1, 1}, {-14, -14}, {84, 84});
    return close;
}

} // namespace

// Builds the dialog hidden and returns its component. RunnerRow and CurrencyRow have to run before
// BodyFitsReward is given their objects, since it watches the very objects that RewardUI holds.
Ref<RewardUI> BuildRewardDialog()
{
    auto root = theme::CanvasRoot("RewardCanvas", kRewardSortOrder);
    auto canvas = CreateUiObject("RewardDialog", root->Owner());
    canvas->Stretch();
    theme::Backdrop(canvas->Owner());
    auto panel = theme::Panel(canvas->Owner(), "RewardPanel", "");
    panel->Place({0.5f, 0.5f}, {0, 10}, {640, 840});
    auto dialog = root->Owner().AddComponent<RewardUI>();
    dialog->_canvasGO = canvas->OwnerRef();
    dialog->_title = PanelTitle(*panel);
    auto description = theme::LocalizedLabel(panel->Owner(), "Description", "", 36, palette::kCocoa);
    description->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -112}, {560, 110});
    description->Owner().GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    dialog->_description = description;

    // What the dialog gives stands in one column centred between the description and the buttons:
    // the runner, or a gift when there is none, then the amounts and the share button.
    auto body = CreateUiObject("Body", panel->Owner());
    // The column fits between its neighbours: the description ends at 112 + 110 = 222 below the
    // panel's top, the body runs from 226 to 678, and the buttons start at 700.
    body->Place({0.5f, 1}, {0, -226}, {600, 452});
    body->SetPivot({0.5f, 1});
    auto column = body->Owner().AddComponent<VerticalLayout>();
    column->SetSpacing(22);
    column->SetChildAlignment({0.5f, 0.5f});
    Ref<NomletUI2D> icons;
    dialog->_nomlet = RunnerRow(body->Owner(), icons);
    dialog->_nomletUI = icons;
    auto gift = offers::Hero(*body, "RewardGift", "🎁", palette::kSunflower, 0, 200);
    // Sits on the root because it must keep running while the objects it watches are switched off.
    // On the row of amounts it would stop with the first reward that has none.
    auto fit = root->Owner().AddComponent<BodyFitsReward>();
    fit->gift = gift->OwnerRef();
    fit->runner = dialog->_nomlet._go;
    auto amounts = Row(body->Owner(), "Amounts", 0, {600, 72}, 14);
    dialog->_gems = CurrencyRow(amounts->Owner(), "RewardGems", "💎", palette::kSky);
    dialog->_tickets = CurrencyRow(amounts->Owner(), "RewardTickets", "🎟️", palette::kPlum);
    dialog->_coins = CurrencyRow(amounts->Owner(), "RewardCoins", "🪙", palette::kSunflower);
    fit->amounts = amounts->OwnerRef();
    // Every pill of the row has to be listed. A reward made up only of an unlisted currency would
    // leave the whole row hidden.
    fit->currencies = {dialog->_gems._go, dialog->_tickets._go, dialog->_coins._go};

    auto share = theme::ColorButton(body->Owner(), "RewardShareButton", "", palette::kSky);
    share->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, 0}, {560, 84});
    share->Owner().GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    // The caption is fetched before the thumb is added, while it is still the only label here that
    // this function knows of.
    auto shareText = share->Owner().GetComponentInChildren<Text>(true);
    shareText->SetFontSize(30);
    // The left inset of 84 keeps the caption clear of the thumb icon at that end.
    shareText->Owner().GetComponent<RectTransform>()->Stretch(84, 4, 20, 4);
    // The icon is made beside the caption, under the same parent, so a new caption text leaves it
    // alone.
    auto thumb = theme::Label(shareText->Owner().ParentObject()->GetComponent<RectTransform>()->Owner(), "ShareIcon",
                              "👍", 40, palette::kWhite);
    thumb->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {22, 0}, {56, 56});
    dialog->_facebookButtonObj = share->OwnerRef();
    dialog->_facebookBonusTextUI = shareText;
    theme::BindClick(share, dialog, &RewardUI::OnFacebookClicked);
    share->Owner().SetActive(false);
    auto buttons = Row(panel->Owner(), "Buttons", -700, {600, theme::kButtonHeight}, 24);
    Ref<Text> first, second;
    auto ok = Action(buttons->Owner(), "RewardOkButton", palette::kMint, first);
    auto cancel = Action(buttons->Owner(), "RewardSecondButton", palette::kSky, second);
    // In Arabic what the dialog gives and its buttons run from the right, read by the title's words.
    MirrorIn(*body, dialog->_title, true);
    MirrorIn(*buttons, dialog->_title, false);
    dialog->_button1Text = first;
    dialog->_button2Text = second;
    // The whole second button is handed over, so it can be switched off when a reward needs a
    // single button.
    dialog->_cancelButtonGO = cancel->OwnerRef();
    auto close = CloseCross(panel->Owner());
    dialog->_closeButtonGO = close->OwnerRef();

    theme::BindClick(ok, dialog, &RewardUI::OnClick);
    theme::BindClick(cancel, dialog, &RewardUI::OnCancelClick);
    theme::BindClick(close, dialog, &RewardUI::OnCloseClick);
    // Only the child canvas goes off; the root, with RewardUI and BodyFitsReward on it, stays
    // active.
    canvas->Owner().SetActive(false);
    return dialog;
}

// Builds the box hidden, with the closed and the open chest in the same place and one description
// under each. The captions of its two buttons are fixed here, unlike those of the reward dialog.
Ref<MysteryBoxUI> BuildMysteryBox()
{
    auto root = theme::CanvasRoot("MysteryBoxCanvas", kMysteryBoxSortOrder);
    auto canvas = CreateUiObject("MysteryBox", root->Owner());
    canvas->Stretch();
    theme::Backdrop(canvas->Owner());
    auto panel = theme::Panel(canvas->Owner(), "MysteryBoxPanel", "");
    panel->Place({0.5f, 0.5f}, {0, 10}, {620, 760});
    auto box = root->Owner().AddComponent<MysteryBoxUI>();
    box->_canvasGO = canvas->OwnerRef();
    box->_titleTxt = PanelTitle(*panel);

    auto glow = CreateUiObject("Glow", panel->Owner());
    glow->Place({0.5f, 1}, {0, -70}, {420, 420});
    auto glowImage = glow->Owner().AddComponent<ImageView>();
    // So soft a glow shows no more with more pixels: a few serve, and spare the UI atlas.
    glowImage->SetSprite(SpriteFactory::Ui().ShadowBlob(100, 90, 0.4f));
    glowImage->SetColor(palette::kSunflower.WithAlpha(0.7f));
    auto closed = theme::Label(panel->Owner(), "ClosedChest", "🎁", 220, palette::kWhite);
    closed->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -130}, {320, 300});
    auto open = theme::Label(panel->Owner(), "OpenChest", "🎉", 220, palette::kWhite);
    // Same place and size as the closed chest, so swapping the two does not move the picture.
    open->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -130}, {320, 300});
    box->_closedChest = closed->OwnerRef();
    box->_openChest = open->OwnerRef();
    // Each chest carries its own description, between the picture and the buttons, so only the one
    // of the chest shown is seen.
    for (const Ref<Text>& chest : {open, closed}) {
        // Tells the two passes apart: it picks the name of the label and the field of the box that
        // receives it.
        const bool isOpen = chest == open;
        auto text = theme::LocalizedLabel(chest->Owner(), isOpen ? "OpenDescription" : "ClosedDescription", "", 36,
                                          palette::kCocoa);
        auto rect = text->Owner().GetComponent<RectTransform>();
        // The text is wider than its chest, 540 against 320, and centred on it, so it reaches 110
        // past the picture on either side.
        rect->Place({0.5f, 0}, {0, -6}, {540, 132});
        rect->SetPivot({0.5f, 1}); // hangs below the picture
        (isOpen ? box->_openDescriptionTxt : box->_closedDescriptionTxt) = text;
    }
    auto buttons = Row(panel->Owner(), "Buttons", -620, {580, theme::kButtonHeight}, 24);
    Ref<Text> okCaption, battleCaption;
    auto ok = Action(buttons->Owner(), "MysteryOkButton", palette::kMint, okCaption);
    // A key, not a finished text: Action has already put an AutoLocalizer on the caption to
    // translate it.
    okCaption->SetText("GD_BTN_OK");
    auto battle = Action(buttons->Owner(), "MysteryBattleButton", palette::kPlum, battleCaption);
    battleCaption->SetText("MB_BTN_BATTLE");
    // The OK caption decides the direction of this row, where the reward dialog goes by its title.
    MirrorIn(*buttons, okCaption, false);
    box->_okButtonGO = ok->OwnerRef();
    box->_battleButtonGO = battle->OwnerRef();
    theme::BindClick(ok, box, &MysteryBoxUI::OnOkClick);
    theme::BindClick(battle, box, &MysteryBoxUI::OnBattleClick);
    canvas->Owner().SetActive(false);
    return box;
}

} // namespace zb
