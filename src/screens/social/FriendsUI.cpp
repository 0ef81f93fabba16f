/*
 * Builds the gift tab by joining three sources on the social id: the friend list, the received app
 * requests and the game server's player records. `DoShow` does the joining and sets `_isReady` as
 * its last step; until then clicks on send and claim are ignored. Sending and claiming work on the
 * models in `_friendData` and then call `Reshow`, which runs `DoShow` again. `_showCoroutine`
 * keeps a second rebuild from starting while one is under way.
 */
#include "screens/social/FriendsUI.h"

#include <unordered_map>

#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"
#include "game/common/GameState.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/home/HomeMgr.h"
#include "net/NetworkResponse.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"
#include "screens/rewards/RewardUI.h"
#include "screens/social/FacebookMgr.h"
#include "screens/social/InviteUICtrl.h"
#include "screens/social/SocialReply.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

using FriendsResponse = NetworkResponse<std::vector<FacebookDataResultModel>>;

/// The received app requests of a raw list; entries that are not objects are skipped.
std::vector<FacebookAppRequestModel> RequestsOf(const std::shared_ptr<const JsonArray>& list)
{
    std::vector<FacebookAppRequestModel> requests;
    if (list)
        for (const JsonValue& item : *list)
            if (item.IsObject())
                requests.emplace_back(item.AsObject());
    return requests;
}

/// The friend dictionaries of the friend list's reply: its "data" list, or none.
std::vector<const JsonObject*> FriendDictionaries(const std::shared_ptr<const JsonObject>& reply)
{
    // The pointers lead into `reply` itself, so they hold only as long as something keeps the
    // reply alive.
    std::vector<const JsonObject*> friends;
    const JsonValue* data = reply ? reply->Find("data") : nullptr;
    if (data && data->IsArray())
        for (const JsonValue& item : data->AsArray())
            if (item.IsObject())
                friends.push_back(&item.AsObject());
    return friends;
}

void SetInteractable(const Ref<Button>& button, bool on)
{
    if (button)
        button->SetInteractable(on);
}

} // namespace

void FriendsUI::OnEnable()
{
    // This relies on an empty handle counting as over: that is the state after `OnDisable` and
    // after the cleanup in `DoShow`.
    if (_showCoroutine.IsOver())
        _showCoroutine = CoroutineMgr::StartCoroutine(DoShow());
}

void FriendsUI::OnDisable()
{
    CoroutineMgr::StopCoroutine(_showCoroutine);
    _showCoroutine = nullptr;
}

void FriendsUI::Reshow()
{
    // Actions can finish after the tab was closed; then nothing is rebuilt here, and `OnEnable`
    // does it at the next opening.
    if (IsActiveAndEnabled() && _showCoroutine.IsOver())
        _showCoroutine = CoroutineMgr::StartCoroutine(DoShow());
}

// The select-all toggle has no flag of its own: it is shown and hidden together with the action
// buttons.
void FriendsUI::ShowState(bool login, bool list, bool actions, bool noFriends)
{
    SetActive(_loginObj, login);
    SetActive(_scrollContent, list);
    SetActive(_actionButtons, actions);
    SetActive(_noFriendsObj, noFriends);
    if (_selectAll)
        _selectAll->Owner().SetActive(actions);
}

