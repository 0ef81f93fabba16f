/*
 * Builds the inbox window with its two tabs, messages and news, and connects it to an Inbox
 * component. The lists ask that component for its entries when a row is bound, so the widgets hold
 * no copy of the data. Row builders create empty rows and fill the fields of a MessageEntry or
 * AnnouncementEntry, and ScrollCellContent later puts an entry into a row. Taps run back to the
 * entry or to the Inbox. The tabs share a toggle group, and a change of tab is passed to
 * OnTabChanged.
 */
#include "scenes/inbox/InboxScreen.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/MirrorWithText.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/ToggleGroup.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/ScreenFrame.h"
#include "scenes/theme/Theme.h"
#include "screens/inbox/Inbox.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

constexpr int kInboxSortOrder = 550;
constexpr float kMessageRowHeight = 214;
constexpr float kNewsRowHeight = 196;
// Used both for the picture frame in BuildNewsRow and for the taller row in BuildNewsTab, so the
// two stay in step.
constexpr float kNewsPictureHeight = 270;

/// Spans the width of its parent, inset by `left` and `right`, `height` tall with its top `top` below
/// the parent's top (a negative `height` hangs from the bottom edge instead, `top` above it).
void Band(RectTransform& rect, float left, float right, float top, float height)
{
    // Example: Band(92, 150, 20, 58) in a parent 600 wide gives a width of 600 - 242 = 358 and a
    // centre shifted by (92 - 150) / 2 = -29, so the band runs from 92 to 450. Band(10, 10, 0,
    // -130) is 130 high and stands on the bottom edge.
    const bool fromBottom = height < 0;
    rect.SetAnchors({0, fromBottom ? 0.0f : 1.0f}, {1, fromBottom ? 0.0f : 1.0f});
    rect.SetPivot({0.5f, fromBottom ? 0.0f : 1.0f});
    rect.SetAnchoredPosition({(left - right) / 2, fromBottom ? top : -top});
    rect.SetSizeDelta({-(left + right), fromBottom ? -height : height});
}

// Makes an empty label in the body font. The style is a copy, so changes count once SetStyle is
// called; callers that want another font or alignment repeat the same steps.
Ref<Text> LeftLabel(SceneObject& parent, const std::string& name, float size, Color color)
{
    auto label = theme::Label(parent, name, "", size, color);
    TextStyle style = label->Style();
    style.align = TextAlign::Left;
    style.font = "body";
    label->SetStyle(style);
    return label;
}

// The label must already hold its localization key as text, as the callers in this file see to.
void Localize(const Ref<Text>& label)
{
    label->Owner().AddComponent<AutoLocalizer>();
}

/// The round unread marker: a pale ring that holds a tomato dot while the entry is unread.
Ref<Toggle> Marker(SceneObject& parent, Vec2 at)
{
    // The disc takes taps itself, which is why OpenOnTap hooks the marker as well as the row. An
    // inset of 9 leaves a dot 34 wide in the ring of 52.
    auto rect = CreateUiObject("Marker", parent);
    rect->Place({0, 1}, at, {52, 52});
    theme::Disc(*rect, theme::Darker(palette::kCream, 0.85f))->SetRaycastTarget(true);
    auto dot = CreateUiObject("Dot", rect->Owner());
    dot->Stretch(9, 9, 9, 9);
    theme::Disc(*dot, palette::kTomato)->SetRaycastTarget(false);
    auto toggle = rect->Owner().AddComponent<Toggle>();
    toggle->SetMark(dot->OwnerRef());
    return toggle;
}

/// A transparent button over a whole row, so that a tap anywhere on it counts.
Ref<Button> RowTapArea(RectTransform& card)
{
    // The action and delete buttons are children of the card and lie above this area, so they
    // receive their own taps first.
    auto area = card.Owner().AddComponent<ImageView>();
    area->SetColor(palette::kWhite.WithAlpha(0));
    auto button = card.Owner().AddComponent<Button>();
    button->SetTargetGraphic(area);
    return button;
}

/// A tap anywhere on the row, or on its unread marker, opens the entry.
template <class Entry>
void OpenOnTap(const Ref<Button>& tap, const Ref<Entry>& entry)
{
    // The entry's _newToggle must be set before this call. The new toggle value is ignored: a
    // change that raises onValueChanged runs OnClick, whichever way the marker flipped.
    theme::BindClick(tap, entry, &Entry::OnClick);
    entry->_newToggle->onValueChanged.Connect([entry](bool) {
        if (entry)
            entry->OnClick();
    });
}

