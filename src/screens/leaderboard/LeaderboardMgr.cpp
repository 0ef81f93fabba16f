/*
 * Runs the leaderboard as a set of coroutines around one shared `_data`, which a successful fetch
 * replaces as a whole. Update, OnShow and DoShowLeaderboard trigger fetches, and the reply also
 * refreshes the inbox messages and the widget's badge. Claims from the inbox and from opening the
 * screen meet in the `_claimIDs` queue, which a single routine drains. Since `_data` can change at
 * every `co_yield`, the routines look at it again after waiting.
 */
#include "screens/leaderboard/LeaderboardMgr.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/core/Saturate.h"
#include "game/core/SceneInstance.h"
#include "game/data/MessageModel.h"
#include "game/data/RemoteDataMgr.h"
#include "net/AwsNetworkRequest.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "screens/inbox/Inbox.h"
#include "screens/leaderboard/LeaderboardEntry.h"
#include "screens/rewards/RewardUI.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

constexpr double kRefetchSeconds = 30;
// Names the analytics location and also the inbox category: RefreshLocalMessages withdraws by it
// what RewardMessage posted under it, so the two uses must stay equal.
const std::string kLocation = "leaderboard";

} // namespace

void LeaderboardMgr::RevenueLeaderboardData::SelfFillingRanks()
{
    int64_t position = 0;
    // The position advances for null rows and for rows without revenue too. Revenues 50, 0, 20 get
    // the ranks 1, 0, 3.
    for (const auto& row : highPlayers) {
        ++position;
        if (row)
            row->lifetime_revenue_rank = row->lifetime_revenue != 0 ? position : 0;
    }
    if (player)
        player->lifetime_revenue_rank = player->lifetime_revenue != 0 ? rank : 0;
}

void LeaderboardMgr::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("leaderboard", "dupicated instance");
        Destroy(OwnerRef());
    }
}

void LeaderboardMgr::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
    // A running routine keeps this object alive; the handles must not keep the routines alive in turn.
    for (OneRunAtATime* run : {&_getLeaderboardCoroutine, &_getRevenueLeaderboardCoroutine, &_showRearderboardCoroutine,
                               &_reportPointCoroutine, &_claimCoroutine})
        *run = OneRunAtATime();
}

void LeaderboardMgr::Start()
{
    GetLeaderboardData();
}

bool LeaderboardMgr::IsEventRunning() const
{
    // The enrollment is part of the test because callers dereference `_data->enrollment` right
    // after it without a check of their own.
    return _data && _data->isRunning && _data->enrollment;
}

bool LeaderboardMgr::IsEventOver() const
{
    // Stays true only until a reply says that nothing runs or brings a later end. `end_date` is in
    // Unix milliseconds.
    return IsEventRunning() && Clock::Current().UnixMillis() >= _data->enrollment->end_date;
}

double LeaderboardMgr::SecondsSinceFetch() const
{
    // The stamp starts at the lowest double, so before the first fetch the result is huge and a
    // fetch counts as due.
    return Time::timeAsDouble() - _lastTimeDataAquired;
}

// ---- Fetches ----

CoroutineHandle LeaderboardMgr::GetLeaderboardData()
{
    return _getLeaderboardCoroutine.Start(DoGetLeaderboardData());
}

Routine LeaderboardMgr::DoGetLeaderboardData()
{
    // Stamped before the request goes out, so a failed fetch also waits 30 seconds before Update
    // or OnShow asks again.
    _lastTimeDataAquired = Time::timeAsDouble();
    auto request = AwsNetworkRequest<LeaderboardData>::Get("leaderboard");
    co_yield request;
    auto response = ResponseOf<LeaderboardData>(request);
    if (!response->Success() || !response->result)
        co_return; // the previous data stands
    _data = response->result;
    RefreshLocalMessages();
}

void LeaderboardMgr::GetDataIfWaitedEnough()
{
    if (SecondsSinceFetch() > kRefetchSeconds)
        GetLeaderboardData();
}

CoroutineHandle LeaderboardMgr::GetRevenueLeaderboardData()
{
    return _getRevenueLeaderboardCoroutine.Start(DoGetRevenueLeaderboardData());
}

Routine LeaderboardMgr::DoGetRevenueLeaderboardData()
{
    auto request = AwsNetworkRequest<RevenueLeaderboardData>::Get("leaderboard/revenue");
    co_yield request;
    auto response = ResponseOf<RevenueLeaderboardData>(request);
    if (response->Success() && response->result)
        _revenueData = response->result;
}

