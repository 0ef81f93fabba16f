/*
 * Drives the speed boost panel: a click handler starts one flow, the flow asks RemoteDataMgr for a
 * boost with a reason such as "gems", and on success RefreshUI copies the new end time out of the
 * player record. Update turns that end time into the countdown text. _flow is the shared lock: a
 * handler starts no flow until the last one is over, and each flow registers a cleanup that resets
 * it. The video and share flows finish through DoAddSpeedBoost, while the free try and gem flows
 * call the data manager themselves.
 */
#include "screens/speedboost/SpeedBoostUI.h"

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/GameState.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Clock.h"
#include "purchases/ads/AdMgr.h"
#include "screens/offers/OfferDialogs.h"
#include "screens/social/InviteUICtrl.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

std::shared_ptr<PlayerModel> Player()
{
    auto data = RemoteDataMgr::_inst();
    return data ? data->_player : nullptr;
}

std::string TwoDigits(int64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

void EnableButton(const Ref<Button>& button, bool enabled)
{
    if (button)
        button->SetInteractable(enabled);
}

} // namespace

// Counts whole seconds only, so 999 ms already gives an empty string. 3725000 ms is 3725 s: 62
// minutes wrap to 02, 5 seconds are left, and the text is "02:05".
std::string SpeedBoostUI::Ticker(int64_t remainingMillis)
{
    const int64_t seconds = remainingMillis / 1000;
    if (seconds <= 0)
        return "";
    return TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

void SpeedBoostUI::Awake()
{
    if (!ClaimInstance(_inst, *this))
        Destroy(RefOf(*this));
}

void SpeedBoostUI::OnDestroy()
{
    ReleaseInstance(_inst, *this);
}

void SpeedBoostUI::Start()
{
    CoroutineMgr::StartCoroutine(DoStart());
}

Routine SpeedBoostUI::DoStart()
{
    // The captions need the configured price and duration, and RefreshUI does nothing without a
    // player, so all of it waits for the login.
    co_yield WaitUntil([] {
        auto data = RemoteDataMgr::_inst();
        return data && data->IsLoginDone();
    });
    const GameConfigModel& config = CurrentConfig();
    SetText(_descTextUI,
            FormatArgs(Localizer::Get("SPEEDBOOST_UI_DESCRIPTION"), {std::to_string(config.speed_boost_time)}));
    SetText(_gemPriceTextUI, std::to_string(config.speed_boost_gem_price));
    RefreshUI();
}

void SpeedBoostUI::Update()
{
    // While _targetEndTime is still 0 the difference is negative, the text stays empty and the
    // label is not touched. During a boost the label is written only when the text changes, about
    // once a second.
    const std::string text = Ticker(_targetEndTime - Clock::Current().UnixMillis());
    if (text == _speedBoostRemaingTimeStr)
        return;
    _speedBoostRemaingTimeStr = text;
    SetText(_tickerTextUI, text);
}

void SpeedBoostUI::Show()
{
    AnalyticsMgr::LogHUDEvent(3, "speed");
    SetActive(_canvasObj, true);
    auto player = Player();
    // A missing player record gets the free-try view too; the return keeps the code below from
    // reading a null player.
    if (!player || !player->speed_boost_free_try) {
        SetActive(_freeTryObj, true);
        SetActive(_verticalLayoutObj, false);
        return;
    }
    SetActive(_freeTryObj, false);
    SetActive(_verticalLayoutObj, true);
    RefreshUI();
    // Has to follow RefreshUI, which sets this button from the unlock level alone; here a video
    // must be ready as well.
    SetActive(_adButtonObj, IsAdReady() && player->max_unlocked_plane >= CurrentConfig().speed_ad_unlock);
}

void SpeedBoostUI::Hide()
{
    SetActive(_canvasObj, false);
}

void SpeedBoostUI::RefreshUI()
{
    auto player = Player();
    if (!player)
        return;
    _targetEndTime = player->speed_boost_end_time;
    if (auto field = MainUICtrl::_inst())
        field->UpdateRate();
    SetActive(_adButtonObj, player->max_unlocked_plane >= CurrentConfig().speed_ad_unlock);
}

void SpeedBoostUI::DisableAllButtons()
{
    EnableButton(_fbButton, false);
    EnableButton(_gemButton, false);
    EnableButton(_adButton, false);
}

void SpeedBoostUI::EnableAllButtons()
{
    EnableButton(_fbButton, true);
    EnableButton(_gemButton, true);
    EnableButton(_adButton, true);
}

// Takes a routine that is already created, which is why the handlers test _flow before they call:
// a refused one would be built for nothing.
void SpeedBoostUI::Begin(Routine flow)
{
    if (!_flow.IsOver())
        return;
    _flow = CoroutineMgr::StartCoroutine(std::move(flow));
}

void SpeedBoostUI::OnFreeTryClicked()
{
    if (_flow.IsOver())
        Begin(DoFreeTry());
}

void SpeedBoostUI::OnAdsButtonClicked()
{
    if (_flow.IsOver() && IsAdReady())
        Begin(DoAds());
}

void SpeedBoostUI::OnGemButtonClicked()
{
    if (_flow.IsOver())
        Begin(DoGems());
}

void SpeedBoostUI::OnFacebookClicked()
{
    if (_flow.IsOver())
        Begin(DoShare());
}

void SpeedBoostUI::OnFreeGems()
{
    if (auto invite = InviteUICtrl::_inst())
        invite->Show(false);
}

Routine SpeedBoostUI::DoFreeTry()
{
    // Registered before the first return, so that the early exit below also releases _flow. The
    // reference is tested because the panel may be destroyed by then.
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->OnFlowEnded();
    }));
    auto data = RemoteDataMgr::_inst();
    if (!data)
        co_return;
    auto boost = data->AddSpeedBoost("free");
    co_yield boost;
    if (boost.ResultOr(false)) {
        SetActive(_freeTryObj, false);
        SetActive(_verticalLayoutObj, true);
        GenericDialog::ShowMessage("Success", FormatArgs(Localizer::Get("GD_MSG_SPEEDBOOST_FREETRY"),
                                                         {std::to_string(CurrentConfig().speed_boost_gem_price)}));
        RefreshUI();
    } else {
        ShowSomethingWrong();
    }
    Hide();
}

