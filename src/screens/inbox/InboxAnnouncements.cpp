// The inbox's news tab, the record of the news seen on this device, and the promo code box.
#include <algorithm>

#include "framework/json/Json.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/Widgets.h"
#include "game/data/PromoCodeModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "net/AwsNetworkRequest.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "screens/inbox/Inbox.h"
#include "screens/rewards/RewardUI.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

using News = std::vector<NewsFeedModel>;

void ShowOkDialog(const std::string& title, const std::string& message)
{
    GenericDialog::ShowDialog(title, message, nullptr, GenericDialog::ButtonMode::OneButton, true, "GD_BTN_OK",
                              "GD_BTN_CANCEL", "GD_BTN_OK");
}

} // namespace

// ---- Seen news ----

void Inbox::LoadNewsReadData()
{
    // Starts from an empty record, so when the stored text is missing, unreadable or not an
    // object, all news counts as unseen rather than keeping the inbox from starting.
    _isNewsRead = JsonObject();
    const std::string stored = KeyValueSettings::Current().GetString(SAVE_KEY);
    if (stored.empty())
        return;
    try {
        JsonValue seen = Json::Parse(stored);
        if (seen.IsObject())
            _isNewsRead = std::move(seen.AsObject());
    } catch (const JsonError& e) {
        Log::Error("Inbox", "seen news cannot be read: {}", e.what());
    }
}

// The counter is taken from the entries' _alreadyRead and not from this record, so the caller must
// set that flag first for the badge to go down. The whole record is written out on each new id; an
// id already present costs no write.
void Inbox::MarkNewsRead(const std::string& newsId)
{
    if (IsNewsRead(newsId))
        return;
    _isNewsRead.Set(newsId, "");
    KeyValueSettings::Current().SetString(SAVE_KEY, Json::Print(JsonValue(_isNewsRead)));
    UpdateNewAnnoouncementCount();
}

// Only the presence of the id as a key matters; the value stored with it is not looked at.
bool Inbox::IsNewsRead(const std::string& newsId) const
{
    return _isNewsRead.Contains(newsId);
}

// ---- Fetch and counter ----

CoroutineHandle Inbox::GetAnnouncements()
{
    if (_getAnnouncementCoroutine.IsOver())
        _getAnnouncementCoroutine = CoroutineMgr::StartCoroutine(DoGetAnnouncements());
    return _getAnnouncementCoroutine;
}

Routine Inbox::DoGetAnnouncements()
{
    co_yield nullptr;
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->_getAnnouncementCoroutine = nullptr;
    }));
    auto request = AwsNetworkRequest<News>::Get("newsfeed");
    co_yield request;
    auto response = ResponseOf<News>(request);
    // A failed fetch keeps the news already held and its time, so the tab can still show the older
    // list.
    if (!response || !response->Success() || !response->result)
        co_return;
    std::vector<AnnouncementEntry::DataPtr> entries;
    for (NewsFeedModel& item : *response->result) {
        auto entry = std::make_shared<AnnouncementEntry::Data>();
        entry->_inbox = RefOf(*this);
        // Must come before the item is moved into the entry two lines down, since news_id moves
        // along with it.
        entry->_alreadyRead = IsNewsRead(item.news_id);
        entry->_newsData = std::make_shared<NewsFeedModel>(std::move(item));
        entries.push_back(std::move(entry));
    }
    _announcementData = std::move(entries);
    _lastAnnouncementTime = SceneTime();
    UpdateNewAnnoouncementCount();
}

// Entries are shared pointers, so a flag set through a row of the list is seen here too, without a
// new fetch.
void Inbox::UpdateNewAnnoouncementCount()
{
    int count = 0;
    if (_announcementData)
        count = int(std::count_if(_announcementData->begin(), _announcementData->end(),
                                  [](const auto& entry) { return !entry->_alreadyRead; }));
    _newAnnouncementCount = count;
    SetActive(_announcementCounterGO, count > 0);
    if (count > 0)
        SetText(_announcementCounterText, std::to_string(count));
    UpdateTotalNewCount();
}