// ---- Points ----

CoroutineHandle LeaderboardMgr::ReportPoints(int points)
{
    // Added before the start: a reporter already waiting for its reply finds the new points in its
    // next turn. If one point is on its way and two more calls add 1 each, the next request
    // carries 2.
    _pendingPoints += points;
    return _reportPointCoroutine.Start(DoReportPoints());
}

Routine LeaderboardMgr::DoReportPoints()
{
    while (_pendingPoints > 0) {
        // Emptied before the wait, not after it, so that points added while the request runs are
        // not wiped out.
        const int points = std::exchange(_pendingPoints, 0);
        auto request = AwsNetworkRequest<LeaderboardEnrollment>::Post(
            "leaderboard/points", {}, nullptr, QueryParameters{{"points", std::to_string(points)}});
        co_yield request;
        // A failed report loses the points it carried.
        auto response = ResponseOf<LeaderboardEnrollment>(request);
        if (response->Success() && response->result)
            TakeReportedEnrollment(*response->result);
    }
}

// Puts the server's new standing into the loaded data without another fetch. The player's own
// enrollment becomes a new object, while a matching ranking row is changed in place and keeps its
// position in the list. Before the first successful fetch there is nothing to update and the reply
// is dropped.
void LeaderboardMgr::TakeReportedEnrollment(const LeaderboardEnrollment& enrollment)
{
    if (!_data)
        return;
    _data->enrollment = std::make_shared<LeaderboardEnrollment>(enrollment);
    for (const auto& row : _data->highRankers) {
        if (row && row->id == enrollment.id) {
            row->points = enrollment.points;
            row->rank = enrollment.rank;
        }
    }
}

// ---- Pending rewards ----

void LeaderboardMgr::RefreshLocalMessages()
{
    // Old messages are withdrawn before new ones are posted, so repeated refreshes leave no
    // duplicates. The badge is set even when there is no inbox.
    auto inbox = Inbox::Inst();
    if (inbox)
        inbox->RemoveLocalMessageByCategory(kLocation);
    const size_t pending = _data ? _data->pendingRewards.size() : 0;
    if (inbox && _data) {
        for (const auto& enrollment : _data->pendingRewards)
            if (enrollment)
                inbox->AddLocalMesasge(RewardMessage(*enrollment));
    }
    SetActive(_widgetCounterGO, pending > 0);
    if (pending > 0)
        SetText(_widgetCounterText, std::to_string(pending));
}

MessageEntry::DataPtr LeaderboardMgr::RewardMessage(const LeaderboardEnrollment& enrollment)
{
    auto message = std::make_shared<MessageModel>();
    message->subject = Localizer::Get("MSG_LDB_SUBJECT_REWARD");
    message->content = FormatArgs(Localizer::Get("MSG_LDB_CONTENT_REWARD"),
                                  {std::to_string(enrollment.rank), std::to_string(enrollment.points)});
    message->action = "Claim";
    auto entry = std::make_shared<MessageEntry::Data>();
    entry->_messageData = message;
    entry->_catgory = kLocation;
    // Captures the id by value, because the enrollment may be gone from `_data` by the time of the
    // tap, and tests `self` in case the manager is gone. ClaimReward removes the message through
    // RefreshLocalMessages, as an overwritten action must do itself.
    entry->_actionOverwrite = [self = RefOf(*this), id = enrollment.id](const MessageEntry::DataPtr&) {
        if (self)
            self->ClaimReward(id);
    };
    return entry;
}

// Takes the id by value: the refresh below withdraws the message whose action may have made this
// call, along with the id stored in it. The reward leaves the pending list at once, before the
// server has answered, so its message cannot be tapped twice.
CoroutineHandle LeaderboardMgr::ClaimReward(std::string enrollmentId)
{
    if (_data) {
        auto& pending = _data->pendingRewards;
        std::erase_if(pending, [&](const auto& e) { return e && e->id == enrollmentId; });
        RefreshLocalMessages();
    }
    _claimIDs.push_back(std::move(enrollmentId));
    return _claimCoroutine.Start(DoClaimReward());
}

