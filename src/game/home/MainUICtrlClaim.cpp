// The claim: banking the pot through the server while the chest opens and the coins fly to the bank.
#include "framework/routines/CoroutineMgr.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/CoinSplash.h"
#include "game/home/MainUICtrl.h"
#include "game/home/Menu3D.h"
#include "game/hud/HUD.h"

namespace zb {

void MainUICtrl::OnClaimUnbankedButtonClicked()
{
    auto menu = Menu3D::Inst();
    if (menu && menu->AmountText() != "0")
        Claim(true);
}

CoroutineHandle MainUICtrl::Claim(bool visualEffect)
{
    return CoroutineMgr::StartCoroutine(DoClaim(visualEffect));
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
    if (_rdm)
        co_yield _rdm->ClaimEarnings("collection", "collecting", false, false);
    co_yield splash;
    RefreshPot();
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
