/*
 * Builds the invite window with its two tabs, one with the ways to share a link and one with the
 * friends and their gifts. BuildInviteWindow makes the manager components and the InviteUICtrl
 * first, since the tab builders store their parts in that controller and bind clicks to it. The
 * gift tab has its own component, FriendsUI, which owns the list and the states around it: a login
 * notice, a notice for no friends, and the action buttons. Friend cards are made blank and filled
 * by index. The inner canvas is switched off last, so the window starts hidden.
 */
#include "scenes/social/InviteScreen.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/MirrorWithText.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/TextureView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/ScreenFrame.h"
#include "scenes/theme/Theme.h"
#include "screens/social/FacebookMgr.h"
#include "screens/social/FriendItemScrollReceiver.h"
#include "screens/social/FriendsUI.h"
#include "screens/social/InviteUICtrl.h"
#include "screens/social/ReferalMgr.h"
#include "ui_services/images/UrlToUIImage.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

constexpr int kInviteSortOrder = 660; // over the shops and the gem store that open it
constexpr float kRowHeight = 150;
constexpr float kPanelWidth = 680, kPanelHeight = 1110;

/// A rect placed from its parent's top left: `at` is its top left corner.
Ref<RectTransform> TopLeft(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size)
{
    auto rect = CreateUiObject(name, parent);
    rect->Place({0, 1}, at, size);
    rect->SetPivot({0, 1});
    return rect;
}

/// A rect across the parent's width (less `inset` each side), `top` below its top edge.
Ref<RectTransform> Band(SceneObject& parent, const std::string& name, float top, float height, float inset = 0)
{
    auto rect = CreateUiObject(name, parent);
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, -top});
    // The anchors span the parent, so the x of the size is a difference from its width: an inset
    // of 40 in the 680 wide panel gives 680 - 80 = 600.
    rect->SetSizeDelta({-2 * inset, height});
    return rect;
}

// A localised label with a chosen alignment. The style is read, changed and set back as a whole,
// so the size and colour already in it are kept.
Ref<Text> Key(SceneObject& parent, const std::string& name, const std::string& key, float size, Color color,
              TextAlign align = TextAlign::Center)
{
    auto label = theme::LocalizedLabel(parent, name, key, size, color);
    TextStyle style = label->Style();
    style.align = align;
    label->SetStyle(style);
    return label;
}

Ref<Button> Action(SceneObject& parent, const std::string& name, const std::string& key, Color color)
{
    auto button = theme::ColorButton(parent, name, key, color);
    button->Owner().GetComponentInChildren<Text>(true)->Owner().AddComponent<AutoLocalizer>();
    return button;
}

/// A tab of the tab bar: a cocoa outline that turns into a filled face while it is on.
Ref<Toggle> Tab(SceneObject& parent, const std::string& name, const std::string& key, float left, float right,
                const Ref<ToggleGroup>& group)
{
    auto rect = CreateUiObject(name, parent);
    rect->SetAnchors({left, 0}, {right, 1});
    // Left and right are fractions of the bar. In the 600 wide bar a half is 300, and the tab is
    // 12 narrower, so 288; that leaves a gap between the two tabs.
    rect->SetSizeDelta({-12, 0});
    theme::Rounded(*rect, 24, palette::kCocoa.WithAlpha(0.12f));
    auto caption = Key(rect->Owner(), "Caption", key, 34, palette::kCocoa);
    caption->Owner().GetComponent<RectTransform>()->Stretch(12, 4, 12, 4);
    // The mark covers the pale face and its caption; its own caption shows white on it.
    auto on = CreateUiObject("On", rect->Owner());
    on->Stretch();
    // The filled face takes no taps, so they reach the outline below it, where the Toggle sits. It
    // would otherwise lie over the whole tab while that tab is on.
    theme::Rounded(*on, 24, palette::kTomato)->SetRaycastTarget(false);
    auto toggle = rect->Owner().AddComponent<Toggle>();
    toggle->SetMark(on->OwnerRef());
    toggle->SetGroup(group);
    auto onCaption = Key(on->Owner(), "Caption", key, 34, palette::kWhite);
    onCaption->Owner().GetComponent<RectTransform>()->Stretch(12, 4, 12, 4);
    return toggle;
}