Routine LeaderboardMgr::DoClaimReward()
{
    // The overlay is held between claims; `held` says whether this routine holds it now.
    auto held = std::make_shared<bool>(true);
    LoadingUI::ShowLoadingUI("");
    // The flag is shared with the cleanup, so that each show of the overlay is matched by one
    // hide, whether the routine ends with the overlay up or while the reward dialog has the
    // screen.
    CoroutineMgr::RegisterCleanup(Cleanup([held] {
        if (*held)
            LoadingUI::HideLoadingUI();
    }));
    while (!_claimIDs.empty()) {
        // Copied and removed before the wait, since ClaimReward can append to `_claimIDs`
        // meanwhile and a reference into the vector could dangle.
        const std::string id = _claimIDs.front();
        _claimIDs.erase(_claimIDs.begin());
        auto request = AwsNetworkRequest<RewardReply>::Post("leaderboard/rewards", {}, nullptr,
                                                            QueryParameters{{"enrollmentId", id}});
        co_yield request;
        auto response = ResponseOf<RewardReply>(request);
        if (!response->Success() || !response->result || !response->result->reward)
            continue; // stays pending on the server, to come back with the next fetch
        // This copy shares ownership of the reward, which keeps `band` valid across the waits
        // below.
        const RewardReply reply = *response->result;
        if (auto data = RemoteDataMgr::_inst(); data && reply.player)
            data->_player = reply.player;
        // The reward dialog lies under the overlay: the overlay steps aside while the dialog is busy.
        LoadingUI::HideLoadingUI();
        *held = false;
        co_yield WaitUntil([] { return !RewardUI::Inst() || RewardUI::IsReady(); });
        const LeaderboardReward& band = *reply.reward;
        const std::string text =
            FormatArgs(Localizer::Get("RW_MSG_LDB_CLAIM"), {std::to_string(reply.points), std::to_string(reply.rank)});
        co_yield RewardUI::Show(0, "", 0, band.gems, band.tickets, band.coins, "RW_TITLE_LDB_REWARD", text, false);
        const std::string reason = std::to_string(band.id);
        if (band.gems > 0)
            AnalyticsMgr::LogBalanceChange("gems", band.gems, kLocation, reason);
        if (band.tickets > 0)
            AnalyticsMgr::LogBalanceChange("tickets", band.tickets, kLocation, reason);
        if (band.coins > 0)
            AnalyticsMgr::LogBalanceChange("coins", band.coins, kLocation, reason);
        // Raised again after the last claim too; the loop then ends and the cleanup hides it.
        LoadingUI::ShowLoadingUI("");
        *held = true;
    }
}

// ---- The screen ----

void LeaderboardMgr::OnShow()
{
    if (IsEventRunning())
        ShowLeaderboard();
    else
        GetDataIfWaitedEnough();
}

CoroutineHandle LeaderboardMgr::ShowLeaderboard()
{
    return _showRearderboardCoroutine.Start(DoShowLeaderboard());
}

Routine LeaderboardMgr::DoShowLeaderboard()
{
    AnalyticsMgr::LogHUDEvent(3, kLocation);
    GetDataIfWaitedEnough();
    // Also waits for a fetch that Start or Update began, so the screen opens on its result. The
    // event is tested again afterwards, because the reply may have ended it.
    if (_getLeaderboardCoroutine.IsRunning())
        co_yield WithLoadingOverlay(_getLeaderboardCoroutine.Handle());
    if (!IsEventRunning()) {
        Log::Error("leaderboard", "no leaderboard data");
        co_return;
    }
    // The ids are copied first because ClaimReward erases from `pendingRewards`, and a fetch
    // during a claim may replace `_data` altogether. Each claim is awaited before the next is
    // queued.
    std::vector<std::string> ids;
    for (const auto& pending : _data->pendingRewards)
        if (pending)
            ids.push_back(pending->id);
    for (std::string& id : ids)
        co_yield ClaimReward(std::move(id));
    if (!_data)
        co_return;
    // The root is switched on before the list is looked at: the list refills only when active in
    // the hierarchy.
    SetActive(_mainGO, true);
    if (_scrollView) {
        _scrollView->SetCount(int(_data->highRankers.size()));
        if (_scrollView->Owner().ActiveInHierarchy())
            _scrollView->Refill(0);
    }
    if (_playerInfo)
        _playerInfo->ScrollCellContent(_data->enrollment);
}

CoroutineHandle LeaderboardMgr::ShowRevenueLeaderboard()
{
    return CoroutineMgr::StartCoroutine(DoShowRevenueLeaderboard());
}

