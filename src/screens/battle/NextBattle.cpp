/*
 * Runs the next battle as two nested coroutines: DoSpendTicket settles the ticket and returns
 * whether to go on, and DoPlayNextBattle then closes the result screen and moves the field to a
 * new opponent.
 */
#include "screens/battle/NextBattle.h"

#include <memory>

#include "framework/routines/CoroutineMgr.h"
#include "framework/routines/Routine.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "screens/tickets/TicketShop.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

constexpr int kTicketAttempts = 10;

Routine DoSpendTicket(std::function<void(bool show)> cover)
{
    auto rdm = RemoteDataMgr::_inst();
    // Ending without a return value reads as false in the caller, so the screen stays.
    if (!rdm || !rdm->_player)
        co_return;
    if (rdm->_player->tickets <= 0) {
        if (cover)
            cover(false);
        // Shared with the dialog's callback. It starts at -1, so closing without a press does not
        // count as button 1.
        auto pressed = std::make_shared<int>(-1);
        co_yield GenericDialog::ShowDialogAsCoro(
            "GD_TITLE_SORRY", "GD_MSG_NO_BATTLE_TICKETS", [pressed](int id) { *pressed = id; },
            GenericDialog::ButtonMode::TwoButton, true, "GD_BTN_CANCEL", "GD_BTN_OK", "GD_BTN_OK");
        if (*pressed == 1)
            if (auto shop = TicketShop::Inst()) {
                shop->Show();
                // The covered parts come back only once the shop is closed or gone.
                co_yield WaitUntil([] {
                    auto current = TicketShop::Inst();
                    return !current || !current->IsShowing();
                });
            }
        if (cover)
            cover(true);
        // False even after a purchase: the player has to press next battle again.
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    for (int failed = 0; failed < kTicketAttempts; ++failed) {
        auto spend = rdm->SpendTicketsForBattle();
        co_yield WithLoadingOverlay(spend);
        if (spend.ResultOr(false))
            break;
    }
    CoroutineMgr::SetReturnValue(true);
}

Routine DoPlayNextBattle(std::function<void(bool show)> cover, std::function<void()> leave)
{
    auto ticket = CoroutineMgr::StartCoroutine(DoSpendTicket(std::move(cover)));
    co_yield ticket;
    auto field = MainUICtrl::_inst();
    if (!ticket.ResultOr(false) || !field)
        co_return;
    // Closes the screen before the track leaves, which lets the coroutine behind Show finish.
    if (leave)
        leave();
    co_yield field->LeaveBattleTrack();
    if (field) // a scene reload ends the battle with the track
        co_yield field->ShowNextOpponent();
}

} // namespace

CoroutineHandle PlayNextBattle(std::function<void(bool show)> cover, std::function<void()> leave)
{
    return CoroutineMgr::StartCoroutine(DoPlayNextBattle(std::move(cover), std::move(leave)));
}

} // namespace zb
