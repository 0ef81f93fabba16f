/*
 * Runs the invite window: its two tabs, the ways of sending out the player's invite link, and the
 * gift badge. The share buttons build their message from `TextOnly` and `URL`, and those that go
 * through a link to another app pass it to `OpenUrl`. Sharing to the social network is a chain of
 * routines, each handing its result to the one that waits for it. `DoStart` fills in the reward
 * text once the game's login is done and turns to the SDK once that is initialised.
 * `DoRefreshBadge` also serves the friends tab, which takes the gift list from its return value.
 */
#include "screens/social/InviteUICtrl.h"

#include <set>

#include "datastore/DeviceID.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"
#include "game/common/GameState.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/FacebookModels.h"
#include "game/data/GameConfigModel.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/RemoteDataMgr.h"
#include "net/NetworkMgr.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Clipboard.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "screens/settings/DebugMenu.h"
#include "screens/social/FacebookMgr.h"
#include "screens/social/SocialReply.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

constexpr const char* kCategory = "InviteUICtrl";

// One handler for the whole program, held in a function-local static so that it exists on first
// use. While it is empty, `OpenUrl` goes to the platform's opener.
InviteUICtrl::UrlHandler& Handler()
{
    static InviteUICtrl::UrlHandler handler;
    return handler;
}

// The search goes on behind the inserted text, so a `to` that contains `from` does not loop for
// ever. `from` must not be empty, since an empty string is found at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void SendEvent(const char* channel)
{
    AnalyticsMgr::LogGenericEvent(1, "referral", "send", std::string(channel));
}

} // namespace

namespace {

/// Percent-encodes every byte but ASCII letters, digits and those in `kept`.
std::string PercentEncode(const std::string& text, std::string_view kept)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The test for ASCII comes first because `isalnum` depends on the C locale and could
        // accept bytes above 127. `c` is unsigned, as `isalnum` must not be given a negative
        // value.
        if ((c < 0x80 && std::isalnum(c)) || kept.find(char(c)) != std::string_view::npos) {
            out += char(c);
            continue;
        }
        // The high half of the byte gives the first digit and the low half the second: a space,
        // 0x20, becomes "%20", and the two UTF-8 bytes of "é" become "%C3%A9".
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

} // namespace

// Keeps the characters that give a URL its structure, so "a b&c" becomes "a%20b&c". Text that goes
// into a single query value needs its "&" replaced as well.
std::string EscapeUriString(const std::string& text)
{
    return PercentEncode(text, "-_.~!*'();:@&=+$,/?#[]");
}

// Here the separators are encoded too, so "a/b" becomes "a%2Fb" and stays one segment of the path.
std::string EscapePathSegment(const std::string& text)
{
    return PercentEncode(text, "-._~");
}

void InviteUICtrl::UseUrlHandler(UrlHandler handler)
{
    Handler() = std::move(handler);
}

void InviteUICtrl::Awake()
{
    // The first window to wake holds the instance; a later one logs the error and removes itself.
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("UI", "Duplicated invite ui");
        Destroy(RefOf(*this));
        return;
    }
}

void InviteUICtrl::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void InviteUICtrl::Start()
{
    CoroutineMgr::StartCoroutine(DoStart());
}

// ---- The window ----

void InviteUICtrl::Show(bool gift)
{
    auto data = RemoteDataMgr::_inst();
    const bool enrolled = data && data->IsEnrolled(RemoteDataMgr::FB_APP_REQUESTS_EXPERIMENT_ID);
    auto config = data ? data->GameConfig() : nullptr;
    SetText(_descriptionText, config ? FormatArgs(Localizer::Get("INVITE_UI_DESCRIPTION_1"),
                                                  {std::to_string(config->inviter_reward_gems)})
                                     : Localizer::Get("INVITE_UI_DESCRIPTION_2"));
    SetActive(_canvasObj, true);
    // Outside the experiment a request for the gift tab opens the invite tab, and the event below
    // then reports "invite".
    gift = gift && enrolled;
    if (_inviteToggle)
        _inviteToggle->SetIsOn(!gift, false);
    if (_giftToggle)
        _giftToggle->SetIsOn(gift, false);
    // The tab follows what the gift toggle really shows after being set; `gift` decides when the
    // scene has no such toggle.
    SetTab(_giftToggle ? _giftToggle->IsOn() : gift);
    SetActive(_toggleGrpObj, enrolled);
    AnalyticsMgr::LogGenericEvent(2, "gift", "show", std::string(gift ? "fb_gifting" : "invite"));
}

void InviteUICtrl::Hide()
{
    SetActive(_canvasObj, false);
}

bool InviteUICtrl::IsShowing() const
{
    return _canvasObj && _canvasObj->ActiveInHierarchy();
}

void InviteUICtrl::SetTab(bool gift)
{
    SetActive(_giftTab, gift);
    SetActive(_inviteTab, !gift);
}

// ---- Links and texts ----