Routine SpeedBoostUI::DoAddSpeedBoost(std::string reason)
{
    auto data = RemoteDataMgr::_inst();
    auto boost = data ? data->AddSpeedBoost(reason) : CoroutineHandle{};
    co_yield boost;
    if (boost.ResultOr(false))
        RefreshUI();
    else
        ShowSomethingWrong();
}

Routine SpeedBoostUI::DoAds()
{
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->OnFlowEnded();
    }));
    auto ads = AdMgr::Inst();
    auto video = ads ? ads->ShowAd(kLocation, nullptr) : CoroutineHandle{};
    co_yield video;
    // A null handle (no AdMgr) or a result other than Finished closes the panel with no boost
    // asked for.
    if (video.IsNull() || video.ResultOr(ShowResult::Failed) != ShowResult::Finished) {
        Hide();
        co_return;
    }
    co_yield DoAddSpeedBoost("ads");
    Hide();
}

Routine SpeedBoostUI::DoGems()
{
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->OnFlowEnded();
    }));
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        co_return;
    const int64_t price = CurrentConfig().speed_boost_gem_price;
    // A balance equal to the price is enough: at a price of 20, 20 gems pass and 19 lead to the
    // offer, after which this flow ends without buying.
    if (data->_player->gems < price) {
        co_yield ShowInsufficientGems(2, kLocation, data->_player->gems, price);
        co_return;
    }
    auto boost = data->AddSpeedBoost("gems");
    co_yield boost;
    if (boost.ResultOr(false))
        RefreshUI();
    else
        ShowSomethingWrong();
}

Routine SpeedBoostUI::DoShare()
{
    DisableAllButtons();
    // Undoes DisableAllButtons as well as releasing _flow, so the early returns below need no
    // handling of their own for the buttons or the panel.
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (!self)
            return;
        self->EnableAllButtons();
        self->Hide();
        self->OnFlowEnded();
    }));
    auto invite = InviteUICtrl::_inst();
    auto share = invite ? invite->ShareToFacebook(kShareLocation, 0) : CoroutineHandle{};
    co_yield share;
    auto result = share.ResultOr<std::shared_ptr<const SocialResult>>(nullptr);
    // No login, no result and a cancelled share end quietly; a reported error shows a message.
    // None of them asks for a boost.
    if (!result || result->cancelled)
        co_return;
    if (!result->error.empty()) {
        ShowSomethingWrong();
        co_return;
    }
    co_yield DoAddSpeedBoost("fb");
}

} // namespace zb
