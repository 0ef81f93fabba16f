// The HUD's battle entry: runner and ticket checks, the ticket spend and the hand-over to the
// battle view. One entry runs at a time, and none while the HUD is out: a second one would spend a
// second ticket and seat the defenders twice.
#include <memory>

#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/audio/BGMPlayer.h"
#include "game/audio/SFXPlayer.h"
#include "game/battle/CombatHUD.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/hud/HUD.h"
#include "net/analytics/AnalyticsMgr.h"
#include "screens/tickets/TicketShop.h"
#include "screens/tutorial/TutorialMgr.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

// Every click ends in one guarded start, and the coroutine then goes through the checks, the
// ticket loop, the wait for spawning, the slide-out, the loading of the opponent and the switch of
// tracks. `_battleEntryCo` and `_isShowing` form the gate: the first refuses clicks while an entry
// is unfinished, the second from the slide-out on. Other systems run during each wait, so the data
// is fetched again and `field` is tested again before further use.
constexpr int kTicketAttempts = 10;
constexpr float kSlide = 0.4f;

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
    // A null handle means no entry was started yet, and one that is over no longer blocks. The
    // click is logged before this test, so refused clicks are logged too.
    if ((!_battleEntryCo.IsNull() && !_battleEntryCo.IsOver()) || !_isShowing)
        return {};
    _battleEntryCo = CoroutineMgr::StartCoroutine(DoOnBattleButtonClicked(opponentId, fbId));
    return _battleEntryCo;
}

// The ids are taken by value: the coroutine frame keeps its own copies, while references could
// dangle after the first suspension.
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
        // Fetched on every pass because the spend below suspends, and the data or its player may
        // be gone afterwards.
        data = RemoteDataMgr::_inst();
        if (!data || !data->_player)
            co_return;
        if (data->_player->tickets <= 0) {
            AnalyticsMgr::LogGenericEvent(3, "battle", "insufficient_tickets");
            // Shared with the callback, so the number lives as long as either side needs it. It
            // stays -1 until a button reports its id.
            auto answer = std::make_shared<int>(-1);
            auto dialog = GenericDialog::ShowDialogAsCoro(
                "GD_TITLE_SORRY", "GD_MSG_NO_BATTLE_TICKETS", [answer](int id) { *answer = id; },
                GenericDialog::ButtonMode::TwoButton, true, "GD_BTN_CANCEL", "GD_BTN_OK", "GD_BTN_OK");
            co_yield dialog;
            // A dialog replaced or closed unanswered counts as Cancel.
            if (*answer == 1)
                if (auto shop = TicketShop::Inst())
                    shop->Show();
            CoroutineMgr::SetReturnValue(false);
            co_return;
        }
        auto spend = data->SpendTicketsForBattle();
        co_yield WithLoadingOverlay(spend);
        if (spend.ResultOr(false))
            break;
    }
    // Also ends when the data disappears, so the wait cannot hang on a missing object; the test
    // after it then leaves.
    co_yield WaitUntil([] {
        auto current = RemoteDataMgr::_inst();
        return !current || !current->IsSpawning();
    });
    data = RemoteDataMgr::_inst();
    auto field = MainUICtrl::_inst();
    if (!data || !field)
        co_return;
    data->PauseFreeSpawning();
    if (auto sfx = SFXPlayer::_inst())
        sfx->PlaySFX("swoop", 0.1f, -1);
    // Cleared before the slide starts. Once this coroutine is over, this flag alone keeps the
    // battle button shut until the HUD is back.
    _isShowing = false;
    Ref<SceneObject> self = OwnerRef();
    Tween::MoveLocal(self, _endPos, kSlide).SetEase(Ease::InBack);
    // Both tweens last 0.4 s, so one completion callback serves for the two. It holds a reference
    // to the object and tests it, since the scene may go during the slide.
    Tween::RotateLocal(self, _endRot, kSlide).SetEase(Ease::InBack).OnComplete([self] {
        if (self)
            self->SetActive(false);
    });
    auto prep = field->PrepForBattleView(opponentId, fbId);
    co_yield prep;
    if (!field)
        co_return; // the scene was reloaded while the opponent loaded
    // A preparation without a result counts as failed: the HUD slides back and the home track
    // returns.
    if (!prep.ResultOr(false)) {
        ShowHUD();
        field->ShowAsHomeTrack();
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    if (auto sfx = SFXPlayer::_inst())
        sfx->PlaySFX("swoop", 0, -1);
    if (auto music = BGMPlayer::_inst())
        music->SwitchBattleMusic();
    field->ShowAsCombatTrack();
    if (auto hud = CombatHUD::_inst())
        hud->ShowCombatHUD();
    if (auto tutorial = TutorialMgr::_inst())
        if (auto data = RemoteDataMgr::_inst())
            co_yield tutorial->CheckAndShowTutorialForBattle(data->_opponent);
    CoroutineMgr::SetReturnValue(true);
}

} // namespace zb