/// A square check box: a cream box with a cocoa rim and a mint tick while on.
Ref<Toggle> CheckBox(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 at, float size)
{
    auto rect = CreateUiObject(name, parent);
    rect->Place(anchor, at, {size, size});
    // This rect is the rim and also what takes the tap, as the face and the tick above it let taps
    // through. Both are inset by 5, so a box of 52 shows a rim of 5 around a field of 42.
    theme::Rounded(*rect, 14, palette::kCocoa);
    auto face = CreateUiObject("Face", rect->Owner());
    face->Stretch(5, 5, 5, 5);
    theme::Rounded(*face, 10, palette::kWhite)->SetRaycastTarget(false);
    auto tick = CreateUiObject("Tick", rect->Owner());
    tick->Stretch(5, 5, 5, 5);
    theme::Rounded(*tick, 10, palette::kMint)->SetRaycastTarget(false);
    theme::Label(tick->Owner(), "Mark", "✔", size * 0.55f, palette::kWhite);
    auto toggle = rect->Owner().AddComponent<Toggle>();
    toggle->SetMark(tick->OwnerRef());
    return toggle;
}

/// A channel of the invite tab: a round button with its caption below.
Ref<Button> Channel(SceneObject& parent, const std::string& name, const std::string& icon, const std::string& key,
                    Color color, Vec2 at)
{
    constexpr float kSize = 132;
    // The cell is a fixed 200 by 200 so that channels line up in a grid. The button fills the
    // upper 132 and the caption stands 4 above the bottom with a height of 52, from 144 to 196, so
    // 12 stays free between them.
    auto cell = TopLeft(parent, name + "Cell", at, {200, 200});
    auto button = theme::RoundButton(cell->Owner(), name, icon, "", color, kSize);
    button->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, 0}, {kSize, kSize});
    auto caption = Key(cell->Owner(), name + "Caption", key, 30, palette::kCocoa);
    caption->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 4}, {196, 52});
    return button;
}

// Builds the share page below the tab bar. The reward and description labels start empty and are
// kept by the controller, which has the text to put in them; the channel buttons are only bound to
// it, not stored.
Ref<SceneObject> BuildInviteTab(SceneObject& panel, const Ref<InviteUICtrl>& ctrl)
{
    auto tab = CreateUiObject("InviteTab", panel);
    tab->Stretch(0, 0, 0, 200);
    auto hero = Band(tab->Owner(), "InviteHero", 10, 150, 40);
    theme::Rounded(*hero, 28, palette::kSunflower.WithAlpha(0.35f))->SetRaycastTarget(false);
    auto gift = theme::Label(hero->Owner(), "HeroIcon", "🎁", 90, palette::kWhite);
    gift->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {24, 0}, {130, 130});
    auto reward = theme::Label(hero->Owner(), "InviteReward", "", 36, palette::kCocoa);
    reward->Owner().GetComponent<RectTransform>()->Stretch(170, 12, 24, 12);
    ctrl->_rewardText = reward;
    auto description = theme::Label(tab->Owner(), "InviteDescription", "", 32, palette::kCocoa);
    {
        auto rect = description->Owner().GetComponent<RectTransform>();
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -176});
        rect->SetSizeDelta({-80, 120});
    }
    ctrl->_descriptionText = description;

    Ref<InviteUICtrl> c = ctrl;
    // One entry per button, with its handler as a pointer to a member of InviteUICtrl, so a single
    // loop can place and bind them. The loop's bound of 6 has to match the number of entries.
    struct ChannelButton {
        const char *name, *icon, *key;
        Color color;
        void (InviteUICtrl::*handler)();
    };
    const ChannelButton channels[] = {
        {"InviteSms", "💬", "INVITE_UI_SMS", palette::kMint, &InviteUICtrl::OnShareTextClicked},
        {"InviteEmail", "✉️", "INVITE_UI_EMAIL", palette::kSky, &InviteUICtrl::OnShareEmail},
        {"InviteChat", "📱", "INVITE_UI_CHAT", palette::kMint, &InviteUICtrl::OnWhatsappClicked},
        {"InviteShare", "📤", "INVITE_UI_SHARE", palette::kPlum, &InviteUICtrl::SystemShareOut},
        {"InviteCopy", "🔗", "INVITE_UI_COPY", palette::kSunflower, &InviteUICtrl::OnCopyLink},
        {"InviteSocial", "👍", "INVITE_UI_SOCIAL", palette::kTomato, &InviteUICtrl::OnFacebookClicked},
    };
    for (int i = 0; i < 6; ++i) {
        const ChannelButton& channel = channels[i];
        // Three cells of 200 fill the 600 between the panel's insets. The row comes from the
        // whole-number division i / 3, done before the cast: i = 4 gives column 1 and row 1, so x
        // = 240 and y = -320 - 230 = -550.
        const Vec2 at{40 + float(i % 3) * 200, -320 - float(i / 3) * 230};
        auto button = Channel(tab->Owner(), channel.name, channel.icon, channel.key, channel.color, at);
        theme::BindClick(button, c, channel.handler);
    }
    return tab->OwnerRef();
}

