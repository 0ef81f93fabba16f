/*
 * Holds the pot's count and shows it, with the coin rate, on the menu. Start launches a routine
 * that waits for login, takes the pot from the player's data and only then starts the free drops.
 * Later payments add to the pot, while SetPot and RefreshPot replace it.
 */
#include "game/home/MainUICtrl.h"

#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/TextArgs.h"
#include "game/core/Saturate.h"
#include "game/core/SceneInstance.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/Menu3D.h"
#include "platform/Clock.h"
#include "ui_services/localization/Localizer.h"

namespace zb {

void MainUICtrl::Awake()
{
    ClaimInstance(s_inst, *this);
    WakeBattleSide();
}

void MainUICtrl::OnDestroy()
{
    // The free-drop routine keeps this object alive while it waits; its handle here would close
    // the circle for ever.
    CoroutineMgr::StopCoroutine(_freeDropCo);
    _freeDropCo = nullptr;
    ReleaseInstance(s_inst, *this);
}

void MainUICtrl::Start()
{
    _rdm = RemoteDataMgr::_inst();
    CoroutineMgr::StartCoroutine(DoStart());
}

Routine MainUICtrl::DoStart()
{
    while (!_rdm || !_rdm->IsLoginDone()) {
        co_yield nullptr;
        // The data manager may not exist yet when this component starts, so the lookup is repeated
        // until it does.
        if (!_rdm)
            _rdm = RemoteDataMgr::_inst();
    }
    RefreshPot();
    UpdateRate();
    _freeDropCo = CoroutineMgr::StartCoroutine(DoFreeDrop());
}

void MainUICtrl::ShowPot()
{
    if (auto menu = Menu3D::Inst())
        menu->SetAmount(LongStaticExtensions::ToFormatString(_pot));
}

void MainUICtrl::AddToPot(int64_t amount)
{
    _pot = SaturatingAdd(_pot, amount);
    // Each claim under way also records the payment with its time in its own list, apart from the
    // pot's total.
    for (const auto& payments : _claimPayments)
        payments->emplace_back(Clock::Current().UnixMillis(), amount);
    ShowPot();
}

void MainUICtrl::SetPot(int64_t amount)
{
    _pot = amount;
    ShowPot();
}

void MainUICtrl::RefreshPot()
{
    if (_rdm && _rdm->_player)
        _pot = _rdm->_player->sc_unclaimed;
    ShowPot();
}

void MainUICtrl::UpdateRate()
{
    auto menu = Menu3D::Inst();
    if (!menu || !menu->_rateText || !_rdm)
        return;
    // The rate loses its fraction before it is formatted: 12.9 coins a second count as 12.
    menu->_rateText->SetText(FormatArgs(Localizer::Get("HUD_PER_SECOND"),
                                        {LongStaticExtensions::ToFormatString(TruncateToInt64(_rdm->GetRate()))}));
}

} // namespace zb
