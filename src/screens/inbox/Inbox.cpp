// The inbox window and its messages: fetch, order, read and delete batches, actions, the automatic
// opening and the coins lost to invasions.
#include "screens/inbox/Inbox.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Time.h"
#include "framework/json/Json.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/util/Guid.h"
#include "game/common/Widgets.h"
#include "game/core/Saturate.h"
#include "game/core/SceneInstance.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/hud/HUD.h"
#include "net/AwsNetworkRequest.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "screens/offline/OfflineBonusUI.h"
#include "screens/shop/NomletShop.h"
#include "screens/tickets/TicketShop.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

using Messages = std::vector<MessageModel>;

int64_t NowSeconds()
{
    return Clock::Current().UnixMillis() / 1000;
}

// A null entry, or one without a message, counts as read, so it adds nothing to the counter and
// sorts with the read ones.
bool IsUnread(const MessageEntry::DataPtr& entry)
{
    return entry && entry->_messageData && !entry->_messageData->already_read;
}

// Weights are spaced so that being unread outranks any category. An unread "dailyreward" gets 130
// and an unread local message of another category 101, both above the 100 that RefreshMesage gives
// an unread server message. Once read they drop to 30 and 1, still above the 0 of a read server
// message.
int LocalPriority(const std::string& category, bool unread)
{
    int read = 1;
    if (category == "dailyreward")
        read = 30;
    else if (category == "leaderboard")
        read = 20;
    else if (category == "iap")
        read = 10;
    return unread ? read + 100 : read;
}

// A handle that was never started counts as over, so this can be called whether or not the routine
// ran. Clearing the handle lets the next ShowMessage or ShowAnnouncement start a new routine at
// once.
void StopAndForget(CoroutineHandle& handle)
{
    if (!handle.IsOver())
        CoroutineMgr::StopCoroutine(handle);
    handle = nullptr;
}

/// Milliseconds from 1970 to the last day a date can name, 9999-12-31 23:59:59.
constexpr double kLatestDateMs = 253'402'300'799'000.0;

} // namespace

std::string MessageIdsQuery(const std::vector<std::string>& ids)
{
    JsonArray list;
    list.reserve(ids.size());
    for (const std::string& id : ids)
        list.emplace_back(id);
    return Json::Print(JsonValue(std::move(list)));
}

// The report counts only if its time is strictly later than the claim. With lastClaimMs 1000, a
// result of -250.7 at time 1000 gives nothing, while at 1001 it gives -250, since the fraction is
// cut off. The sign stays negative, so callers can add the value to a balance as it is.
std::optional<int64_t> ReportedLoss(const std::string& json, double lastClaimMs)
{
    const JsonValue report = Json::Parse(json);
    if (!report.IsObject())
        throw JsonError(std::string("a battle report is ") + report.KindName() + ", not an object");
    const JsonValue* time = report.Find("time");
    const JsonValue* result = report.Find("result");
    // A missing or null time becomes 0, which the range test below turns into "does not count". A
    // time of another type throws here, even if the report has no result.
    const double ms = time && !time->IsNull() ? time->AsDouble() : 0;
    if (!result || result->IsNull())
        return std::nullopt;
    const double coins = result->AsDouble();
    if (ms <= 0 || coins >= 0 || ms <= lastClaimMs)
        return std::nullopt;
    // Unlike the cases above, this one throws. TotalLossFromReportWhileAway catches it, logs it
    // with the message id and goes on to the next report.
    if (ms > kLatestDateMs)
        throw std::out_of_range("a battle report's time lies beyond the dates");
    // -2^63 is the lowest whole number that fits; anything below it cannot be counted.
    if (coins < -9223372036854775808.0) {
        Log::Error("Inbox", "battle report result {} is outside the 64-bit range", coins);
        return std::nullopt;
    }
    return TruncateToInt64(coins);
}

// ---- Life ----

void Inbox::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("Inbox", "dup instances");
        Destroy(OwnerRef());
        return;
    }
    _sceneStart = Time::timeAsDouble();
}