// Makes one reusable row with no content. The tap area goes on the card before the visible parts,
// and the handlers are bound once the cell's fields are filled.
Ref<SceneObject> BuildMessageRow(SceneObject& content)
{
    auto card = theme::RowCard(content, "MessageRow");
    auto cell = card->Owner().AddComponent<MessageEntry>();
    auto tap = RowTapArea(*card);
    cell->_newToggle = Marker(card->Owner(), {26, -26});

    auto subject = LeftLabel(card->Owner(), "Subject", 34, palette::kCocoa);
    // Insets run left, bottom, right, top. In a card 214 high the subject takes 22 to 78 from the
    // top and the message below takes 80 to 192. The 238 on the right keeps both clear of the
    // action button.
    subject->Owner().GetComponent<RectTransform>()->Stretch(92, 136, 238, 22);
    TextStyle subjectStyle = subject->Style();
    subjectStyle.font = "display";
    subject->SetStyle(subjectStyle);
    cell->_subjectText = subject;
    auto message = LeftLabel(card->Owner(), "Content", 27, palette::kCocoa.WithAlpha(0.82f));
    message->Owner().GetComponent<RectTransform>()->Stretch(92, 22, 238, 80);
    TextStyle messageStyle = message->Style();
    messageStyle.valign = TextVAlign::Top;
    message->SetStyle(messageStyle);
    cell->_messageText = message;

    auto action = theme::ColorButton(card->Owner(), "MessageAction", "", palette::kPlum);
    action->Owner().GetComponent<RectTransform>()->Place({1, 1}, {-26, -24}, {196, 84});
    // Looked up before the two icons are added, because they are text labels too and could be
    // found instead.
    auto caption = action->Owner().GetComponentInChildren<Text>(true);
    caption->SetFontSize(32);
    // The left inset of 58 is where the icon ends: it starts at 10 and is 48 wide.
    caption->Owner().GetComponent<RectTransform>()->Stretch(58, 4, 10, 4);
    cell->_actionText = caption;
    // The caption's parent is the button's face, so the icons are placed next to the caption and
    // not on the button's root.
    auto face = caption->Owner().ParentObject()->GetComponent<RectTransform>();
    auto revenge = theme::Label(face->Owner(), "RevengeIcon", "⚔️", 34, palette::kWhite);
    revenge->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {10, 0}, {48, 48});
    // Both icons occupy the same spot and would overlap if shown together; the cell gets a handle
    // on either one to switch them.
    auto claim = theme::Label(face->Owner(), "ClaimIcon", "🎁", 34, palette::kWhite);
    claim->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {10, 0}, {48, 48});
    cell->_revengeImg = revenge->OwnerRef();
    cell->_claimImg = claim->OwnerRef();
    cell->_actionButtonGO = action->OwnerRef();

    auto remove = theme::RoundButton(card->Owner(), "MessageDelete", "🗑️", "", palette::kTomato, 72);
    remove->Owner().GetComponent<RectTransform>()->Place({1, 0}, {-30, 22}, {72, 72});
    cell->_deleteButtonGO = remove->OwnerRef();

    Ref<MessageEntry> ref = cell;
    OpenOnTap(tap, ref);
    theme::BindClick(action, ref, &MessageEntry::OnAction);
    theme::BindClick(remove, ref, &MessageEntry::OnDelete);
    MirrorWithText::Add(card->Owner(), subject, true); // in Arabic the row runs from the right
    return card->OwnerRef();
}

