/*
 * Runs one coroutine from Start: it requests the reward count, waits for the start-up screen to
 * go, shows the dialog, logs the balance change and last swaps in the player from the reply. A
 * failed request, or a count of 0 or less, ends it early with the player record untouched.
 */
#include "screens/social/ReferalMgr.h"

#include "framework/routines/CoroutineMgr.h"
#include "framework/util/L.h"
#include "game/common/TextArgs.h"
#include "game/data/GameConfigModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RewardModel.h"
#include "game/startup/StartUpLoading.h"
#include "net/AwsNetworkRequest.h"
#include "net/analytics/AnalyticsMgr.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/localization/Localizer.h"

namespace zb {

void ReferalMgr::Start()
{
    CoroutineMgr::StartCoroutine(DoCheck());
}

Routine ReferalMgr::DoCheck()
{
    auto request = AwsNetworkRequest<ReferalRewardModel>::Get("referalreward");
    co_yield request;
    auto response = ResponseOf<ReferalRewardModel>(request);
    if (!response || !response->Success() || !response->result)
        co_return;
    // Copied out of the response, so the values used after the wait below are the routine's own.
    const ReferalRewardModel reply = *response->result;
    L::i("ReferalMgr", "referral rewards: " + std::to_string(reply.rewardCount));
    if (reply.rewardCount <= 0)
        co_return;
    L::i("ReferalMgr", "Get reward because someone installed the app from your invitation");
    // The instance is looked up again on each check; once it is gone, the wait counts as over.
    co_yield WaitUntil([] {
        auto startUp = StartUpLoading::Inst();
        return !startUp || !startUp->IsActive();
    });
    auto data = RemoteDataMgr::_inst();
    auto config = data ? data->GameConfig() : nullptr;
    // Widened before the multiplication: 3 rewards at 50 gems give 150. Without a config the
    // dialog shows 0.
    const int64_t gems = config ? int64_t(reply.rewardCount) * config->inviter_reward_gems : 0;
    GenericDialog::ShowDialog("GD_TITLE_REFERRAL_REWARD",
                              FormatArgs(Localizer::Get("GD_MSG_REFERRAL_REWARD_LONG"),
                                         {std::to_string(reply.rewardCount), std::to_string(gems)}),
                              nullptr, GenericDialog::ButtonMode::OneButton, true, "GD_BTN_OK", "GD_BTN_CANCEL",
                              "GD_BTN_OK");
    if (config)
        AnalyticsMgr::LogBalanceChange("gems", gems, std::string("referral"), std::string("rewards"));
    else
        AnalyticsMgr::LogBalanceChange("gems", reply.rewardCount, std::string("referral"), std::string("unknown"));
    // Both holders get the same record, so that the login result does not keep the old player.
    if (data && reply.player) {
        data->_player = reply.player;
        if (data->_loginResult)
            data->_loginResult->player = reply.player;
    }
}

} // namespace zb