void Inbox::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
    // A routine keeps its inbox alive; a routine dropped unfinished would keep it for ever through
    // these handles.
    for (CoroutineHandle* handle : {&_markReadCoroutine, &_deleteCoroutine, &_getAnnouncementCoroutine,
                                    &_getMessageCoroutine, &_showAnnouncementCoroutine, &_showMessageCoroutine})
        *handle = nullptr;
}

void Inbox::Start()
{
    // The seen record must be loaded before the fetch, because DoGetAnnouncements asks IsNewsRead
    // about each item to set its _alreadyRead.
    LoadNewsReadData();
    GetAnnouncements();
    CoroutineMgr::StartCoroutine(DoAutoOpen());
}

// The messages are polled whether the window is open or not, so the badge stays current.
// _lastMessageTime starts at 0, so the first poll comes about a minute into the scene unless
// UpdateInboxMessages was called sooner.
void Inbox::Update()
{
    if (SceneTime() - _lastMessageTime > kFetchInterval)
        GetMessages();
}

double Inbox::SceneTime() const
{
    return Time::timeAsDouble() - _sceneStart;
}

// ---- Window ----

bool Inbox::IsOpen() const
{
    return _canvasGO && _canvasGO->ActiveSelf();
}

// Serves both for opening and for switching tabs, through OnTabChanged. The other tab's routine is
// stopped before the new one starts: both use the one loading UI, and a late cleanup of the old
// routine would hide it while the new one still loads.
void Inbox::Show()
{
    AnalyticsMgr::LogHUDEvent(3, "inbox");
    SetActive(_canvasGO, true);
    if (_tabToggle && _tabToggle->IsOn()) {
        StopAndForget(_showMessageCoroutine);
        SetActive(_messagesGO, false);
        SetActive(_announcementsGO, true);
        ShowAnnouncement();
    } else {
        StopAndForget(_showAnnouncementCoroutine);
        SetActive(_messagesGO, true);
        SetActive(_announcementsGO, false);
        ShowMessage();
    }
}

void Inbox::OnClose()
{
    StopAndForget(_showMessageCoroutine);
    StopAndForget(_showAnnouncementCoroutine);
    // With both flags down, the next Show builds its list again. If one stayed up, ShowMessage or
    // ShowAnnouncement would take the tab as already shown and return an empty handle.
    _showingAnnouncement = false;
    _showingMessage = false;
    SetActive(_canvasGO, false);
}

CoroutineHandle Inbox::ShowMessage()
{
    if (_showingMessage)
        return {};
    _showingAnnouncement = false;
    _showingMessage = true;
    if (_showMessageCoroutine.IsOver())
        _showMessageCoroutine = CoroutineMgr::StartCoroutine(DoShowMessage());
    return _showMessageCoroutine;
}

Routine Inbox::DoShowMessage()
{
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->_showMessageCoroutine = nullptr;
        LoadingUI::HideLoadingUI();
    }));
    LoadingUI::ShowLoadingUI();
    // A deletion still queued would come back with the fetch.
    while (!_deleteList.empty())
        co_yield nullptr;
    if (!_messageData || SceneTime() - _lastMessageTime > kMessageShowAge)
        co_yield GetMessages();
    // The data can be young enough while a fetch started by Update is still under way. Waiting for
    // it here keeps the list from being built just before its entries are replaced.
    while (!_getMessageCoroutine.IsOver())
        co_yield nullptr;
    RefreshMesage();
    UpdateNewMessageCount();
}

// ---- Fetch ----

CoroutineHandle Inbox::GetMessages()
{
    if (_getMessageCoroutine.IsOver())
        _getMessageCoroutine = CoroutineMgr::StartCoroutine(DoGetMessages());
    return _getMessageCoroutine;
}

Routine Inbox::DoGetMessages()
{
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->_getMessageCoroutine = nullptr;
    }));
    auto request = AwsNetworkRequest<Messages>::Get("messages");
    co_yield request;
    auto response = ResponseOf<Messages>(request);
    // A failed fetch leaves the previous messages and their time untouched, so the list goes on
    // showing what it had.
    if (!response || !response->Success() || !response->result)
        co_return;
    std::vector<std::shared_ptr<MessageModel>> messages;
    for (MessageModel& message : *response->result)
        messages.push_back(std::make_shared<MessageModel>(std::move(message)));
    UpdateInboxMessages(messages);
}

