/*
 * Runs the battle screen from entry to exit: ShowCombatHUD resets it and slides it in, and
 * HideCombatHUD slides it back and tidies up when the slide ends. The start, next and cancel
 * buttons share _buttonLock, taken before their coroutine begins, so a second press during a
 * dialog or a track change does nothing. _skipCount sets the price of the next skip, and
 * MainUICtrl carries out the moves between track, opponents and home.
 */
#include "game/battle/CombatHUD.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/battle/BattleInfo.h"
#include "game/battle/SelectRoster.h"
#include "game/common/PlayerNames.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

// Seconds for the panel's slide and for moving the bottom bar.
constexpr float kSlide = 0.4f;

void SetInteractable(const Ref<Button>& button, bool interactable)
{
    if (button)
        button->SetInteractable(interactable);
}

CoroutineHandle Sorry(const std::string& message)
{
    return GenericDialog::ShowDialogAsCoro("GD_TITLE_SORRY", message, nullptr, GenericDialog::ButtonMode::OneButton,
                                           true, "GD_BTN_OK", "GD_BTN_CANCEL", "GD_BTN_OK");
}

} // namespace

void CombatHUD::Awake()
{
    // The first HUD stays registered: clearing it would leave the battle with no HUD at all.
    if (!ClaimInstance(s_inst, *this))
        Log::Error("Engine", "Duplicated combat hud");
}

void CombatHUD::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

bool CombatHUD::IsActive() const
{
    return _canvasGo && _canvasGo->ActiveSelf();
}

// Puts back whatever an earlier battle changed, since the same HUD serves one opponent after
// another. The panel is placed at its start pose and filled before the canvas is switched on, so
// old texts do not show as it slides in.
void CombatHUD::ShowCombatHUD()
{
    SetScores(0, 0);
    if (_handlingButton)
        _handlingButton->Owner().SetActive(false);
    // Releases the lock that a start, next or cancel leaves set when it goes through.
    _buttonLock = false;
    // Fetched anew on each showing; FillTexts reads this copy, so it must be set before that call.
    _rdm = RemoteDataMgr::_inst();
    for (const auto& bar : {_p1Bar, _p2Bar})
        if (bar)
            bar->transform().SetLocalScale(Vec3(1));
    ShowCombatButtons(true, true);
    if (_rosterConfig)
        _rosterConfig->Initialize();
    transform().SetLocalPosition(_startPos);
    transform().SetLocalEulerAngles(_startRot);
    FillTexts();
    SetActive(_canvasGo, true);
    Slide(Vec3(0), Vec3(0), Ease::OutBack, false);
    // Paired with the unpause in HideCombatHUD; each showing needs its hide, or free spawning
    // stays paused.
    if (_rdm)
        _rdm->PauseFreeSpawning();
    SetInteractable(_helpButton, true);
    SetActive(_battleTicketObj, false);
    for (const auto& object : {_combatButtonObj, _nextBattleButtonObj, _cancelBattleButtonObj, _battleInfoButtonObj})
        SetActive(object, true);
    SetInteractable(_toggleBattleButtonObj, true);
    SetActive(_battleHudFingerObj, false);
}

// Missing player or opponent data gives empty names and zeros. The skip price is the one for the
// current _skipCount, the same count that DoOnNextClicked checks and pays with.
void CombatHUD::FillTexts()
{
    if (!_rdm)
        return;
    const auto& player = _rdm->_player;
    const auto& opponent = _rdm->_opponent;
    SetText(_opponentChestText, LongStaticExtensions::ToFormatString(_rdm->_battleReward));
    SetText(_ownNameText, player ? ShownPlayerName(player->name) : "");
    const std::string opponentName = opponent ? ShownPlayerName(opponent->name) : "";
    SetText(_opponentNameText, opponentName);
    // The name is a player's own text: it goes in as it is, never into markup.
    SetText(_restaurantNameText, opponentName + "'s\nNomlet Restaurant");
    SetText(_ownBankText, LongStaticExtensions::ToFormatString(player ? player->sc_bank : 0));
    SetText(_ownLevelText, std::to_string(player ? player->max_unlocked_plane : 0));
    SetText(_opponentLevelText, std::to_string(opponent ? opponent->max_unlocked_plane : 0));
    SetText(_skipCostText, LongStaticExtensions::ToFormatString(_rdm->GetSkipCost(_skipCount)));
}