// Works like BuildMessageRow, but places its parts with Band from the top. A card that grows for a
// picture therefore keeps its title and text where they are.
Ref<SceneObject> BuildNewsRow(SceneObject& content)
{
    auto card = theme::RowCard(content, "NewsRow");
    auto cell = card->Owner().AddComponent<AnnouncementEntry>();
    auto tap = RowTapArea(*card);
    cell->_newToggle = Marker(card->Owner(), {26, -26});

    auto title = LeftLabel(card->Owner(), "NewsTitle", 36, palette::kCocoa);
    auto titleRect = title->Owner().GetComponent<RectTransform>();
    // The right inset of 150 clears the tag, which takes 28 + 104 = 132 from the right edge.
    Band(*titleRect, 92, 150, 20, 58);
    TextStyle titleStyle = title->Style();
    titleStyle.font = "display";
    title->SetStyle(titleStyle);
    cell->_subjectText = title;

    auto description = CreateUiObject("Description", card->Owner());
    // Runs from 82 to 176 below the top, which leaves 20 at the foot of a plain row of 196.
    Band(*description, 92, 40, 82, 94);
    auto text = LeftLabel(description->Owner(), "NewsText", 28, palette::kCocoa.WithAlpha(0.82f));
    TextStyle textStyle = text->Style();
    textStyle.valign = TextVAlign::Top;
    text->SetStyle(textStyle);
    cell->_messageText = text;
    cell->_descriptionGO = description->OwnerRef();

    auto frame = CreateUiObject("PictureFrame", card->Owner());
    // The frame spans 186 to 456 below the top and so reaches past a plain row. BuildNewsTab gives
    // rows with a picture 196 + 270 + 16 = 482, and the cell gets _frameGO to control the frame.
    Band(*frame, 40, 40, 186, kNewsPictureHeight);
    theme::Rounded(*frame, 22, palette::kCocoa.WithAlpha(0.12f))->SetRaycastTarget(false);
    auto picture = CreateUiObject("Picture", frame->Owner());
    picture->Stretch(8, 8, 8, 8);
    auto view = picture->Owner().AddComponent<TextureView>();
    view->SetRaycastTarget(false);
    auto loader = picture->Owner().AddComponent<UrlToUIImage>();
    // The row has no picture address when it is built, so the download is left for the code that
    // fills the row to start.
    loader->autoDownload = false;
    cell->_frameGO = frame->OwnerRef();
    cell->_image = view;
    cell->_urlToImage = loader;

    auto fresh = CreateUiObject("NewTag", card->Owner());
    fresh->Place({1, 1}, {-28, -26}, {104, 46});
    theme::Disc(*fresh, palette::kSunflower)->SetRaycastTarget(false);
    Localize(theme::Label(fresh->Owner(), "NewTagText", "INBOX_NEW", 26, palette::kCocoa));
    // Despite its name, _buttonGroup receives the "new" tag, which has no buttons in it.
    cell->_buttonGroup = fresh->OwnerRef();

    Ref<AnnouncementEntry> ref = cell;
    OpenOnTap(tap, ref);
    MirrorWithText::Add(card->Owner(), title, true);
    return card->OwnerRef();
}

// What BuildInbox needs from a finished tab. The label is the one on the pale face and serves as
// the reference for mirroring the tab row.
struct Tab {
    Ref<Toggle> toggle;
    theme::Badge badge;
    Ref<Text> label;
};

/// A tab of the window: a pale face that turns tomato while it is the one shown, with a counter.
Tab TabButton(SceneObject& parent, const std::string& name, const std::string& key, float x,
              const Ref<ToggleGroup>& group)
{
    // `x` is the offset from the middle of the parent. With a width of 300, tabs at -158 and 158
    // are 316 apart and leave a gap of 16.
    auto rect = CreateUiObject(name, parent);
    rect->Place({0.5f, 1}, {x, -112}, {300, 84});
    theme::Rounded(*rect, 26, theme::Darker(palette::kCream, 0.88f));
    auto label = theme::Label(rect->Owner(), name + "Label", key, 36, palette::kCocoa);
    label->Owner().GetComponent<RectTransform>()->Stretch(20, 6, 20, 6);
    Localize(label);
    // Both faces carry the same caption, so the text stays readable whichever one shows. The
    // toggle only has to switch this object as its mark.
    auto on = CreateUiObject("On", rect->Owner()); // covers the pale face and its label
    on->Stretch();
    theme::Rounded(*on, 26, palette::kTomato)->SetRaycastTarget(false);
    auto onLabel = theme::Label(on->Owner(), name + "OnLabel", key, 36, palette::kWhite);
    onLabel->Owner().GetComponent<RectTransform>()->Stretch(20, 6, 20, 6);
    TextStyle style = onLabel->Style();
    style.outlineWidth = 2.5f;
    style.outlineColor = theme::Darker(palette::kTomato, 0.55f);
    onLabel->SetStyle(style);
    Localize(onLabel);
    auto toggle = rect->Owner().AddComponent<Toggle>();
    toggle->SetMark(on->OwnerRef());
    toggle->SetGroup(group);
    // The badge is made after the coloured face, so it is drawn above it in either state.
    return {toggle, theme::CornerBadge(rect->Owner(), name + "Badge", "0"), label};
}

/// A quiet line that shows through where the list has no rows.
void EmptyHint(RectTransform& area, const std::string& key)
{
    // Nothing here switches the hint on or off.
    auto hint = theme::Label(area.Owner(), "EmptyHint", key, 34, palette::kCocoa.WithAlpha(0.45f));
    hint->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -80}, {520, 120});
    Localize(hint);
}