void Inbox::UpdateInboxMessages(const std::vector<std::shared_ptr<MessageModel>>& messages)
{
    std::vector<MessageEntry::DataPtr> entries;
    for (const auto& message : messages) {
        if (!message)
            continue;
        auto entry = std::make_shared<MessageEntry::Data>();
        entry->_messageData = message;
        entry->_inbox = RefOf(*this);
        entries.push_back(std::move(entry));
    }
    // No messages is stored as no value rather than an empty list, which makes DoShowMessage fetch
    // again the next time the tab is shown, whatever the age of the data.
    if (entries.empty())
        _messageData.reset();
    else
        _messageData = std::move(entries);
    // Only the counters follow at once. _messageItems keeps the former entries until RefreshMesage
    // runs, so the rows on screen do not change under the player during a background fetch.
    UpdateNewMessageCount();
    _lastMessageTime = SceneTime();
}

// ---- The list and its counters ----

void Inbox::RefreshMesage()
{
    std::vector<MessageEntry::DataPtr> items;
    if (_messageData)
        for (const auto& entry : *_messageData) {
            entry->_priority = IsUnread(entry) ? 100 : 0;
            items.push_back(entry);
        }
    for (const auto& entry : _localMessageData) {
        entry->_priority = LocalPriority(entry->_catgory, IsUnread(entry));
        items.push_back(entry);
    }
    // Highest first; entries of one priority keep the order above.
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // std::sort does not keep equal elements in order, so indices are sorted and the lower index
    // wins a tie. With priorities 0, 100, 100 the order becomes 1, 2, 0.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return items[a]->_priority != items[b]->_priority ? items[a]->_priority > items[b]->_priority : a < b;
    });
    _messageItems.clear();
    for (size_t i : order)
        _messageItems.push_back(items[i]);
    RefillList(_messageScrollView, int(_messageItems.size()));
}

void Inbox::RefillList(const Ref<RecyclingList>& list, int count)
{
    if (!list)
        return;
    // The count is set even on a hidden list, but rows are filled only when it is active. This is
    // why Show activates the tab's object before it starts the routine that refills the list.
    list->SetCount(count);
    if (count > 0 && list->IsActiveAndEnabled())
        list->Refill(0);
}

// Counts the unread entries from scratch instead of adjusting a running number, so it can be
// called after any change and as often as needed. The counter's text is left alone at zero, when
// its object is hidden.
void Inbox::UpdateNewMessageCount()
{
    int count = 0;
    if (_messageData)
        count += int(std::count_if(_messageData->begin(), _messageData->end(), IsUnread));
    count += int(std::count_if(_localMessageData.begin(), _localMessageData.end(), IsUnread));
    _newMessageCount = count;
    SetActive(_messageCounterGO, count > 0);
    if (count > 0)
        SetText(_messageCounterText, std::to_string(count));
    UpdateTotalNewCount();
}

void Inbox::UpdateTotalNewCount()
{
    if (auto hud = HUD::Inst())
        hud->_inboxCounter.UpdateBadge(NewItemCount());
}

float Inbox::MessageListPosition() const
{
    return _messageScrollView ? _messageScrollView->VerticalPosition() : 0;
}

void Inbox::SetMessageListPosition(float pos)
{
    if (_messageScrollView)
        _messageScrollView->SetVerticalPosition(pos);
}

CoroutineHandle Inbox::RestoreScrollPosition(float pos)
{
    return CoroutineMgr::StartCoroutine(DoRestoreScrollPosition(pos));
}

Routine Inbox::DoRestoreScrollPosition(float pos)
{
    // The list lays its rows out in its late update: set the place again once they stand.
    co_yield nullptr;
    SetMessageListPosition(pos);
    co_yield nullptr;
    SetMessageListPosition(pos);
    co_yield nullptr;
}

// ---- Local messages ----

void Inbox::AddLocalMesasge(const MessageEntry::DataPtr& data)
{
    if (!data || !data->_messageData) {
        Log::Error("Inbox", "a local message without a message is not posted");
        return;
    }
    data->_inbox = RefOf(*this);
    // The id is replaced on each post, so a caller that posts the same data again must read the id
    // afresh. DeleteMessage finds local messages by it.
    data->_messageData->id = NewGuid();
    data->_isLocal = true;
    _localMessageData.push_back(data);
    RefreshMesage();
    UpdateNewMessageCount();
    RestoreScrollPosition(_beforeDeletePos);
}