void CombatHUD::Slide(Vec3 pos, Vec3 rot, Ease ease, bool deactivate)
{
    Tween::MoveLocal(OwnerRef(), pos, kSlide).SetEase(ease);
    // Move and turn last equally long, so the end of the turn can stand for the end of the whole
    // slide.
    auto turn = Tween::RotateLocal(OwnerRef(), rot, kSlide).SetEase(ease);
    if (!deactivate)
        return;
    // The line-up's runner views leave with the HUD: a skip or a cancel would keep them otherwise.
    Ref<SceneObject> canvas = _canvasGo;
    Ref<SelectRoster> roster = _rosterConfig;
    // Captures its own references instead of this, so the callback does not depend on the HUD
    // still existing, and tests each before use.
    turn.OnComplete([canvas, roster] {
        if (canvas)
            canvas->SetActive(false);
        if (roster)
            roster->CleanUp();
    });
}

void CombatHUD::HideCombatHUD()
{
    if (auto rdm = RemoteDataMgr::_inst())
        rdm->UnpauseFreeSpawning();
    Slide(_startPos, _startRot, Ease::InBack, true);
}

void CombatHUD::SetScores(int p1, int p2)
{
    SetText(_myScore, std::to_string(p1));
    SetText(_opponentScore, std::to_string(p2));
}

void CombatHUD::ShowCombatButtons(bool show, bool now)
{
    if (!_bottomBar)
        return;
    // A z of -500 marks the shown position as not yet recorded. It is read before the bar is first
    // moved; read later, it could be the hidden place at y = -4000, and the bar would never come
    // back.
    if (_combatLoc.z == -500)
        _combatLoc = _bottomBar->transform().LocalPosition();
    const Vec3 target = show ? _combatLoc : Vec3(0, -4000, 0);
    if (now)
        _bottomBar->transform().SetLocalPosition(target);
    else
        Tween::MoveLocal(_bottomBar, target, kSlide);
}

void CombatHUD::ShowBattleTickets()
{
    SetActive(_battleTicketObj, true);
    auto rdm = RemoteDataMgr::_inst();
    SetText(_battleTicketsText, LongStaticExtensions::ToFormatString(rdm && rdm->_player ? rdm->_player->tickets : 0));
}

void CombatHUD::EnableHandling(bool interactable)
{
    SetInteractable(_handlingButton, interactable);
}

void CombatHUD::SetP1Health(float value)
{
    // The value scales the bar's width, with 1 as the full bar that ShowCombatHUD sets: 0.25
    // shrinks it to a quarter. It is not clamped here.
    if (_p1Bar)
        Tween::ScaleLocal(_p1Bar, Vec3(value, 1, 1), 0.3f);
}

void CombatHUD::SetP2Health(float value)
{
    if (_p2Bar)
        Tween::ScaleLocal(_p2Bar, Vec3(value, 1, 1), 0.3f);
}

void CombatHUD::OnStartBattleClicked()
{
    if (_buttonLock)
        return;
    // Taken here and not in the coroutine, so the lock holds whatever the moment at which the
    // routine first runs.
    _buttonLock = true;
    if (_handlingButton)
        _handlingButton->Owner().SetActive(true);
    CoroutineMgr::StartCoroutine(DoOnStartBattleClicked());
}

Routine CombatHUD::DoOnStartBattleClicked()
{
    // Without a chosen runner the click is undone after the message: the lock is released and the
    // handling button hidden again. Past this point the lock stays on until the next
    // ShowCombatHUD.
    if (!_rosterConfig || _rosterConfig->GetCombatRoster().empty()) {
        co_yield Sorry("GD_MSG_BATTLE_SELECT_NOMLET");
        _buttonLock = false;
        if (_handlingButton)
            _handlingButton->Owner().SetActive(false);
        co_return;
    }
    AnalyticsMgr::LogGenericEvent(3, "battle", "start");
    // The choice is frozen before StartBattle receives the roster, so the line-up cannot be
    // changed from here during the race.
    SetInteractable(_rosterConfig->_toggleButtonBtn, false);
    SetInteractable(_helpButton, false);
    // Nothing is pressable when a race starts: the first boost window opens the button.
    EnableHandling(false);
    ShowCombatButtons(false, false);
    _rosterConfig->DisableRosterSelection();
    if (auto field = MainUICtrl::_inst())
        co_yield field->StartBattle(_rosterConfig, RefOf(*this));
}

