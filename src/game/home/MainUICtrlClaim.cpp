// The claim: banking the pot through the server while the chest opens and the coins fly to the bank.
#include "framework/routines/CoroutineMgr.h"
#include "game/core/Saturate.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/CoinSplash.h"
#include "game/home/MainUICtrl.h"
#include "game/home/Menu3D.h"
#include "game/hud/HUD.h"
#include "game/runners/RunnerCtrl.h"

namespace zb {

void MainUICtrl::OnClaimUnbankedButtonClicked()
{
    CatchUpLaps();
    auto menu = Menu3D::Inst();
    if (menu && menu->AmountText() != "0")
        Claim(true);
}

CoroutineHandle MainUICtrl::Claim(bool visualEffect)
{
    CatchUpLaps();
    return CoroutineMgr::StartCoroutine(DoClaim(visualEffect));
}

void MainUICtrl::CatchUpLaps()
{
    // The server banks every pay point up to the claim; the pot shows them before it asks.
    if (!_rdm)
        return;
    for (const RunnerModelPtr& model : _rdm->_runners)
        if (model && model->instance)
            model->instance->CatchUpLap();
}

Routine MainUICtrl::DoClaim(bool visualEffect)
{
    if (auto menu = Menu3D::Inst())
        menu->SetAmount("0");
    CoroutineHandle splash;
    if (visualEffect) {
        if (auto menu = Menu3D::Inst())
            menu->PlayAnimation();
        splash = CoroutineMgr::StartCoroutine(DoCoinSplash());
    }
    // Laps keep paying while the server answers and the coins fly; those after the moment the
    // server banked stay in the pot on top of its remainder.
    auto payments = std::make_shared<ClaimPayments>();
    _claimPayments.push_back(payments);
    CoroutineMgr::RegisterCleanup(Cleanup([self = RefOf(*this), payments] {
        if (self)
            std::erase(self->_claimPayments, payments);
    }));
    CoroutineHandle claim;
    if (_rdm)
        claim = _rdm->ClaimEarnings("collection", "collecting", false, false);
    co_yield claim;
    co_yield splash;
    if (!claim.ResultOr(false) || !_rdm || !_rdm->_player) {
        ShowPot(); // nothing was banked: the pot stays as it was
        co_return;
    }
    int64_t after = 0;
    for (const auto& [at, amount] : *payments)
        if (at > _rdm->_player->last_claim_coin_time)
            after = SaturatingAdd(after, amount);
    _pot = SaturatingAdd(_rdm->_player->sc_unclaimed, after);
    ShowPot();
}

Routine MainUICtrl::DoCoinSplash()
{
    // The banked coins on the HUD jump when the splash lands, not when the server answers.
    if (auto hud = HUD::Inst())
        hud->_pauseCoinsUpdate = true;
    CoroutineMgr::RegisterCleanup(Cleanup([] {
        if (auto hud = HUD::Inst())
            hud->_pauseCoinsUpdate = false;
    }));
    co_yield 0.5f;
    if (_coinSplash)
        co_yield _coinSplash->Show();
}

} // namespace zb
