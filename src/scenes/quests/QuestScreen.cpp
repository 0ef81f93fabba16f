/*
 * Builds the quest screen as a tree of UI objects and hands each part that changes later to the
 * component that drives it. The screen itself belongs to QuestUI, and a card belongs to its own
 * QuestItemScrollReceiver. The card list gets two callbacks, one that builds a blank card and one
 * that fills a card with the quest at a given index. The helpers write straight into the
 * component's fields, so the component has to be added before they run.
 */
#include "scenes/quests/QuestScreen.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/MirrorWithText.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/ScreenFrame.h"
#include "scenes/theme/Theme.h"
#include "screens/quests/QuestItemScrollReceiver.h"
#include "screens/quests/QuestUI.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

constexpr int kQuestSortOrder = 510;
// The card's parts sit at fixed offsets that suit this height. In a card 190 high the badge spans
// 47 to 167 from the bottom, just above the amount, which spans 10 to 46.
constexpr float kRowHeight = 190;

void AlignLeft(const Ref<Text>& label)
{
    // Changes a copy of the whole style and sets it back, so the size and colour the label was
    // made with are kept.
    TextStyle style = label->Style();
    style.align = TextAlign::Left;
    label->SetStyle(style);
}

/// The reward badge at the card's left: one round icon a reward kind, and the amount under it.
void RewardBadge(SceneObject& card, QuestItemScrollReceiver& cell)
{
    auto plate = CreateUiObject("RewardPlate", card);
    plate->Place({0, 0.5f}, {28, 12}, {120, 120});
    plate->SetPivot({0, 0.5f});
    theme::Disc(*plate, palette::kSunflower.WithAlpha(0.3f));
    // `slot` refers to a field of the cell, so assigning to it in the loop fills that field, even
    // though the loop variable is const.
    struct Icon {
        const char* name;
        const char* glyph;
        Ref<SceneObject>& slot;
    };
    for (const Icon& icon : {Icon{"GemIcon", "💎", cell._gemImg}, Icon{"CoinIcon", "🪙", cell._coinImg},
                             Icon{"TicketIcon", "🎟️", cell._ticketImg}, Icon{"ChestIcon", "🎁", cell._chestImg}}) {
        // The four icons fill the same plate, one over another. The cell receives each as an
        // object of its own, so each can be switched separately.
        auto label = theme::Label(plate->Owner(), icon.name, icon.glyph, 64, palette::kWhite);
        label->Owner().GetComponent<RectTransform>()->Stretch(10, 10, 10, 10);
        icon.slot = label->OwnerRef();
    }
    auto amount = theme::Label(card, "RewardAmount", "", 28, palette::kCocoa);
    amount->Owner().GetComponent<RectTransform>()->Place({0, 0}, {28, 10}, {120, 36});
    amount->Owner().GetComponent<RectTransform>()->SetPivot({0, 0});
    cell._rewardQuantityText = amount;
}

/// The progress trough with its fill, which the cell scales along x from the left.
void Progress(SceneObject& card, QuestItemScrollReceiver& cell)
{
    auto trough = CreateUiObject("Progress", card);
    trough->Place({0, 0}, {178, 40}, {180, 34});
    trough->SetPivot({0, 0});
    theme::Disc(*trough, palette::kCocoa.WithAlpha(0.2f));
    // The inset gives the fill a rim of 4 and a full width of 172. With its pivot on the left
    // edge, an x scale of 0.5 covers the left 86 of it.
    auto inner = CreateUiObject("Inner", trough->Owner());
    inner->Stretch(4, 4, 4, 4);
    auto fill = CreateUiObject("ProgressFill", inner->Owner());
    fill->Stretch();
    fill->SetPivot({0, 0.5f});
    theme::Disc(*fill, palette::kMint);
    cell._progressBar = fill->OwnerRef();
    auto text = theme::Label(card, "ProgressText", "", 28, palette::kCocoa);
    text->Owner().GetComponent<RectTransform>()->Place({0, 0}, {368, 40}, {110, 34});
    text->Owner().GetComponent<RectTransform>()->SetPivot({0, 0});
    AlignLeft(text);
    cell._progressText = text;
}