void Inbox::RemoveLocalMessageByCategory(const std::string& category)
{
    // The position is kept for an AddLocalMesasge that follows. Replacing a category's message is
    // a remove and an add, and the refill in between would otherwise send the list back to its
    // top.
    _beforeDeletePos = MessageListPosition();
    std::erase_if(_localMessageData, [&](const auto& entry) { return entry->_catgory == category; });
    RefreshMesage();
    UpdateNewMessageCount();
}

void Inbox::RemoveLocalMessage(const MessageEntry::DataPtr& data)
{
    std::erase(_localMessageData, data);
    RefreshMesage();
    UpdateNewMessageCount();
}

// ---- Read and delete ----

void Inbox::MarkRead(const std::string& messageId, bool isLocal)
{
    if (!isLocal) {
        _readList.push_back(messageId);
        StartBatch(false);
    }
    UpdateNewMessageCount();
}

// The entry leaves the list at once, and the server hears of it with the next batch. The position
// is set right after the refill and again over the next frames, once the rows have been laid out.
void Inbox::DeleteMessage(const std::string& messageId, bool isLocal)
{
    const float saved = MessageListPosition();
    auto hasId = [&](const MessageEntry::DataPtr& entry) { return entry->_messageData->id == messageId; };
    if (isLocal) {
        std::erase_if(_localMessageData, hasId);
    } else {
        if (!_messageData)
            return;
        std::erase_if(*_messageData, hasId);
        _deleteList.push_back(messageId);
        StartBatch(true);
    }
    RefreshMesage();
    UpdateNewMessageCount();
    SetMessageListPosition(saved);
    RestoreScrollPosition(saved);
}

// Clears the server messages only; local ones stay in the list. The ids are queued before the
// entries are dropped, as they are read from them.
void Inbox::DeleteAllMessages()
{
    if (!_messageData)
        return;
    for (const auto& entry : *_messageData)
        _deleteList.push_back(entry->_messageData->id);
    _messageData.reset();
    StartBatch(true);
    RefreshMesage();
    UpdateNewMessageCount();
}

void Inbox::StartBatch(bool deletes)
{
    CoroutineHandle& running = deletes ? _deleteCoroutine : _markReadCoroutine;
    if (running.IsOver())
        running = CoroutineMgr::StartCoroutine(DoBatch(deletes));
}

// Waiting before the first request gathers ids: one deleted at 0 s and another at 3 s go out
// together at 5 s. The loop ends when a wait passes with nothing new, and the next StartBatch
// starts a new routine.
Routine Inbox::DoBatch(bool deletes)
{
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this), deletes] {
        if (self)
            (deletes ? self->_deleteCoroutine : self->_markReadCoroutine) = nullptr;
    }));
    std::vector<std::string>& queue = deletes ? _deleteList : _readList;
    co_yield kBatchWait;
    while (!queue.empty()) {
        QueryParameters query;
        query.Set("messageIDs", MessageIdsQuery(queue));
        // Emptied before the request is awaited, so ids added while it runs stay queued for the
        // next round instead of being wiped with those already sent.
        queue.clear();
        // The outcome does not matter: the ids of a failed report are not sent again.
        co_yield AwsNetworkRequest<std::string>::Post(deletes ? "messages/delete" : "messages/mark_read", {}, nullptr,
                                                      std::move(query));
        co_yield kBatchWait;
    }
}

// ---- Actions ----

void Inbox::OnAction(const std::string& action, const MessageEntry::DataPtr& data)
{
    if (data && data->_actionOverwrite) {
        // A copy is called, so the handler stays whole even if it replaces _actionOverwrite or
        // causes the cell that owns data to be filled with another entry.
        auto handler = data->_actionOverwrite;
        handler(data);
        return;
    }
    if (action != "revenge") {
        Log::Error("Inbox", "implement action: {}", action);
        return;
    }
    OnRevenge(data);
}