/// The list of one tab over `area`, rows `rowHeight` high, with its hint for when it is empty; row
/// `index` shows entry `index` of what `items` gives.
template <class Cell>
Ref<RecyclingList> TabList(RectTransform& area, const std::string& name, const std::string& emptyKey,
                           RecyclingList::CreateRow create, float rowHeight, Inbox& inbox,
                           const std::vector<typename Cell::DataPtr>& (Inbox::*items)() const)
{
    // Added before the list, so it lies behind the rows.
    EmptyHint(area, emptyKey);
    auto viewport = CreateUiObject(name, area.Owner());
    viewport->Stretch();
    Ref<Inbox> ref = RefOf(inbox);
    return theme::CardList(
        *viewport, std::move(create),
        [ref, items](SceneObject& row, int index) {
            // The entries can shrink, or the Inbox can go away, between laying out a row and
            // binding it. In those cases the row is left as it is.
            if (!ref || index < 0 || size_t(index) >= ((*ref).*items)().size())
                return;
            // Read through the member pointer again at each bind, so a recycled row gets the entry
            // now at that index.
            if (auto cell = row.GetComponent<Cell>())
                cell->ScrollCellContent(((*ref).*items)()[size_t(index)]);
        },
        rowHeight);
}

void BuildMessagesTab(RectTransform& panel, Inbox& inbox)
{
    auto tab = CreateUiObject("MessagesTab", panel.Owner());
    // The top inset of 214 keeps the title and the tab buttons free. BuildNewsTab uses the same
    // insets, so the two tabs fill the same area.
    tab->Stretch(14, 24, 14, 214);
    auto list = TabList<MessageEntry>(
        *tab, "MessageList", "INBOX_NO_MESSAGES", [](SceneObject& parent) { return BuildMessageRow(parent); },
        kMessageRowHeight, inbox, &Inbox::MessageItems);
    inbox._messageScrollView = list;
    inbox._messagesGO = tab->OwnerRef();
}

void BuildPromoBox(RectTransform& tab, Inbox& inbox)
{
    auto box = CreateUiObject("PromoBox", tab.Owner());
    // Pinned to the bottom of the tab and 130 high, so it does not scroll with the news.
    Band(*box, 10, 10, 0, -130);
    theme::Rounded(*box, 26, theme::Darker(palette::kCream, 0.9f))->SetRaycastTarget(false);
    auto field = CreateUiObject("PromoInput", box->Owner());
    field->Place({0, 0.5f}, {18, 0}, {392, 92});
    auto well = field->Owner().AddComponent<ImageView>();
    well->SetSprite(SpriteFactory::Ui().RoundedRect(20));
    well->SetType(ImageView::Type::Sliced);
    well->SetColor(palette::kWhite);
    auto typed = LeftLabel(field->Owner(), "PromoTyped", 36, palette::kCocoa);
    // The hint below has the same insets, so it stands where the typed text will appear.
    typed->Owner().GetComponent<RectTransform>()->Stretch(22, 8, 22, 8);
    TextStyle style = typed->Style();
    style.wrap = false;
    style.richText = false; // a code is shown as typed
    typed->SetStyle(style);
    auto hint = LeftLabel(field->Owner(), "PromoHint", 30, palette::kCocoa.WithAlpha(0.42f));
    // The key is set before Localize adds its component, because LeftLabel starts with an empty
    // text.
    hint->SetText("INBOX_PROMO_HINT");
    hint->Owner().GetComponent<RectTransform>()->Stretch(22, 8, 22, 8);
    Localize(hint);
    auto input = field->Owner().AddComponent<TextInput>();
    input->SetTextView(typed);
    input->SetPlaceholder(hint);
    input->SetMaxLength(32);
    // The Inbox keeps the input, so ClaimButtonClicked can take the code from there and needs no
    // argument.
    inbox._promoInput = input;

    auto claim = theme::ColorButton(box->Owner(), "PromoClaim", "INBOX_PROMO_CLAIM", palette::kMint);
    claim->Owner().GetComponent<RectTransform>()->Place({1, 0.5f}, {-18, 0}, {224, theme::kButtonHeight});
    const Ref<Text> claimCaption = claim->Owner().GetComponentInChildren<Text>(true);
    Localize(claimCaption);
    Ref<Inbox> ref = RefOf(inbox);
    theme::BindClick(claim, ref, &Inbox::ClaimButtonClicked);
    // In a right-to-left language the field stands at the right and its button at the left.
    MirrorWithText::Add(box->Owner(), claimCaption);
}