// Makes one card with its texts still blank; ScrollCellContent puts a quest into it later.
Ref<SceneObject> BuildCell(SceneObject& content)
{
    auto card = theme::RowCard(content, "QuestRow");
    auto cell = card->Owner().AddComponent<QuestItemScrollReceiver>();
    RewardBadge(card->Owner(), *cell);
    auto description = theme::Label(card->Owner(), "Description", "", 32, palette::kCocoa);
    auto rect = description->Owner().GetComponent<RectTransform>();
    // The insets clear the neighbours: 178 is where the progress trough starts, 84 is 10 above the
    // trough's top edge at 74, and 180 is the claim button's width of 150 plus its margin of 30.
    rect->Stretch(178, 84, 180, 20);
    AlignLeft(description);
    cell->_descriptionText = description;
    Progress(card->Owner(), *cell);

    auto claim = theme::ColorButton(card->Owner(), "ClaimButton", "QUEST_CLAIM", palette::kMint);
    claim->Owner().GetComponent<RectTransform>()->Place({1, 0.5f}, {-30, 3}, {150, 84});
    claim->Owner().GetComponent<RectTransform>()->SetPivot({1, 0.5f});
    claim->Owner().GetComponentInChildren<Text>(true)->Owner().AddComponent<AutoLocalizer>();
    cell->_claimButton = claim;
    Ref<QuestItemScrollReceiver> cellRef = cell;
    theme::BindClick(claim, cellRef, &QuestItemScrollReceiver::OnClaimClicked);
    // In a right-to-left language the row runs from the right, its progress filling from the right.
    auto mirror = card->Owner().AddComponent<MirrorWithText>();
    mirror->caption = description;
    mirror->wholeTree = true;
    return card->OwnerRef();
}

/// The balances above the list; the tickets sit in a group of their own, shown once battles open.
void Balances(RectTransform& panel, QuestUI& screen)
{
    // The pills and the ticket group stand 54 apart: coins from 56 to 296, gems from 350 to 490,
    // tickets from 544 to 656.
    const theme::Pill coins = theme::WalletPill(panel.Owner(), "QuestCoins", "🪙", palette::kSunflower);
    coins.rect->Place({0, 1}, {56, -84}, {240, 60});
    coins.rect->SetPivot({0, 1});
    const theme::Pill gems = theme::WalletPill(panel.Owner(), "QuestGems", "💎", palette::kSky);
    gems.rect->Place({0, 1}, {350, -84}, {140, 60});
    gems.rect->SetPivot({0, 1});
    auto ticketGroup = CreateUiObject("QuestTicketGroup", panel.Owner());
    ticketGroup->Place({0, 1}, {544, -84}, {112, 60});
    ticketGroup->SetPivot({0, 1});
    const theme::Pill tickets = theme::WalletPill(ticketGroup->Owner(), "QuestTickets", "🎟️", palette::kPlum);
    tickets.rect->Stretch();
    screen._coinsText = coins.amount;
    screen._gemsText = gems.amount;
    screen._ticketsText = tickets.amount;
}

} // namespace

Ref<QuestUI> BuildQuestScreen()
{
    const theme::ScreenFrame frame = theme::FullScreen("Quest", kQuestSortOrder, "QUEST_TITLE");
    auto screen = frame.root->Owner().AddComponent<QuestUI>();
    screen->_canvasGO = frame.screen->OwnerRef();
    Balances(*frame.panel, *screen);

    auto viewport = CreateUiObject("QuestList", frame.panel->Owner());
    // The top inset of 168 starts the list 24 below the balances, which end at 84 + 60 = 144.
    viewport->Stretch(14, 24, 14, 168);
    // The fill callback keeps its own copy of this reference, as it may run after this function
    // has returned.
    Ref<QuestUI> screenRef = screen;
    screen->_scrollView = theme::CardList(
        *viewport, [](SceneObject& parent) { return BuildCell(parent); },
        [screenRef](SceneObject& row, int index) {
            auto cell = row.GetComponent<QuestItemScrollReceiver>();
            // A row is left as it is when the screen or the cell component is gone.
            if (screenRef && cell)
                cell->ScrollCellContent(screenRef->QuestAt(index));
        },
        kRowHeight);

    auto empty =
        theme::LocalizedLabel(frame.panel->Owner(), "QuestEmpty", "QUEST_NONE", 34, palette::kCocoa.WithAlpha(0.6f));
    empty->Owner().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -40}, {520, 120});
    screen->_emptyGO = empty->OwnerRef();
    theme::BindClick(frame.close, screenRef, &QuestUI::OnClose);
    return screen;
}

} // namespace zb