// The checks run before anything changes: without tickets or enough cars the message stays, and
// the player can take the revenge later.
void Inbox::OnRevenge(const MessageEntry::DataPtr& data)
{
    auto mgr = RemoteDataMgr::_inst();
    if (!data || !data->_messageData || !mgr || !mgr->_player)
        return;
    if (mgr->_player->tickets <= 0) {
        TicketShop::OfferWhenOutOfTickets();
        return;
    }
    if (!mgr->HasEnoughCars()) {
        GenericDialog::ShowDialog("GD_TITLE_MORE_CARS", "GD_MSG_MORE_CARS", nullptr,
                                  GenericDialog::ButtonMode::OneButton, true, "GD_BTN_OK", "GD_BTN_CANCEL",
                                  "GD_BTN_OK");
        return;
    }
    // Copied before the deletion, because data may be the clicked cell's own _data, which the
    // refill in DeleteMessage can point at another entry.
    const std::string opponent = data->_messageData->from_id;
    DeleteMessage(data->_messageData->id, false);
    OnClose();
    if (auto hud = HUD::Inst())
        hud->OnBattleButtonClicked(opponent, "");
    AnalyticsMgr::LogGenericEvent(3, "message", "revenge", opponent);
}

// ---- Loss while away ----

int64_t Inbox::TotalLossFromReportWhileAway() const
{
    auto mgr = RemoteDataMgr::_inst();
    if (!_messageData || _messageData->empty() || !mgr)
        return 0;
    const DateTime lastClaim = mgr->LocalLastSession();
    // Ticks are 100 ns long, 10,000 to a millisecond, so the difference from the 1970 tick count
    // becomes the Unix milliseconds that ReportedLoss compares with.
    const double lastClaimMs = double(lastClaim.Ticks() - DateTime::FromUnixMilliseconds(0).Ticks()) / 10'000.0;
    int64_t sum = 0;
    for (const auto& entry : *_messageData) {
        const MessageModel& message = *entry->_messageData;
        if (message.subject != kInvasionReport || message.json.empty())
            continue;
        // Each report has its own try block, so one that cannot be read is logged and left out
        // while the others still count. The sum stops at the 64-bit limit instead of wrapping
        // round to a gain.
        try {
            if (auto loss = ReportedLoss(message.json, lastClaimMs))
                sum = SaturatingAdd(sum, *loss);
        } catch (const std::exception& e) {
            Log::Error("Inbox", "battle report {}: {}", message.id, e.what());
        }
    }
    return sum;
}

// ---- Automatic opening ----

Routine Inbox::DoAutoOpen()
{
    KeyValueSettings& settings = KeyValueSettings::Current();
    const std::string stored = settings.GetString(KEY_INSTALL_TIME);
    if (stored.empty()) {
        // On the first run the elapsed time is practically 0, so the routine ends at the quiet
        // check below. The stored time is what later starts measure from.
        _installTime = NowSeconds();
        settings.SetString(KEY_INSTALL_TIME, FormatLocalTime(_installTime));
    } else if (auto parsed = ParseLocalTime(stored)) {
        _installTime = *parsed;
    } else {
        Log::Error("Inbox", "first-run time {} cannot be read", stored);
        co_return;
    }
    if (NowSeconds() - _installTime < kQuietSeconds)
        co_return;
    co_yield WaitUntil([] {
        auto mgr = RemoteDataMgr::_inst();
        return mgr && mgr->IsLoginDone();
    });
    // At least one frame passes before the handles are looked at, so fetches started as login
    // completes are waited for too. The counters read below then reflect their replies.
    do
        co_yield nullptr;
    while (!_getAnnouncementCoroutine.IsOver() || !_getMessageCoroutine.IsOver());
    co_yield WaitUntil([] {
        auto offline = OfflineBonusUI::_inst();
        return !offline || !offline->IsActive();
    });
    // Messages win when both kinds are unread. The toggles are set before Show, which reads
    // _tabToggle to choose the tab.
    if (_newMessageCount > 0) {
        if (_tabToggle)
            _tabToggle->SetIsOn(false);
        if (_msgToggle)
            _msgToggle->SetIsOn(true);
        Show();
    } else if (_newAnnouncementCount > 0) {
        if (_tabToggle)
            _tabToggle->SetIsOn(true);
        Show();
    }
}

} // namespace zb