void CombatHUD::OnNextClicked()
{
    if (_buttonLock)
        return;
    _buttonLock = true;
    CoroutineMgr::StartCoroutine(DoOnNextClicked());
}

// Pays for a skip and moves to the next opponent. The count goes up only after a successful
// payment, so a refused one leaves the price as it was.
Routine CombatHUD::DoOnNextClicked()
{
    auto rdm = RemoteDataMgr::_inst();
    // A check on the local balance spares a payment request that would be refused; the payment's
    // own result still decides.
    if (!rdm || !rdm->_player || rdm->_player->sc_bank < rdm->GetSkipCost(_skipCount)) {
        co_yield Sorry("GD_MSG_BATTLE_CANT_SKIP");
        _buttonLock = false;
        AnalyticsMgr::LogGenericEvent(2, "battle", "insufficient_coins_skip");
        co_return;
    }
    auto pay = rdm->PayCoinSkipCost(_skipCount);
    co_yield WithLoadingOverlay(pay);
    // A payment without a result counts as refused, so no skip is given unless success is
    // reported.
    if (!pay.ResultOr(false)) {
        co_yield Sorry("GD_MSG_BATTLE_CANT_SKIP");
        AnalyticsMgr::LogGenericEvent(2, "battle", "insufficient_coins_skip");
        _buttonLock = false;
        co_return;
    }
    ++_skipCount;
    auto field = MainUICtrl::_inst();
    if (!field)
        co_return;
    // The swoops of leaving the track and of the next opponent's arrival.
    co_yield field->LeaveBattleTrack();
    if (field) // a scene reload ends the battle with the track
        co_yield field->ShowNextOpponent();
}

void CombatHUD::OnCancelClicked()
{
    if (_buttonLock)
        return;
    _buttonLock = true;
    CoroutineMgr::StartCoroutine(DoOnCancelClicked());
    AnalyticsMgr::LogGenericEvent(3, "battle", "cancel");
}

Routine CombatHUD::DoOnCancelClicked()
{
    if (auto field = MainUICtrl::_inst()) {
        // Home is shown only after the track has been left; the reference is tested again because
        // the scene may change during the wait.
        co_yield field->LeaveBattleTrack();
        if (field)
            field->BackHome();
    }
    // Leaving the battle takes the skip price back to its first step; going on to another opponent
    // with a skip keeps the raised count.
    _skipCount = 0;
}

void CombatHUD::OnNextBattleClicked()
{
    CoroutineMgr::StartCoroutine(DoOnNextBattleClicked());
}

// Leaves the present track and then opens the combat track again, with no payment and no change to
// _skipCount.
Routine CombatHUD::DoOnNextBattleClicked()
{
    if (auto field = MainUICtrl::_inst()) {
        co_yield field->LeaveBattleTrack();
        if (field)
            field->ShowAsCombatTrack();
    }
}

void CombatHUD::OnHelp()
{
    if (auto info = BattleInfo::Inst())
        info->Toggle();
}

void CombatHUD::OnHandlingClicked()
{
    if (auto field = MainUICtrl::_inst())
        field->OnHandling();
}

// While the roster is open, a click on the object named "Toggler" closes it. The match is by name,
// so renaming that object in the scene would break this.
void CombatHUD::OnPointerClick(const PointerEvent& event)
{
    if (!_rosterConfig || !_rosterConfig->IsShowing())
        return;
    // With no event system the hit stays empty and the click is ignored.
    auto* events = EventSystem::Current();
    auto hit = events ? events->ObjectAt(event.position) : Ref<SceneObject>();
    if (hit && hit->Name() == "Toggler")
        _rosterConfig->ToggleShow(false);
}

} // namespace zb