/// A friend's name tells no direction of its own: the row runs as `words` (the select-all caption) do.
Ref<SceneObject> BuildFriendRow(SceneObject& content, const Ref<Text>& words)
{
    auto card = theme::RowCard(content, "FriendRow");
    auto row = card->Owner().AddComponent<FriendItemScrollReceiver>();
    // The picture starts right of the check box, which ends at 18 + 52 = 70, and is centred in the
    // row: 19 + 112 + 19 = 150, the row height.
    auto frame = TopLeft(card->Owner(), "Picture", {84, -19}, {112, 112});
    theme::Disc(*frame, palette::kCocoa);
    auto picture = CreateUiObject("ProfilePicture", frame->Owner());
    picture->Stretch(5, 5, 5, 5);
    picture->Owner().AddComponent<TextureView>()->SetRaycastTarget(false);
    row->_profilePic = picture->Owner().AddComponent<UrlToUIImage>();
    // A new row has no friend yet and so no picture to load; loading has to be started once the
    // row is filled.
    row->_profilePic->autoDownload = false;

    auto name = theme::Label(card->Owner(), "FriendName", "", 36, palette::kCocoa);
    TextStyle left = name->Style();
    left.align = TextAlign::Left;
    name->SetStyle(left);
    auto nameRect = name->Owner().GetComponent<RectTransform>();
    nameRect->SetAnchors({0, 1}, {1, 1});
    nameRect->SetPivot({0, 1});
    nameRect->SetAnchoredPosition({212, -18});
    // The first 212 is the left offset, 84 + 112 for the picture and 16 of space. The second keeps
    // the right side free for the round buttons: 112 + 84 = 196 and again 16. The level and gift
    // lines use the same pair, so the three texts share their left and right edges.
    nameRect->SetSizeDelta({-212 - 212, 48});
    row->_nameText = name;
    auto level = theme::Label(card->Owner(), "FriendLevel", "", 26, palette::kTomato);
    TextStyle levelStyle = level->Style();
    levelStyle.align = TextAlign::Left;
    level->SetStyle(levelStyle);
    auto levelRect = level->Owner().GetComponent<RectTransform>();
    levelRect->SetAnchors({0, 1}, {1, 1});
    levelRect->SetPivot({0, 1});
    levelRect->SetAnchoredPosition({212, -68});
    levelRect->SetSizeDelta({-212 - 212, 34});
    row->_lvText = level;
    auto gift = theme::Label(card->Owner(), "FriendGift", "", 24, Color::Hex(0x23966F));
    TextStyle giftStyle = gift->Style();
    giftStyle.align = TextAlign::Left;
    gift->SetStyle(giftStyle);
    auto giftRect = gift->Owner().GetComponent<RectTransform>();
    giftRect->SetAnchors({0, 1}, {1, 1});
    giftRect->SetPivot({0, 1});
    giftRect->SetAnchoredPosition({212, -104});
    giftRect->SetSizeDelta({-212 - 212, 30});
    row->_playerText = gift;

    auto giftButton = theme::RoundButton(card->Owner(), "FriendGiftButton", "🎁", "", palette::kMint, 84);
    giftButton->Owner().GetComponent<RectTransform>()->Place({1, 0.5f}, {-112, 2}, {84, 84});
    auto invade = theme::RoundButton(card->Owner(), "FriendInvadeButton", "🏁", "", palette::kPlum, 84);
    invade->Owner().GetComponent<RectTransform>()->Place({1, 0.5f}, {-16, 2}, {84, 84});
    auto box = CheckBox(card->Owner(), "FriendCheck", {0, 0.5f}, {18, 2}, 52);
    row->_checkbox = box;
    Ref<FriendItemScrollReceiver> r = row;
    // The row's reference is tested at each change, so a box that reports without a live row does
    // nothing.
    box->onValueChanged.Connect([r](bool on) {
        if (r)
            r->OnToggle(on);
    });
    theme::BindClick(giftButton, r, &FriendItemScrollReceiver::OnGift);
    theme::BindClick(invade, r, &FriendItemScrollReceiver::OnInvade);
    MirrorWithText::Add(card->Owner(), words, true);
    return card->OwnerRef();
}