void BuildNewsTab(RectTransform& panel, Inbox& inbox)
{
    auto tab = CreateUiObject("NewsTab", panel.Owner());
    tab->Stretch(14, 24, 14, 214);
    auto area = CreateUiObject("NewsArea", tab->Owner());
    // The 146 at the bottom is the promo box's 130 plus a gap of 16. Change it together with the
    // Band call in BuildPromoBox.
    area->Stretch(0, 146, 0, 0);
    auto list = TabList<AnnouncementEntry>(
        *area, "NewsList", "INBOX_NO_NEWS", [](SceneObject& parent) { return BuildNewsRow(parent); }, kNewsRowHeight,
        inbox, &Inbox::AnnouncementItems);
    Ref<Inbox> ref = RefOf(inbox);
    // Overrides the single row height given to TabList. Without an Inbox, or for an index out of
    // range, the plain 196 is returned, and entries with an empty image_url get it too. An entry
    // in range must have its _newsData set.
    list->SetRowHeights([ref](int index) {
        const bool picture = ref && index >= 0 && size_t(index) < ref->AnnouncementItems().size() &&
                             !ref->AnnouncementItems()[size_t(index)]->_newsData->image_url.empty();
        return kNewsRowHeight + (picture ? kNewsPictureHeight + 16 : 0);
    });
    inbox._announcementScrollView = list;
    inbox._announcementsGO = tab->OwnerRef();
    BuildPromoBox(*tab, inbox);
}

} // namespace

// The Inbox component sits on the root, while the visible window is a child object. Closing can
// hide the child through _canvasGO and leave the component's own object active.
Ref<Inbox> BuildInbox()
{
    auto root = theme::CanvasRoot("InboxCanvas", kInboxSortOrder);
    auto inbox = root->Owner().AddComponent<Inbox>();
    auto canvas = CreateUiObject("Inbox", root->Owner());
    canvas->Stretch();
    theme::Backdrop(canvas->Owner());
    auto panel = theme::Panel(canvas->Owner(), "InboxPanel", "INBOX_TITLE");
    panel->Place({0.5f, 0.5f}, {0, -20}, {690, 1110});
    // Done before the tabs add more labels to the panel, so the first text found is the title.
    Localize(panel->Owner().GetComponentInChildren<Text>(true));
    inbox->_canvasGO = canvas->OwnerRef();

    // Must exist before the tabs, which join it as they are built.
    auto group = panel->Owner().AddComponent<ToggleGroup>();
    // The tabs in a row of their own over the panel: in Arabic the first stands at the right.
    auto tabs = CreateUiObject("InboxTabs", panel->Owner());
    tabs->Stretch();
    Tab messages = TabButton(tabs->Owner(), "InboxTabMessages", "INBOX_TAB_MESSAGES", -158, group);
    Tab news = TabButton(tabs->Owner(), "InboxTabNews", "INBOX_TAB_NEWS", 158, group);
    MirrorWithText::Add(tabs->Owner(), messages.label, true);
    // Selects the first tab without raising a change, and before the handlers are connected. The
    // build therefore does not run OnTabChanged on a window whose lists are still missing.
    messages.toggle->SetIsOn(true, false);
    inbox->_msgToggle = messages.toggle;
    inbox->_tabToggle = news.toggle;
    inbox->_messageCounterGO = messages.badge.object;
    inbox->_messageCounterText = messages.badge.text;
    inbox->_announcementCounterGO = news.badge.object;
    inbox->_announcementCounterText = news.badge.text;

    BuildMessagesTab(*panel, *inbox);
    BuildNewsTab(*panel, *inbox);
    // Matches the toggles set above: messages are selected, so the news content starts hidden.
    inbox->_announcementsGO->SetActive(false);

    Ref<Inbox> ref = inbox;
    // Both toggles are connected, so one switch can call OnTabChanged twice, for the tab that goes
    // off and the one that comes on. The handler must cope with that.
    for (const Ref<Toggle>& toggle : {messages.toggle, news.toggle})
        toggle->onValueChanged.Connect([ref](bool) {
            if (ref)
                ref->OnTabChanged();
        });
    theme::CloseCross(panel->Owner(), "InboxClose", theme::Calls(ref, &Inbox::OnClose));
    // Hidden last, when the content is complete; the window stays closed until _canvasGO is
    // activated.
    canvas->Owner().SetActive(false);
    return inbox;
}

} // namespace zb