Routine FriendsUI::DoShow()
{
    // Sending and claiming are off from here to the end of the routine. A return on the way, such
    // as for a player who is not logged in, leaves them off.
    _isReady = false;
    AnalyticsMgr::LogHUDEvent(3, "open_friends");
    // Registered before the overlay goes up, so the early returns below need no hide of their own.
    // `self` is tested because the tab may be gone by the time this runs.
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        LoadingUI::HideLoadingUI();
        if (self)
            self->_showCoroutine = nullptr;
    }));
    LoadingUI::ShowLoadingUI("");
    co_yield WaitUntil([] { return SocialInitialized(); });
    if (!SocialLoggedIn()) {
        ShowState(true, false, false, false);
        co_yield nullptr;
        co_return;
    }
    ShowState(false, true, false, false);
    SetInteractable(_sendSelectedButton, false);
    SetInteractable(_claimAllbutton, false);
    auto invite = InviteUICtrl::_inst();
    // The badge and the friend list are both started before either is waited for, so they run side
    // by side. The badge routine also hands back the raw gift list, which saves fetching it again
    // here.
    auto badge = invite ? invite->RefreshBadge() : CoroutineHandle();
    auto facebook = FacebookMgr::Inst();
    auto friendList = facebook ? facebook->GetFriendList() : CoroutineHandle();
    co_yield friendList;
    co_yield badge;
    const auto requests = RequestsOf(badge.ResultOr<std::shared_ptr<const JsonArray>>(nullptr));
    const auto dictionaries = FriendDictionaries(friendList.ResultOr<std::shared_ptr<const JsonObject>>(nullptr));

    if (!_scrollView) {
        L::e("FriendsUI", "Scroll View is missing");
        co_return;
    }
    _scrollView->Clear();
    if (dictionaries.empty()) {
        ShowState(false, false, false, true);
        co_return;
    }
    ShowState(false, true, true, false);
    if (_selectAll)
        _selectAll->SetIsOn(false, false);

    FriendList byOrder; // insertion order, one entry per social id
    std::unordered_map<std::string, std::shared_ptr<FacebookDataResultModel>> byId;
    std::vector<std::string> ids;
    for (const JsonObject* dictionary : dictionaries) {
        // Models are made from the network's friends first, so a friend the game server does not
        // know still gets a row, with a name but no level.
        auto model = std::make_shared<FacebookDataResultModel>();
        model->fb_acct = std::make_shared<FacebookAccountModel>(*dictionary);
        const std::string id = model->fb_acct->fb_id;
        // When an id comes twice, the first entry stays.
        if (id.empty() || byId.count(id))
            continue; // a friend without an id cannot be matched or sent to
        byId[id] = model;
        byOrder.push_back(model);
        ids.push_back(id);
    }
    auto data = RemoteDataMgr::_inst();
    auto players = data ? data->GetDataForFacebookUsers(ids) : CoroutineHandle();
    co_yield players;
    bool anyRequest = false;
    auto response = players.ResultOr<std::shared_ptr<FriendsResponse>>(nullptr);
    // If the server's answer fails, the friends are still listed, but no gift is attached and the
    // claim button stays off.
    if (response && response->Success() && response->result) {
        for (const FacebookDataResultModel& record : *response->result) {
            if (!record.fb_acct)
                continue; // a record without its account names no friend
            auto found = byId.find(record.fb_acct->fb_id);
            if (found == byId.end()) {
                Log::Error("FriendsUI", "unknown fbact id: {}", record.fb_acct->fb_id);
                continue;
            }
            // These three fields are copied into the existing model instead of replacing it,
            // because `byId` and `byOrder` share the same object.
            found->second->fb_acct = record.fb_acct;
            found->second->player = record.player;
            found->second->leaderboard = record.leaderboard;
        }
        for (const FacebookAppRequestModel& request : requests) {
            if (!request.from || !request.from->id)
                continue; // a gift without a sender can be given to no one
            auto found = byId.find(*request.from->id);
            if (found == byId.end()) {
                Log::Error("FriendsUI", "unknown fbact id: {}", *request.from->id);
                continue;
            }
            // Several requests from one friend gather on one model, which `DoClaim` later treats
            // as a single gift.
            found->second->AddAppRequest(request);
            anyRequest = true;
        }
    }
    bool anyCanSend = false;
    for (const auto& model : byOrder)
        anyCanSend = anyCanSend || model->CanSend();
    SetInteractable(_sendSelectedButton, anyCanSend);
    SetInteractable(_claimAllbutton, anyRequest);

    // Sorting has to wait until the server records are merged, since ranks and levels come from
    // them.
    SortFriends(byOrder);
    _friendData = std::move(byOrder);
    _scrollView->SetCount(int(_friendData.size()));
    // Select all stands ticked only while it ticks a row: once every friend was sent to, none is.
    if (_selectAll)
        _selectAll->SetIsOn(anyCanSend, false);
    // `_isReady` is still false here, so this call ticks the models without touching the list; the
    // `Refill` below then draws them.
    OnSelectAll(anyCanSend);
    _scrollView->Refill(0);
    co_yield nullptr;
    // The yield gave up control, so the reference is tested again before use.
    if (_scrollView)
        _scrollView->SetVerticalPosition(0);
    _isReady = true;
}

void FriendsUI::OnSelectAll(bool on)
{
    for (const auto& model : _friendData) {
        // Clearing applies to all friends, ticking just to those who can still be sent a gift. Of
        // three friends with one already sent to, select all ticks two.
        if (!on)
            model->selected = false;
        else if (model->CanSend())
            model->selected = true;
    }
    // The count does not change; it is set again so that the rows take up the new ticks.
    if (_isReady && _scrollView)
        _scrollView->SetCount(_scrollView->Count());
    AnalyticsMgr::LogGenericEvent(3, "gift", "select_all", std::string(on ? "True" : "False"));
}

// ---- Login ----

void FriendsUI::OnFacebookLogin()
{
    AnalyticsMgr::LogGenericEvent(2, "gift", "fb_login_click");
    CoroutineMgr::StartCoroutine(DoLogin());
}

Routine FriendsUI::DoLogin()
{
    if (auto facebook = FacebookMgr::Inst())
        co_yield WithLoadingOverlay(facebook->LoginForRead());
    if (SocialLoggedIn())
        Reshow();
    else
        GenericDialog::ShowMessage("GD_TITLE_SORRY", "FB_LOGIN_ERROR");
}

// ---- Sending ----

