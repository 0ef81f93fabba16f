/*
 * Draws one of two offers, fills its canvas and runs the routine behind the pressed button. Show
 * picks the offer and its visible buttons; a click handler passes its routine to Begin, which
 * keeps the running grant in _handle, and IsBusy turns presses away until that handle is over. A
 * grant routine first registers EndGrant, passes its video, share or gem check where it has one,
 * then asks RemoteDataMgr for the bonus. Golden box routines share DoGrantRunners, which closes
 * the offer on success, while coin boost routines leave closing to the HideAndUpdateRate cleanup.
 */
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
#include "screens/social/InviteUICtrl.h"
#include "screens/tutorial/TutorialMgr.h"
#include "ui_services/dialogs/GenericDialog.h"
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
    // A null handle means that no video was started, and a video without a result is read as
    // Failed, so neither earns a bonus.
    return !video.IsNull() && video.ResultOr(ShowResult::Failed) == ShowResult::Finished;
}

CoroutineHandle PlayVideo(const char* location)
{
    auto ads = AdMgr::Inst();
    return ads ? ads->ShowAd(location, nullptr) : CoroutineHandle{};
}

CoroutineHandle Share(const char* location)
{
    auto invite = InviteUICtrl::_inst();
    return invite ? invite->ShareToFacebook(location, 0) : CoroutineHandle{};
}

/// The share's result: null when there was none or it was cancelled.
std::shared_ptr<const SocialResult> Shared(const CoroutineHandle& share)
{
    auto result = share.ResultOr<std::shared_ptr<const SocialResult>>(nullptr);
    // A share that ended in an error is still returned, so callers test error themselves: null
    // ends the routine without a dialog, a filled error shows one first.
    return result && !result->cancelled ? result : nullptr;
}

// Clears _handle however the grant routine ends, which lets the next press start a grant. The
// lambda holds its own Ref and tests it before use.
Cleanup EndGrant(Ref<UFOBonusUI> offer)
{
    return Cleanup([offer] {
        if (offer)
            offer->OnGrantEnded();
    });
}