/// A big icon, a message and one button, in the middle of the gift tab.
Ref<SceneObject> Notice(SceneObject& tab, const std::string& name, const std::string& icon, const std::string& key,
                        const std::string& buttonName, const std::string& buttonKey, Color color, Ref<Button>& button)
{
    // The object is returned for the caller to show or hide, and the button comes back through
    // `button`, since what a tap does differs between the notices.
    auto notice = CreateUiObject(name, tab);
    notice->Stretch(40, 200, 40, 40);
    auto picture = theme::Label(notice->Owner(), name + "Icon", icon, 150, palette::kWhite);
    // Icon, text and button follow each other without a gap in their boxes: 130 + 200 = 330 and
    // 330 + 180 = 510. Changing one height means moving what stands below it.
    picture->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -130}, {220, 200});
    auto text = Key(notice->Owner(), name + "Text", key, 36, palette::kCocoa);
    text->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -330}, {560, 180});
    button = Action(notice->Owner(), buttonName, buttonKey, color);
    button->Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -510}, {440, theme::kButtonHeight});
    return notice->OwnerRef();
}

// Builds the friends page and gives FriendsUI its parts. The component is also handed back through
// `friendsOut`. The controller is passed in because the gift counter on the claim button belongs
// to it and not to FriendsUI.
Ref<SceneObject> BuildGiftTab(SceneObject& panel, Ref<FriendsUI>& friendsOut, InviteUICtrl& ctrl)
{
    auto tab = CreateUiObject("GiftTab", panel);
    tab->Stretch(0, 0, 0, 200);
    tab->Owner().SetActive(false); // the tab's enabling starts the list: not before the window opens
    auto friends = tab->Owner().AddComponent<FriendsUI>();
    friendsOut = friends;
    Ref<FriendsUI> f = friends;

    // Login prompt.
    Ref<Button> loginButton;
    auto login = Notice(tab->Owner(), "FriendsLogin", "👫", "FRIENDS_LOGIN_PROMPT", "FriendsLoginButton",
                        "FRIENDS_LOGIN", palette::kSky, loginButton);
    theme::BindClick(loginButton, f, &FriendsUI::OnFacebookLogin);
    friends->_loginObj = login;

    // Select all, above the list.
    auto selectRow = Band(tab->Owner(), "SelectAllRow", 0, 64, 30);
    auto selectAll = CheckBox(selectRow->Owner(), "SelectAllToggle", {0, 0.5f}, {2, 0}, 52);
    // The caption goes with the box, so the two show and hide together.
    auto selectCaption =
        Key(selectAll->Owner(), "SelectAllCaption", "FRIENDS_SELECT_ALL", 30, palette::kCocoa, TextAlign::Left);
    selectCaption->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {72, 0}, {420, 52});
    MirrorWithText::Add(selectRow->Owner(), selectCaption, true); // in Arabic the box stands at the right
    selectAll->onValueChanged.Connect([f](bool on) {
        if (f)
            f->OnSelectAll(on);
    });
    friends->_selectAll = selectAll;

    // The list.
    auto viewport = CreateUiObject("FriendsList", tab->Owner());
    // The list starts 8 below the select-all row, which is 64 high, and ends 150 above the bottom,
    // where the send and claim buttons have their place.
    viewport->Stretch(14, 150, 14, 72);
    // The row builder holds the select-all caption, because each card needs a translated text to
    // tell which way it should run. That is why the caption is made before the list.
    friends->_scrollView = theme::CardList(
        *viewport, [selectCaption](SceneObject& parent) { return BuildFriendRow(parent, selectCaption); },
        [f](SceneObject& row, int index) {
            // Friends() is asked at each fill, so a changed list is seen without a new binding. An
            // index past its end, such as 5 of 5 friends, leaves the card as it was.
            if (!f || index < 0 || size_t(index) >= f->Friends().size())
                return;
            if (auto cell = row.GetComponent<FriendItemScrollReceiver>())
                cell->ScrollCellContent(f->Friends()[size_t(index)]);
        },
        kRowHeight);
    // This is the viewport, not the moving content inside it, so switching it off hides the list
    // as a whole.
    friends->_scrollContent = viewport->OwnerRef();

    // Send and claim.
    auto actions = CreateUiObject("FriendsActions", tab->Owner());
    // The row hangs on the bottom edge, 36 above it, and is 680 - 60 = 620 wide. Each button is
    // anchored to one half, 310, and is 16 narrower, so 294.
    actions->SetAnchors({0, 0}, {1, 0});
    actions->SetPivot({0.5f, 0});
    actions->SetAnchoredPosition({0, 36});
    actions->SetSizeDelta({-60, theme::kButtonHeight});
    auto send = Action(actions->Owner(), "SendGiftsButton", "FRIENDS_SEND", palette::kMint);
    send->Owner().GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.5f, 1});
    send->Owner().GetComponent<RectTransform>()->SetSizeDelta({-16, 0});
    auto claim = Action(actions->Owner(), "ClaimGiftsButton", "FRIENDS_CLAIM", palette::kTomato);
    claim->Owner().GetComponent<RectTransform>()->SetAnchors({0.5f, 0}, {1, 1});
    claim->Owner().GetComponent<RectTransform>()->SetSizeDelta({-16, 0});
    const theme::Badge badge = theme::CornerBadge(claim->Owner(), "GiftBadge", "");
    badge.object->GetComponent<RectTransform>()->Place({1, 1}, {-6, 6}, {60, 44});
    // The counter needs both parts: the text for the number and the object to show or hide the
    // badge with it.
    ctrl._giftCounter = {badge.text, badge.object};
    theme::BindClick(send, f, &FriendsUI::OnSendSelected);
    theme::BindClick(claim, f, &FriendsUI::OnClaimAll);
    friends->_sendSelectedButton = send;
    friends->_claimAllbutton = claim;
    friends->_actionButtons = actions->OwnerRef();
    MirrorWithText::Add(actions->Owner(), selectCaption); // send first, from the right in Arabic

    // No friends yet.
    Ref<Button> inviteButton;
    auto none = Notice(tab->Owner(), "NoFriendsPanel", "🍩", "FRIENDS_NONE", "NoFriendsInviteButton", "FRIENDS_INVITE",
                       palette::kMint, inviteButton);
    theme::BindClick(inviteButton, f, &FriendsUI::OnNoFriendsButton);
    friends->_noFriendsObj = none;

    // The state the tab opens with: the select-all row is on, while both notices and the action
    // buttons are off. Without this the notices would lie over the list and each other until
    // FriendsUI chooses what to show.
    login->SetActive(false);
    none->SetActive(false);
    actions->Owner().SetActive(false);
    selectRow->Owner().SetActive(true);
    return tab->OwnerRef();
}

} // namespace