std::string InviteUICtrl::URL() const
{
    return NetworkMgr::Inst()->BaseURL() + "share?userId=" + DeviceID::Get() + "&gameId=cars";
}

std::string InviteUICtrl::ShareLink(int nomletLevel) const
{
    std::string link = URL();
    // Level 0 means a plain invite and adds nothing; level 5 adds "&nomlet=5".
    if (nomletLevel != 0)
        link += "&nomlet=" + std::to_string(nomletLevel);
    return link + "&gameId=cars";
}

std::string InviteUICtrl::TextOnly() const
{
    return Localizer::Get("INVITE_SENT_TEXT");
}

std::string InviteUICtrl::Text() const
{
    // The link is added after the escaping and stays as it is. The space is escaped with the text,
    // so "Play" gives "Play%20" followed by the link.
    return EscapeUriString(TextOnly() + " ") + URL();
}

std::string InviteUICtrl::Subject() const
{
    return EscapeUriString(_subject);
}

void InviteUICtrl::OpenUrl(const std::string& url) const
{
    if (Handler())
        Handler()(url);
    else
        UrlOpener().Open(url);
}

void InviteUICtrl::OnShareTextClicked()
{
    // The "&" signs of the link would end the body early and start new parameters, so they are
    // written as "%26".
    OpenUrl("sms:?body=" + ReplaceAll(Text(), "&", "%26"));
    SendEvent("sms");
}

void InviteUICtrl::OnShareEmail()
{
    // Just the body is treated this way: the "&" before "subject" has to stay a separator.
    OpenUrl("mailto:?body=" + ReplaceAll(Text(), "&", "%26") + "&subject=" + Subject());
    SendEvent("email");
}

void InviteUICtrl::OnWhatsappClicked()
{
    OpenUrl(_messengerHost + "/?text=" + Text());
    SendEvent("whatsup");
}

void InviteUICtrl::SystemShareOut()
{
    // The share sheet takes plain text and not a URL, so nothing is escaped here.
    if (auto* sheet = ShareSheet::Current())
        sheet->Share(TextOnly() + " " + URL(), _subject);
    SendEvent("native");
}

void InviteUICtrl::OnFacebookMessengerShareClicked()
{
    SendEvent("messenger");
}

void InviteUICtrl::OnCopyLink()
{
    Clipboard::SetText(URL());
    GenericDialog::ShowMessage("GD_TITLE_SUCCESS", "GD_MSG_CLIPBOARD");
    SendEvent("copy");
}

void InviteUICtrl::OnFacebookClicked()
{
    CoroutineMgr::StartCoroutine(DoFacebookClicked());
}

Routine InviteUICtrl::DoFacebookClicked()
{
    auto share = ShareToFacebook("invite_ui", 0);
    co_yield share;
    auto result = share.ResultOr<std::shared_ptr<const SocialResult>>(nullptr);
    // No result also covers a failed login, for which `DoShareToFacebook` has already shown its
    // own message; a second dialog would be one too many.
    if (!result || result->cancelled)
        co_return;
    if (result->error.empty())
        GenericDialog::ShowMessage("GD_TITLE_SUCCESS", "GD_MSG_FACEBOOK_THANKS");
    else
        GenericDialog::ShowMessage("GD_TITLE_OOPS", "GD_MSG_SOMETHING_WRONG");
}

// ---- The social network share ----

CoroutineHandle InviteUICtrl::ShareToFacebook(std::string location, int nomletLevel)
{
    return CoroutineMgr::StartCoroutine(DoShareToFacebook(std::move(location), nomletLevel));
}

Routine InviteUICtrl::DoShareToFacebook(std::string location, int nomletLevel)
{
    AnalyticsMgr::LogGenericEvent(1, "referral", "fb", location, std::string("start"));
    auto reported = std::make_shared<bool>(false);
    // Covers the ways out that do not reach the last line, such as a failed login: they are logged
    // as cancelled. The flag is shared, so the cleanup sees the value set after it was registered.
    CoroutineMgr::RegisterCleanup(Cleanup([reported] {
        if (!*reported)
            AnalyticsMgr::LogGenericEvent(1, "referral", "send", std::string("fb"), std::string("cancel"));
    }));
    co_yield WaitUntil([] { return SocialInitialized(); });
    if (!SocialLoggedIn())
        if (auto facebook = FacebookMgr::Inst())
            co_yield facebook->LoginForRead();
    // The login routine's end does not tell whether it worked, so the SDK's flag is read again.
    if (!SocialLoggedIn()) {
        GenericDialog::ShowMessage("GD_TITLE_SORRY", "FB_LOGIN_ERROR");
        co_return;
    }
    auto share = CoroutineMgr::StartCoroutine(DoHandleShare(nomletLevel));
    co_yield share;
    auto result = share.ResultOr<std::shared_ptr<const SocialResult>>(nullptr);
    CoroutineMgr::SetReturnValue(result);
    // No result at all is no share: it ends as cancelled, like one the player backed out of.
    const bool done = result && !result->cancelled && result->error.empty();
    AnalyticsMgr::LogGenericEvent(1, "referral", "fb", location, std::string(done ? "complete" : "cancel"));
    *reported = true;
}

