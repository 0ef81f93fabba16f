/*
 * Asks the server from time to time whether a daily reward is waiting and, if so, puts a local
 * message into the inbox. Start and Update both go through Check, which lets one DoCheck run at a
 * time. Pressing the message's action starts DoClaimDailyReward, which claims the reward, shows it
 * or an error, and takes the message away.
 */
#include "screens/daily/DailyReward.h"

#include <algorithm>
#include <limits>
#include <map>

#include "engine/core/Time.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/data/MessageModel.h"
#include "game/data/RemoteDataMgr.h"
#include "screens/inbox/Inbox.h"
#include "screens/inbox/MessageEntry.h"
#include "screens/rewards/RewardUI.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

void RemoveMessages()
{
    if (auto inbox = Inbox::Inst())
        inbox->RemoveLocalMessageByCategory(DailyReward::kCategory);
}

MessageEntry::DataPtr Announcement()
{
    auto message = std::make_shared<MessageModel>();
    message->subject = Localizer::Get("MSG_DLY_SUBJECT_REWARD");
    message->content = Localizer::Get("MSG_DLY_CONTENT_REWARD");
    message->action = "Claim";
    auto data = std::make_shared<MessageEntry::Data>();
    data->_messageData = message;
    data->_catgory = DailyReward::kCategory;
    // The message exists only on the device, so its action runs the claim directly.
    data->_actionOverwrite = [](const MessageEntry::DataPtr&) { CoroutineMgr::StartCoroutine(DoClaimDailyReward()); };
    return data;
}

// Keeps a 64-bit count within int: -5 becomes 0 and 3000000000 becomes 2147483647.
int ToInt(int64_t amount)
{
    return int(std::clamp<int64_t>(amount, 0, std::numeric_limits<int>::max()));
}

} // namespace

void DailyReward::Awake()
{
    _loadedAt = Time::time();
}

float DailyReward::SceneSeconds() const
{
    return Time::time() - _loadedAt;
}

void DailyReward::Start()
{
    Check();
}

void DailyReward::Update()
{
    // A check still waiting for the login blocks the next one, however long it takes.
    if (SceneSeconds() - _lastTime > kRecheckSeconds && _coro.IsOver())
        Check();
}

void DailyReward::Check()
{
    if (_coro.IsOver())
        _coro = CoroutineMgr::StartCoroutine(DoCheck());
}

CoroutineHandle DailyReward::ClaimDailyReward()
{
    return CoroutineMgr::StartCoroutine(DoClaimDailyReward());
}

Routine DailyReward::DoCheck()
{
    // Registered before the first wait, so it covers the early exits below too. The component may
    // be gone by then, hence the test of self.
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->OnCheckEnded();
    }));
    // Taken at the start, so the interval counts from the beginning of a check and not from its
    // end.
    _lastTime = SceneSeconds();
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return data && data->IsLoginDone();
    });
    auto data = RemoteDataMgr::_inst();
    if (!data)
        co_return;
    auto check = data->CheckDailyRewards(false);
    co_yield check;
    auto reply = check.ResultOr(std::shared_ptr<DailyRewarModel>());
    if (!reply || reply->rewards.empty())
        co_return;
    // The old announcement goes first, so repeated checks leave one message and not a pile.
    RemoveMessages();
    if (auto inbox = Inbox::Inst())
        inbox->AddLocalMesasge(Announcement());
    co_yield nullptr;
}

Routine DoClaimDailyReward()
{
    auto data = RemoteDataMgr::_inst();
    auto claim = data ? data->CheckDailyRewards(true) : CoroutineHandle{};
    co_yield WithLoadingOverlay(claim);
    auto reply = claim.ResultOr(std::shared_ptr<DailyRewarModel>());
    if (reply && !reply->rewards.empty() && reply->rewarded) {
        std::map<std::string, int64_t> totals;
        // Entries for the same item add up: coins of 100 and 50 make 150. Items absent from the
        // reply read as 0 below.
        for (const RewardModel& reward : reply->rewards)
            totals[reward.item] += reward.count;
        RewardUI::Show(0, "", 0, ToInt(totals["gems"]), ToInt(totals["tickets"]), totals["coins"],
                       "RW_TITLE_DAILY_REWARD", "RW_MSG_DAILY_REWARD", false);
    } else {
        GenericDialog::ShowMessage("GD_TITLE_SORRY", "GD_MSG_DAILY_REWARD_ERROR");
    }
    // Done after a failed claim as well; a later check announces the reward again if it is still
    // there.
    RemoveMessages();
}

} // namespace zb