Ref<InviteUICtrl> BuildInviteWindow()
{
    // The managers get an object apart from the window's canvas, so hiding the window leaves them
    // running.
    auto managers = SceneObject::Create("SocialNetwork");
    managers->AddComponent<FacebookMgr>();
    managers->AddComponent<ReferalMgr>();

    auto root = theme::CanvasRoot("InviteCanvas", kInviteSortOrder);
    auto canvas = CreateUiObject("InviteWindow", root->Owner());
    canvas->Stretch();
    theme::Backdrop(canvas->Owner());
    auto panel = theme::Panel(canvas->Owner(), "InvitePanel", "INVITE_UI_TITLE");
    panel->Place({0.5f, 0.5f}, {0, -20}, {kPanelWidth, kPanelHeight});
    panel->Owner().GetComponentInChildren<Text>(true)->Owner().AddComponent<AutoLocalizer>();
    // The controller sits on the root and the window on the child canvas. It can switch the canvas
    // off and on through _canvasObj without switching itself off.
    auto ctrl = root->Owner().AddComponent<InviteUICtrl>();
    ctrl->_canvasObj = canvas->OwnerRef();
    ctrl->_subject = "Zorbenna";

    auto bar = Band(panel->Owner(), "InviteTabs", 92, 84, 40);
    auto group = bar->Owner().AddComponent<ToggleGroup>();
    auto inviteToggle = Tab(bar->Owner(), "InviteTabToggle", "INVITE_UI_TAB_INVITE", 0, 0.5f, group);
    auto giftToggle = Tab(bar->Owner(), "GiftTabToggle", "INVITE_UI_TAB_GIFT", 0.5f, 1, group);
    ctrl->_toggleGrpObj = bar->OwnerRef();
    ctrl->_inviteToggle = inviteToggle;
    ctrl->_giftToggle = giftToggle;
    Ref<InviteUICtrl> c = ctrl;
    // Only the gift tab reports. The two toggles share a group, so one going on turns the other
    // off: `on` means the gift page, and off means the invite page. Listening to both would call
    // SetTab twice for one tap.
    giftToggle->onValueChanged.Connect([c](bool on) {
        if (c)
            c->SetTab(on);
    });

    // Needs the controller to exist, as the builders write into its fields. The invite page is
    // left switched on and the gift page comes back switched off, so they don't overlap at the
    // start.
    ctrl->_inviteTab = BuildInviteTab(panel->Owner(), ctrl);
    Ref<FriendsUI> friends;
    ctrl->_giftTab = BuildGiftTab(panel->Owner(), friends, *ctrl);

    theme::CloseCross(panel->Owner(), "InviteClose", theme::Calls(c, &InviteUICtrl::Hide));
    canvas->Owner().SetActive(false);
    return ctrl;
}

} // namespace zb
