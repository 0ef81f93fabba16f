/*
 * Waits for the login, fills the dialog if a bonus is due, and turns each of the three buttons
 * into a claim routine. All three routines go through Begin, which keeps them from overlapping,
 * and meet in DoClaim, which talks to the data manager and hides the dialog. They differ in the
 * reason and the two flags they pass, and in what must succeed first: nothing for closing, a
 * finished video for ads, enough gems for the gem button.
 */
#include "screens/offline/OfflineBonusUI.h"

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/GameState.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "purchases/ads/AdMgr.h"
#include "screens/inbox/Inbox.h"
#include "screens/offers/OfferDialogs.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

constexpr const char* kAskNotificationKey = "AskNotification";

/// Coins lost to invasion reports since the game was last left: a negative sum, 0 for none.
int64_t LossWhileAway()
{
    auto inbox = Inbox::Inst();
    return inbox ? inbox->TotalLossFromReportWhileAway() : 0;
}

} // namespace

int OfflineBonusUI::NotificationAskTimes()
{
    return KeyValueSettings::Current().GetInt(kAskNotificationKey, 0);
}

void OfflineBonusUI::SetNotificationAskTimes(int times)
{
    KeyValueSettings::Current().SetInt(kAskNotificationKey, times);
}

void OfflineBonusUI::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("offline", "Duplicated offline bonus UI");
        Destroy(RefOf(*this));
    }
}

void OfflineBonusUI::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

void OfflineBonusUI::Start()
{
    CoroutineMgr::StartCoroutine(DoStart());
}

Routine OfflineBonusUI::DoStart()
{
    // Start may run before the login is done, and the bonus flag and the amounts come from its
    // result.
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return data && data->IsLoginDone();
    });
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_loginResult || !data->_loginResult->hasOfflineBonus)
        co_return;
    SetActive(_canvasObj, true);
    const auto& player = data->_loginResult->player;
    const std::string earned = LongStaticExtensions::ToFormatString(player ? player->sc_unclaimed : 0);
    const int64_t loss = LossWhileAway();
    // The loss is a negative sum, so it is negated for display: -1500 is passed to the text as
    // 1500, ahead of the earnings. With a loss of 0 the text that takes only the earnings is used.
    if (loss < 0)
        SetText(_earningsText, FormatArgs(Localizer::Get("OFFLINE_BONUS_EARNINGS_2"),
                                          {LongStaticExtensions::ToFormatString(-loss), earned}));
    else
        SetText(_earningsText, FormatArgs(Localizer::Get("OFFLINE_BONUS_EARNINGS"), {earned}));
    const GameConfigModel& config = CurrentConfig();
    SetText(_gemsText,
            FormatArgs(Localizer::Get("OFFLINE_BONUS_GEMS"), {std::to_string(config.offline_bonus_gem_price),
                                                              std::to_string(config.offline_bonus_gem_multiplier)}));
    SetText(_adsText,
            FormatArgs(Localizer::Get("OFFLINE_BONUS_ADS"), {std::to_string(config.offline_bonus_ads_multiplier)}));
}

void OfflineBonusUI::Hide()
{
    SetActive(_canvasObj, false);
}

// A click while an earlier routine is still running is ignored. This covers the whole routine,
// including the video and any notice it waits for, so two buttons cannot both claim the same
// bonus.
void OfflineBonusUI::Begin(Routine claim)
{
    if (_handle.IsOver())
        _handle = CoroutineMgr::StartCoroutine(std::move(claim));
}

void OfflineBonusUI::OnCloseButtonClicked()
{
    Begin(DoClose());
}

void OfflineBonusUI::OnAdsButtonClicked()
{
    if (_handle.IsOver() && IsAdReady())
        Begin(DoAds());
}

void OfflineBonusUI::OnGemButtonClicked()
{
    Begin(DoGems());
}

// Closing is also a claim: the coins are collected as they are, with no reason and both multiplier
// flags off.
Routine OfflineBonusUI::DoClose()
{
    co_yield DoClaim("", false, false);
}

Routine OfflineBonusUI::DoAds()
{
    auto ads = AdMgr::Inst();
    auto video = ads ? ads->ShowAd(kLocation, nullptr) : CoroutineHandle{};
    co_yield video;
    // Only a video watched to its end earns the claim. A missing ad manager, a missing result or
    // any other outcome returns here with the dialog still open, so the player can pick another
    // button.
    if (video.IsNull() || video.ResultOr(ShowResult::Failed) != ShowResult::Finished)
        co_return;
    co_yield DoClaim("ad", false, true);
}

Routine OfflineBonusUI::DoGems()
{
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        co_return;
    const int64_t price = CurrentConfig().offline_bonus_gem_price;
    // A balance equal to the price is enough: 20 gems against a price of 20 goes on to the claim,
    // while 19 shows the shortfall and leaves the dialog open.
    if (data->_player->gems < price) {
        co_yield ShowInsufficientGems(2, kLocation, data->_player->gems, price);
        co_return;
    }
    co_yield DoClaim("gems", true, false);
}

Routine OfflineBonusUI::DoClaim(std::string reason, bool offlineGems, bool offlineAds)
{
    auto data = RemoteDataMgr::_inst();
    auto claim = data ? data->ClaimEarnings(kLocation, reason, offlineGems, offlineAds) : CoroutineHandle{};
    co_yield claim;
    // The pot display is refreshed whether or not the claim succeeded.
    if (auto field = MainUICtrl::_inst())
        field->UpdateBankedCoinAndPotCoins();
    // Without a data manager there is no claim to give a result, which counts as a failure. The
    // notice is waited for, so the dialog is hidden only after the player has closed it.
    if (!claim.ResultOr(false))
        co_yield ShowSomethingWrong();
    Hide();
}

} // namespace zb