Routine InviteUICtrl::DoHandleShare(int nomletLevel)
{
    auto* sdk = SocialNetwork::Current();
    // Ending here sets no return value, so the waiting routine gets null and logs the share as
    // cancelled.
    if (!sdk)
        co_return;
    sdk->SetShareFeedMode();
    const std::string link = ShareLink(nomletLevel);
    L::i(kCategory, "share url : " + link);
    // Shared between this routine and the SDK's callback, which fills it in while the routine
    // waits.
    auto reply = std::make_shared<SocialReply>();
    sdk->ShareLink(link, _subject, TextOnly(), SocialReply::Into(reply));
    co_yield SocialReply::Arrived(reply);
    CoroutineMgr::SetReturnValue(reply->result);
}

// ---- Gift badge, start and deferred link ----

CoroutineHandle InviteUICtrl::RefreshBadge()
{
    return CoroutineMgr::StartCoroutine(DoRefreshBadge());
}

// Counts the friends who sent gifts and returns the raw list of requests. A player who is not
// logged in gets a count of 0 and a null list, so badges left from before are cleared.
Routine InviteUICtrl::DoRefreshBadge()
{
    co_yield WaitUntil([] { return SocialInitialized(); });
    int count = 0;
    std::shared_ptr<const JsonArray> list;
    if (SocialLoggedIn()) {
        if (auto facebook = FacebookMgr::Inst()) {
            auto requests = facebook->GetAppRequests();
            co_yield requests;
            list = requests.ResultOr<std::shared_ptr<const JsonArray>>(nullptr);
        }
        // A set, because the badge counts senders and not gifts: three requests from two friends
        // show 2.
        std::set<std::string> senders;
        if (list)
            for (const JsonValue& item : *list)
                if (item.IsObject()) {
                    FacebookAppRequestModel request(item.AsObject());
                    if (request.from && request.from->id) // a gift without a sender counts for no one
                        senders.insert(*request.from->id);
                }
        count = int(senders.size());
    }
    _giftCounter.UpdateBadge(count);
    if (auto hud = HUD::Inst())
        hud->_freeBtnCounter.UpdateBadge(count);
    CoroutineMgr::SetReturnValue(list);
}

void InviteUICtrl::UpdateRewardText()
{
    const GameConfigModel& config = CurrentConfig();
    const int64_t gems = config.inviter_reward_gems;
    const int64_t coins = config.inviter_reward_coins;
    // With 5 gems and 0 coins the second text is used. When both are 0 the last branch applies and
    // names 0 coins.
    if (gems != 0 && coins != 0)
        SetText(_rewardText, FormatArgs(Localizer::Get("INVITE_UI_REWARD_1"),
                                        {std::to_string(gems), LongStaticExtensions::ToFormatString(coins)}));
    else if (gems != 0)
        SetText(_rewardText, FormatArgs(Localizer::Get("INVITE_UI_REWARD_2"), {std::to_string(gems)}));
    else
        SetText(_rewardText, FormatArgs(Localizer::Get("INVITE_UI_REWARD_3"), {std::to_string(coins)}));
}

Routine InviteUICtrl::DoStart()
{
    // The manager may not exist yet when the scene starts, so its presence is part of the
    // condition.
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return data && data->IsLoginDone();
    });
    UpdateRewardText();
    co_yield WaitUntil([] { return SocialInitialized(); });
    if (auto* sdk = SocialNetwork::Current()) {
        // The answer may come after the window was destroyed, so the callback holds a reference it
        // can test instead of `this`.
        Ref<InviteUICtrl> self = RefOf(*this);
        sdk->FetchDeferredAppLink([self](std::shared_ptr<const DeferredLinkResult> result) {
            if (self && result)
                self->OnDeferredLink(*result);
        });
    }
    // The link's answer is not waited for; the badge is refreshed whether or not one arrives.
    CoroutineMgr::StartCoroutine(DoRefreshBadge());
}

void InviteUICtrl::OnDeferredLink(const DeferredLinkResult& result)
{
    // Just the first extra is logged, as key and value: "ref" with "abc" gives "ref:abc". Without
    // extras the field stays empty.
    std::string extra;
    if (!result.extras.empty())
        extra = result.extras.front().first + ":" + result.extras.front().second;
    if (auto debug = DebugMenu::_inst(); debug && debug->_playerId)
        debug->_playerId->SetText(debug->_playerId->GetText() + result.targetUrl);
    AnalyticsMgr::LogGenericEvent(2, "attr", "url", result.targetUrl, result.linkUrl, extra);
    L::i(kCategory, "tamsel: deeplink target url: " + result.targetUrl);
}

} // namespace zb