// ---- The tab ----

CoroutineHandle Inbox::ShowAnnouncement()
{
    if (_showingAnnouncement)
        return {};
    _showingAnnouncement = true;
    _showingMessage = false;
    if (_showAnnouncementCoroutine.IsOver())
        _showAnnouncementCoroutine = CoroutineMgr::StartCoroutine(DoShowAnnouncement());
    return _showAnnouncementCoroutine;
}

Routine Inbox::DoShowAnnouncement()
{
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->_showAnnouncementCoroutine = nullptr;
        LoadingUI::HideLoadingUI();
    }));
    LoadingUI::ShowLoadingUI();
    if (!_announcementData || SceneTime() - _lastAnnouncementTime > kNewsShowAge)
        co_yield GetAnnouncements();
    // Also covers the fetch that Start began: if the tab opens while it runs, the routine waits
    // for that reply instead of sorting a list about to be replaced.
    while (!_getAnnouncementCoroutine.IsOver())
        co_yield nullptr;
    if (!_announcementData)
        co_return;
    // Unread first; each group keeps the order of the reply.
    std::vector<AnnouncementEntry::DataPtr> sorted;
    // Two passes, unread then read, keep the order within each group. For A read, B unread, C
    // read, D unread the list becomes B, D, A, C. An item read while the tab is open keeps its row
    // until the tab is shown again.
    for (bool read : {false, true})
        for (const auto& entry : *_announcementData)
            if (entry->_alreadyRead == read)
                sorted.push_back(entry);
    *_announcementData = sorted;
    _announcementItems = std::move(sorted);
    RefillList(_announcementScrollView, int(_announcementItems.size()));
}

// ---- Promo codes ----

void Inbox::ClaimButtonClicked()
{
    const std::string code = _promoInput ? _promoInput->GetText() : std::string();
    if (code.empty()) {
        ShowOkDialog("GD_TITLE_SORRY", "MSG_INVALID_PROMO_CODE");
        return;
    }
    CoroutineMgr::StartCoroutine(DoClaimPromo(code));
}

// The code is taken by value because the routine outlives the click handler whose string it was
// given.
Routine Inbox::DoClaimPromo(std::string code)
{
    auto mgr = RemoteDataMgr::_inst();
    if (!mgr)
        co_return;
    auto redeem = mgr->GetPromoReward(std::move(code));
    co_yield redeem;
    // A failed request and an unknown code both end up as null here and get the same answer. The
    // text box keeps the code then, so the player can correct it; it is cleared only after a code
    // was accepted.
    auto promo = redeem.ResultOr<std::shared_ptr<PromoCodeModel>>(nullptr);
    if (!promo) {
        ShowOkDialog("GD_TITLE_SORRY", "MSG_INVALID_PROMO_CODE");
        co_return;
    }
    const PromoCodeModel& p = *promo;
    RewardUI::Show(p.nomlet_level, RunnerModel::GetNomletName(p.nomlet_level), p.nomlet_count, p.gems, p.tickets,
                   p.coins, "GD_TITLE_CONGRATULATIONS", p.description, false);
    // Stays null when the code carries no nomlets, and the routine then ends after the logging.
    // Otherwise the claim runs while the reward dialog is already up, under an id built from the
    // code's own, such as "promo_77" for id "77".
    CoroutineHandle grant;
    if (p.nomlet_count > 0)
        grant = mgr->ClaimNomletReward("promo_" + p.id, p.nomlet_level, p.nomlet_count);
    if (_promoInput)
        _promoInput->SetText("");
    AnalyticsMgr::LogGenericEvent(2, "promo_reward", p.id, int64_t(p.gems), int64_t(p.tickets), p.coins);
    if (grant.IsNull())
        co_return;
    co_yield grant;
    // The reward dialog promised these runners: say so when they did not come.
    if (!grant.ResultOr(false))
        ShowOkDialog("GD_TITLE_OOPS", "GD_MSG_SOMETHING_WRONG");
}

} // namespace zb