/// Hides the coin-boost offer and brings the earning rate up to date, however its routine ends.
Cleanup HideAndUpdateRate(Ref<UFOBonusUI> offer)
{
    return Cleanup([offer] {
        if (offer)
            offer->Hide();
        // Stands outside the test, so the rate is refreshed even when the offer is gone.
        UpdateRate();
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
    // The splash needs a player whose bonus is in effect and is hidden during an active battle; a
    // missing combat HUD counts as no battle.
    const bool splash = data && data->_player && data->_player->IsUFOBonusInEffect() && !(battle && battle->IsActive());
    if (_coinSplash && _coinSplash->ActiveSelf() != splash)
        _coinSplash->SetActive(splash);
}

void UFOBonusUI::Show()
{
    AnalyticsMgr::LogHUDEvent(3, "tea");
    const GameConfigModel& config = CurrentConfig();
    // Two separate draws: a picks the kind of offer and b the share variant, so one does not sway
    // the other. With ufo_golden_box_percentage at 30, an a of 29 gives the golden box and 30 the
    // coin boost.
    const int a = Random::Range(0, 100);
    const int b = Random::Range(0, 100);
    auto data = RemoteDataMgr::_inst();
    const PlayerModel* player = data ? data->_player.get() : nullptr;
    const bool shareVariant = b < config.ufo_facebook_percentage && player && player->CanPostOnFacebook() &&
                              player->max_unlocked_plane >= config.ufo_facebook_level_requirement;
    if (_force4Nomlet) {
        // ShowGoldenBox has to come first: it sets the buttons for an ordinary offer and hides the
        // free one, and the lines after it overrule that.
        ShowGoldenBox(shareVariant);
        SetShown(_facebookGoldenButton, false);
        SetShown(_gemGoldenButton, false);
        SetShown(_adGoldenButton, false);
        SetShown(_freeGoldenButton, true);
        // Cleared so that the next Show draws at random again.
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
    SetText(_facebookGoldenTextUI, FormatArgs(Localizer::Get("UFO_BONUS_GOLDENBOX_FB"),
                                              {std::to_string(CurrentConfig().ufo_nomlet_fb_amount)}));
    SetShown(_facebookGoldenButton, shareVariant);
    SetShown(_gemGoldenButton, !shareVariant);
    // Readiness is sampled once, as the offer opens; OnGoldenBoxAdsClicked asks again because it
    // can change while the offer is on screen.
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
    SetText(_facebookTextUI,
            FormatArgs(Localizer::Get("UFO_BONUS_5XREW_FB"), {std::to_string(config.ufo_multiplier_fb_boost)}));
    SetShown(_facebookButton, shareVariant);
    SetShown(_gemButton, !shareVariant);
    SetShown(_adButton, !shareVariant && IsAdReady());
}

void UFOBonusUI::Hide()
{
    SetActive(_goldenBoxCanvasObj, false);
    SetActive(_5xCanvasObj, false);
}

// Keeps the handle that IsBusy looks at. While another grant runs, the passed routine is not
// handed to CoroutineMgr.
void UFOBonusUI::Begin(Routine grant)
{
    if (!IsBusy())
        _handle = CoroutineMgr::StartCoroutine(std::move(grant));
}

void UFOBonusUI::OnGoldenFacebookClicked()
{
    if (!IsBusy())
        Begin(DoGoldenBoxShare());
}

void UFOBonusUI::OnFacebookClicked()
{
    if (!IsBusy())
        Begin(DoCoinBoostShare());
}

void UFOBonusUI::OnGoldenBoxAdsClicked()
{
    if (!IsBusy() && IsAdReady())
        Begin(DoGoldenBoxAds());
}

void UFOBonusUI::OnGoldenBoxFreeClicked()
{
    // This test must precede EndFree4Nomlet, or an ignored press would end the guidance.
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

// Golden box routines yield on this one, so their EndGrant cleanup waits for the request and its
// dialogs, and IsBusy stays true until they are over.
Routine UFOBonusUI::DoGrantRunners(std::string reason, int amount, bool hideOnFailure, std::string successMessage)
{
    auto data = RemoteDataMgr::_inst();
    // Runners that find no free plate wait on the server until one frees: the player is told so.
    size_t owned = 0;
    if (data)
        for (const auto& runner : data->_runners)
            owned += runner ? 1 : 0;
    // A caller's own message takes precedence. Otherwise the notice appears when runners held plus
    // runners asked for exceed MAX_SLOTS: with 3 slots left, a grant of 3 is silent and one of 4
    // is announced. The max keeps a negative amount from turning into a huge size_t.
    if (successMessage.empty() && owned + size_t(std::max(amount, 0)) > size_t(PlayerModel::MAX_SLOTS))
        successMessage = "GD_MSG_RUNNERS_WAIT";
    auto grant = data ? data->UFONomletBoost(reason, amount) : CoroutineHandle{};
    co_yield grant;
    if (grant.ResultOr(false)) {
        if (!successMessage.empty())
            co_yield GenericDialog::ShowMessage("GD_TITLE_SUCCESS", successMessage);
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
    co_yield DoGrantRunners("ufo", CurrentConfig().ufo_nomlet_amount, false, "");
}

Routine UFOBonusUI::DoGoldenBoxFree()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    co_yield DoGrantRunners("ufo", CurrentConfig().ufo_nomlet_amount, false, "");
}

Routine UFOBonusUI::DoGoldenBoxGems()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    auto data = RemoteDataMgr::_inst();
    if (!data || !data->_player)
        co_return;
    const int64_t price = CurrentConfig().ufo_boost_gem_price;
    // A balance equal to the price is enough. On a shortage the golden box stays open after the
    // dialog, since this path does not call Hide.
    if (data->_player->gems < price) {
        co_yield ShowInsufficientGems(3, kGoldenBoxLocation, data->_player->gems, price);
        co_return;
    }
    // The true closes the offer after a failed request as well, unlike the ad, free and share
    // grants.
    co_yield DoGrantRunners("gems", CurrentConfig().ufo_nomlet_amount, true, "");
}

Routine UFOBonusUI::DoGoldenBoxShare()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    CoroutineMgr::RegisterCleanup(Cleanup([] { UpdateRate(); }));
    auto share = Share(kGoldenBoxLocation);
    co_yield share;
    auto result = Shared(share);
    if (result && !result->error.empty())
        co_yield ShowSomethingWrong();
    // A cancelled share and a failed one both end here; the dialog above was for the failed one
    // alone.
    if (!result || !result->error.empty()) {
        Hide();
        co_return;
    }
    co_yield DoGrantRunners("fb", CurrentConfig().ufo_nomlet_fb_amount, false, "GD_MSG_SHARE_NOMLET_SUCCESS");
}

Routine UFOBonusUI::DoCoinBoostShare()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    // Registered before the first wait, so the early returns below need no Hide of their own.
    CoroutineMgr::RegisterCleanup(HideAndUpdateRate(RefOf(*this)));
    auto share = Share(kCoinBoostLocation);
    co_yield share;
    auto result = Shared(share);
    if (!result)
        co_return;
    if (!result->error.empty()) {
        co_yield ShowSomethingWrong();
        co_return;
    }
    auto data = RemoteDataMgr::_inst();
    auto grant = data ? data->UFOCoinBoost("fb") : CoroutineHandle{};
    co_yield grant;
    if (!grant.ResultOr(false))
        co_yield ShowSomethingWrong();
}

Routine UFOBonusUI::DoCoinBoostAds()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    CoroutineMgr::RegisterCleanup(HideAndUpdateRate(RefOf(*this)));
    auto video = PlayVideo(kCoinBoostLocation);
    co_yield video;
    if (!Watched(video))
        co_return;
    auto data = RemoteDataMgr::_inst();
    // Yielding on the request holds back the cleanup, and with it the rate update, until the
    // request has ended.
    if (data)
        co_yield data->UFOCoinBoost("ads");
}

Routine UFOBonusUI::DoCoinBoostGems()
{
    CoroutineMgr::RegisterCleanup(EndGrant(RefOf(*this)));
    CoroutineMgr::RegisterCleanup(HideAndUpdateRate(RefOf(*this)));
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