void FriendsUI::OnSendSelected()
{
    if (_isReady)
        CoroutineMgr::StartCoroutine(DoSend());
}

Routine FriendsUI::DoSend()
{
    std::vector<std::string> ids;
    // The ids are collected before anything is waited for, so a rebuild of `_friendData` during
    // the dialog cannot change who is sent to.
    for (const auto& model : _friendData)
        if (model->selected && model->fb_acct) {
            ids.push_back(model->fb_acct->fb_id);
            model->MarkSent(); // the gate holds for the day whatever the dialog's outcome
        }
    AnalyticsMgr::LogGenericEvent(2, "gift", "send", int64_t(ids.size()));
    if (ids.empty()) {
        co_yield GenericDialog::ShowMessage("GD_TITLE_SORRY", "GD_MSG_ONE_FRIEND");
    } else if (auto facebook = FacebookMgr::Inst()) {
        co_yield facebook->SendNomletToFriends(ids);
    }
    Reshow();
}

// ---- Claiming ----

void FriendsUI::OnClaimAll()
{
    if (_isReady)
        CoroutineMgr::StartCoroutine(DoClaim());
}

Routine FriendsUI::DoClaim()
{
    int claimed = 0, unclaimed = 0, failed = 0, level = 0;
    LoadingUI::ShowLoadingUI("");
    // A copy of the list, because the waits in the loop let `DoShow` replace `_friendData`. The
    // copied pointers keep the models alive.
    const FriendList friends = _friendData;
    for (const auto& model : friends) {
        if (!model->requests)
            continue;
        // Asked again for each gift, since a runner that has just arrived may have taken the last
        // space. With three gifts and two spaces the loop ends with `claimed` 2 and `unclaimed` 1.
        auto homes = HomeMgr::_inst();
        if (!homes || !homes->IsEmptySpaceAvailable()) {
            ++unclaimed;
            continue;
        }
        // Worked out anew for each gift, as the highest level may change during the waits. The
        // reward window shows the last value.
        level = GiftRunnerLevel(HighestLevel());
        auto data = RemoteDataMgr::_inst();
        if (!data)
            break;
        auto runner = data->GetFreePlane(level, "social_gift", -1);
        co_yield runner;
        if (!runner.ResultOr(false)) {
            // The gift stays on the network for a later claim.
            ++unclaimed;
            ++failed;
            continue;
        }
        // One runner settles all requests of this friend: three requests bring one runner and
        // three deletions.
        for (const FacebookAppRequestModel& request : *model->requests) {
            const std::string id = request.id.value_or("");
            // With an empty id the path below would be just "/", which names no request.
            if (id.empty())
                continue;
            Log::Error("FriendsUI", "ToDelete: {}", id);
            // No callback is passed and the loop does not wait, so the outcome of a deletion does
            // not affect the claim.
            if (auto* sdk = SocialNetwork::Current())
                sdk->Graph("/" + id, SocialNetwork::HttpMethod::Delete, nullptr);
        }
        ++claimed;
    }
    AnalyticsMgr::LogGenericEvent(2, "gift", "claim", int64_t(claimed), int64_t(unclaimed));
    LoadingUI::HideLoadingUI();
    CoroutineHandle dialog;
    // One success is enough for the reward window. Otherwise `failed` is tested before
    // `unclaimed`, because a failed gift counts in both and would else be reported as a lack of
    // space.
    if (claimed > 0) {
        const std::string text = unclaimed > 0
                                     ? FormatArgs(Localizer::Get("GD_MSG_CLAIMED_SOME"),
                                                  {std::to_string(claimed), std::to_string(unclaimed)})
                                     : FormatArgs(Localizer::Get("GD_MSG_CLAIMED_ALL"), {std::to_string(claimed)});
        dialog =
            RewardUI::Show(level, RunnerModel::GetNomletName(level), claimed, 0, 0, 0, "GD_TITLE_SUCCESS", text, false);
    } else if (failed > 0) {
        dialog = GenericDialog::ShowMessage("GD_TITLE_OOPS", "GD_MSG_SOMETHING_WRONG");
    } else if (unclaimed > 0) {
        dialog = GenericDialog::ShowMessage("GD_TITLE_SORRY", "GD_MSG_NO_TABLE_SPACES");
    } else {
        dialog = GenericDialog::ShowMessage("GD_TITLE_SORRY", "GD_MSG_NOTHING_TO_CLAIM");
    }
    co_yield dialog;
    Reshow();
}

void FriendsUI::OnNoFriendsButton()
{
    auto invite = InviteUICtrl::_inst();
    if (!invite)
        return;
    // The toggles are set to match and the tab is then switched explicitly by `SetTab`, so the
    // switch does not depend on the toggles being there.
    if (invite->_inviteToggle)
        invite->_inviteToggle->SetIsOn(true, false);
    if (invite->_giftToggle)
        invite->_giftToggle->SetIsOn(false, false);
    invite->SetTab(false);
}

} // namespace zb
