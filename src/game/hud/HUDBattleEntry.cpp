// The HUD's battle entry: runner and ticket checks and the ticket spend. The battle view that
// follows it is not part of this game yet, so the entry ends once the ticket is spent.
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/data/RemoteDataMgr.h"
#include "game/hud/HUD.h"
#include "net/analytics/AnalyticsMgr.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

constexpr int kTicketAttempts = 10;

void ShowOneButton(const std::string& title, const std::string& message)
{
    GenericDialog::ShowDialog(title, message, nullptr, GenericDialog::ButtonMode::OneButton, true, "GD_BTN_OK",
                              "GD_BTN_CANCEL", "GD_BTN_OK");
}

} // namespace

CoroutineHandle HUD::OnBattleButtonClicked()
{
    return OnBattleButtonClicked("", "");
}

CoroutineHandle HUD::OnBattleButtonClicked(const std::string& opponentId, const std::string& fbId)
{
    AnalyticsMgr::LogHUDEvent(3, "battle");
    return CoroutineMgr::StartCoroutine(DoOnBattleButtonClicked(opponentId, fbId));
}

Routine HUD::DoOnBattleButtonClicked(std::string opponentId, std::string fbId)
{
    auto data = RemoteDataMgr::_inst();
    if (!data)
        co_return;
    if (data->_runners.empty()) {
        ShowOneButton("GD_TITLE_NO_NOMLET", "GD_MSG_NO_NOMLET");
        co_return;
    }
    if (!data->HasEnoughCars()) {
        ShowOneButton("GD_TITLE_MORE_CARS", "GD_MSG_MORE_CARS");
        co_return;
    }
    for (int attempt = 0; attempt < kTicketAttempts; ++attempt) {
        data = RemoteDataMgr::_inst();
        if (!data || !data->_player)
            co_return;
        if (data->_player->tickets <= 0) {
            AnalyticsMgr::LogGenericEvent(3, "battle", "insufficient_tickets");
            auto dialog = GenericDialog::ShowDialogAsCoro("GD_TITLE_SORRY", "GD_MSG_NO_BATTLE_TICKETS", nullptr,
                                                          GenericDialog::ButtonMode::TwoButton, true, "GD_BTN_CANCEL",
                                                          "GD_BTN_OK", "GD_BTN_OK");
            co_yield dialog;
            // Only the ticket shop follows the confirmation, and it is not part of this game yet.
            CoroutineMgr::SetReturnValue(false);
            co_return;
        }
        LoadingUI::ShowLoadingUI("");
        auto spend = data->SpendTicketsForBattle();
        co_yield spend;
        LoadingUI::HideLoadingUI();
        if (spend.ResultOr(false))
            break;
    }
    co_yield WaitUntil([] {
        auto current = RemoteDataMgr::_inst();
        return !current || !current->IsSpawning();
    });
    (void)opponentId;
    (void)fbId;
    CoroutineMgr::SetReturnValue(true);
}

} // namespace zb
