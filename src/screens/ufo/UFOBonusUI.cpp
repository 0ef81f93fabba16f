#include "screens/ufo/UFOBonusUI.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/battle/CombatHUD.h"
#include "game/common/GameState.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"
#include "purchases/ads/AdMgr.h"
#include "screens/offers/OfferDialogs.h"
#include "screens/tutorial/TutorialMgr.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

template <class C>
void SetShown(const Ref<C>& component, bool shown)
{
    if (component)
        component->Owner().SetActive(shown);
}

void UpdateRate()
{
    if (auto field = MainUICtrl::_inst())
        field->UpdateRate();
}

/// Plays a video for `location`; the handle's result says whether it was watched to the end.
bool Watched(const CoroutineHandle& video)
{
    return !video.IsNull() && video.ResultOr(ShowResult::Failed) == ShowResult::Finished;
}

CoroutineHandle PlayVideo(const char* location)
{
    auto ads = AdMgr::Inst();
    return ads ? ads->ShowAd(location, nullptr) : CoroutineHandle{};
}

Cleanup EndGrant(Ref<UFOBonusUI> offer)
{
    return Cleanup([offer] {
        if (offer)
            offer->OnGrantEnded();
    });
}

} // namespace

void UFOBonusUI::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("ufo", "Duplicated UFO Bonus");
        Destroy(RefOf(*this));
    }
}

void UFOBonusUI::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

bool UFOBonusUI::IsShowing() const
{
    return (_goldenBoxCanvasObj && _goldenBoxCanvasObj->ActiveSelf()) || (_5xCanvasObj && _5xCanvasObj->ActiveSelf());
}

void UFOBonusUI::Update()
{
    auto data = RemoteDataMgr::_inst();
    auto battle = CombatHUD::_inst();
    const bool splash = data && data->_player && data->_player->IsUFOBonusInEffect() && !(battle && battle->IsActive());
    if (_coinSplash && _coinSplash->ActiveSelf() != splash)
        _coinSplash->SetActive(splash);
}

void UFOBonusUI::Show()
{
    AnalyticsMgr::LogHUDEvent(3, "tea");
    const GameConfigModel& config = CurrentConfig();
    const int a = Random::Range(0, 100);
    // The share variant needs the social network's share, which this game does not have; its
    // number is drawn all the same so that the draws keep their order.
    (void)Random::Range(0, 100);
    const bool shareVariant = false;
    if (_force4Nomlet) {
        ShowGoldenBox(shareVariant);
        SetShown(_gemGoldenButton, false);
        SetShown(_adGoldenButton, false);
        SetShown(_freeGoldenButton, true);
        _force4Nomlet = false;
        return;
    }
    if (a < config.ufo_golden_box_percentage)
        ShowGoldenBox(shareVariant);
    else
        ShowCoinBoost(shareVariant);
}

void UFOBonusUI::ShowGoldenBox(bool shareVariant)
{
    SetActive(_goldenBoxCanvasObj, true);
    SetText(_goldenBoxText, shareVariant ? "" : Localizer::Get("UFO_BONUS_GOLDENBOX_DESC"));
    SetShown(_gemGoldenButton, !shareVariant);
    SetShown(_adGoldenButton, !shareVariant && IsAdReady());
    SetShown(_freeGoldenButton, false);
}

void UFOBonusUI::ShowCoinBoost(bool shareVariant)
{
    const GameConfigModel& config = CurrentConfig();
    SetActive(_5xCanvasObj, true);
    SetText(_earningBoostText, shareVariant ? ""
                                            : FormatArgs(Localizer::Get("UFO_BONUS_5XREW_DESC"),
                                                         {std::to_string(config.ufo_time_boost),
                                                          std::to_string(config.ufo_multiplier_boost)}));
    SetShown(_gemButton, !shareVariant);
    SetShown(_adButton, !shareVariant && IsAdReady());
}

void UFOBonusUI::Hide()
{
    SetActive(_goldenBoxCanvasObj, false);
    SetActive(_5xCanvasObj, false);
}

void UFOBonusUI::Begin(Routine grant)
{
    if (!IsBusy())
        _handle = CoroutineMgr::StartCoroutine(std::move(grant));
}

void UFOBonusUI::OnGoldenBoxAdsClicked()
{
    if (!IsBusy() && IsAdReady())
        Begin(DoGoldenBoxAds());
}

void UFOBonusUI::OnGoldenBoxFreeClicked()
{
    if (IsBusy())
        return;
    if (auto tutorial = TutorialMgr::_inst())
        tutorial->EndFree4Nomlet();
    Begin(DoGoldenBoxFree());
}

void UFOBonusUI::OnGoldenBoxGemButtonClicked()
{
    if (!IsBusy())
        Begin(DoGoldenBoxGems());
}

void UFOBonusUI::OnAdsButtonClicked()
{
    if (!IsBusy() && IsAdReady())
        Begin(DoCoinBoostAds());
}

void UFOBonusUI::OnGemButtonClicked()
{
    if (!IsBusy())
        Begin(DoCoinBoostGems());
}

Routine UFOBonusUI::DoGrantRunners(std::string reason, bool hideOnFailure)
{
    auto data = RemoteDataMgr::_inst();
    const int amount = CurrentConfig().ufo_nomlet_amount;
    auto grant = data ? data->UFONomletBoost(reason, amount) : CoroutineHandle{};
    co_yield grant;
    if (grant.ResultOr(false)) {
        Hide();
        co_return;
    }
    co_yield ShowSomethingWrong();
    if (hideOnFailure)
        Hide();
}

Routine UFOBonusUI::DoGoldenBoxAds()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    auto video = PlayVideo(kGoldenBoxLocation);
    co_yield video;
    if (!Watched(video)) {
        Hide();
        co_return;
    }
    co_yield DoGrantRunners("ufo", false);
}

Routine UFOBonusUI::DoGoldenBoxFree()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    co_yield DoGrantRunners("ufo", false);
}

Routine UFOBonusUI::DoGoldenBoxGems()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        co_return;
    const int64_t price = CurrentConfig().ufo_boost_gem_price;
    if (data->_player->gems < price) {
        co_yield ShowInsufficientGems(3, kGoldenBoxLocation, data->_player->gems, price);
        co_return;
    }
    co_yield DoGrantRunners("gems", true);
}

Routine UFOBonusUI::DoCoinBoostAds()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->Hide();
        UpdateRate();
    }));
    auto video = PlayVideo(kCoinBoostLocation);
    co_yield video;
    if (!Watched(video))
        co_return;
    auto data = RemoteDataMgr::_inst();
    if (data)
        co_yield data->UFOCoinBoost("ads");
}

Routine UFOBonusUI::DoCoinBoostGems()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this)] {
        if (self)
            self->Hide();
        UpdateRate();
    }));
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        co_return;
    const int64_t price = CurrentConfig().ufo_boost_gem_price;
    if (data->_player->gems < price) {
        ShowInsufficientGems(3, kCoinBoostLocation, data->_player->gems, price);
        co_return;
    }
    co_yield data->UFOCoinBoost("gems");
}

} // namespace zb