Routine LeaderboardMgr::DoShowRevenueLeaderboard()
{
    AnalyticsMgr::LogHUDEvent(3, "revenue_leaderboard");
    // Fetches on each call, without the 30 second limit. If the request fails, the revenue data of
    // an earlier one is shown again.
    co_yield WithLoadingOverlay(GetRevenueLeaderboardData());
    if (!_revenueData)
        co_return;
    _revenueData->SelfFillingRanks();
    if (_revenueScrollView) {
        _revenueScrollView->SetCount(int(_revenueData->highPlayers.size()));
        if (_revenueScrollView->Owner().ActiveInHierarchy())
            _revenueScrollView->Refill(0);
    }
    if (_playerRevenueInfo)
        _playerRevenueInfo->ScrollCellContent(_revenueData->player);
}

void LeaderboardMgr::CloseLeaderboard()
{
    SetActive(_mainGO, false);
}

std::shared_ptr<LeaderboardMgr::LeaderboardReward> LeaderboardMgr::GetReward(int64_t rank) const
{
    if (!_data)
        return nullptr;
    // The first matching band wins. With bands 1 to 1, 2 to 3 and 4 to 10, rank 3 gets the second
    // and rank 11 gets null.
    for (const auto& band : _data->rewards)
        if (band && band->start_rank <= rank && rank <= band->end_rank)
            return band;
    return nullptr;
}

// ---- The widget and the countdown ----

namespace {

/// The language that texts are looked up in now (it turns to English when the configuration says so).
int ShownLanguage()
{
    const Localizer* localizer = Localizer::Inst();
    return localizer && localizer->_localizationLib ? int(localizer->_localizationLib->_lang) : -1;
}

} // namespace

void LeaderboardMgr::Update()
{
    // An event past its end still counts as running, so its countdown stays at 00:00:00 while this
    // asks for newer data.
    if ((!IsEventRunning() || IsEventOver()) && SecondsSinceFetch() > kRefetchSeconds)
        GetLeaderboardData();
    if (IsEventRunning()) {
        // While the screen is open only its own countdown is updated; the widget catches up after
        // closing.
        if (_mainGO && _mainGO->ActiveSelf()) {
            SetText(_countdownText, FormatArgs(Localizer::Get("LEADERBOARD_EVENT_END"), {GetCountDownString()}));
            return;
        }
        if (_data->enrollment->rank != _lastRank) {
            _lastRank = _data->enrollment->rank;
            _lastRankStr = std::to_string(_lastRank);
        }
        SetText(_widgetRankText, _lastRankStr);
        SetText(_widgetCoundownText, GetCountDownString());
        // Forgetting the key makes the widget's words be written anew once the event is gone.
        _widgetKey = nullptr;
        return;
    }
    // Between events the widget's words change only with the data: look them up only then.
    const char* key = _data ? "LEADERBOARD_NO_LEADERBOARD" : "LEADERBOARD_LOADING";
    if (_widgetKey == key && _widgetLanguage == ShownLanguage())
        return;
    _widgetKey = key;
    _widgetLanguage = ShownLanguage();
    SetText(_widgetCoundownText, Localizer::Get(key));
    SetText(_widgetRankText, "");
}

std::string LeaderboardMgr::GetLeading0Number(int64_t number)
{
    // 7 gives "07" and 12 gives "12". Meant for numbers from 0 up, which the clamped time
    // guarantees.
    return number > 9 ? std::to_string(number) : "0" + std::to_string(number);
}

std::string LeaderboardMgr::GetCountDownString()
{
    if (!IsEventRunning())
        return {};
    const int64_t spanMillis = SaturatingSub(_data->enrollment->end_date, Clock::Current().UnixMillis());
    const int64_t total = std::max<int64_t>(0, spanMillis / 1000); // an ended event reads 00:00:00
    // Called every frame, so the text is rebuilt only when the whole second changes. The flag
    // keeps the initial 0 from matching before any text exists.
    if (_hasRemainingTime && total == _lastRemainingTime)
        return _lastRemainingTimeStr;
    // 93784 seconds give 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds: "1D
    // 02:03:04".
    const int64_t days = total / 86400;
    std::string text = days > 0 ? std::to_string(days) + "D " : "";
    text += GetLeading0Number(total / 3600 % 24) + ":" + GetLeading0Number(total / 60 % 60) + ":" +
            GetLeading0Number(total % 60);
    _lastRemainingTime = total;
    _lastRemainingTimeStr = text;
    _hasRemainingTime = true;
    return text;
}

} // namespace zb
