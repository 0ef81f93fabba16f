// The battle guidance: the first battle's messages, the roster toggle finger and the battle-end message.
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/Widgets.h"
#include "game/data/GameConfigModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "screens/tutorial/TutorialMgr.h"

namespace zb {
namespace {

std::string TutorialOpponentId()
{
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    const auto config = rdm ? rdm->GameConfig() : nullptr;
    // A missing manager or config gives an empty id, which both callers read as "there is no
    // tutorial opponent".
    return config ? config->tutorial_battle_id : std::string{};
}

void SetInteractable(const Ref<Button>& button, bool interactable)
{
    if (button)
        button->SetInteractable(interactable);
}

} // namespace

CoroutineHandle TutorialMgr::CheckAndShowTutorialForBattle(std::shared_ptr<PlayerModel> opponent)
{
    return Run(DoShowBattleTutorial(std::move(opponent)));
}

Routine TutorialMgr::DoShowBattleTutorial(std::shared_ptr<PlayerModel> opponent)
{
    // The count rises before the tests below, so it includes the battle now starting: with 2
    // stored, they see 3.
    SetBattleTimes(BattleTimes() + 1);
    const std::string tutorialId = TutorialOpponentId();
    // The empty id is ruled out first, otherwise an opponent whose own id is empty would match a
    // missing config.
    if (!EverBattled() && opponent && !tutorialId.empty() && opponent->id == tutorialId) {
        co_yield DoFirstBattleMessages();
        co_return;
    }
    if (BattleTimes() >= 3 && !EverShownStrategyTutorial()) {
        SetEverShownStrategyTutorial(true);
        co_return;
    }
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    // The finger needs at least three battles, a toggle that was never pressed and six runners;
    // with five runners nothing shows.
    if (BattleTimes() < 3 || BattleToggleButtonPressed() || !rdm || rdm->_runners.size() < 6)
        co_return;
    zb::SetActive(_toggleBattleFinger, true);
    // A battle that starts also ends the wait, so the finger does not stay over it. In that case
    // the press preference is still unset and the finger can come back at a later battle.
    co_yield WaitUntil([this] {
        const Ref<MainUICtrl> ui = MainUICtrl::_inst();
        return BattleToggleButtonPressed() || (ui && ui->_battleOngoing);
    });
    zb::SetActive(_toggleBattleFinger, false);
}

void TutorialMgr::SetupForBattle()
{
    SetInteractable(_toggleBattleButtonObj, false);
    zb::SetActive(_combatButtonObj, false);
    zb::SetActive(_nextBattleButtonObj, false);
    zb::SetActive(_cancelBattleButtonObj, false);
    zb::SetActive(_battleInfoButtonObj, false);
}

// Brings back the info, combat and toggle buttons only. The next-battle and cancel buttons that
// SetupForBattle hid are left hidden.
void TutorialMgr::ReenableForBattle()
{
    zb::SetActive(_battleInfoButtonObj, true);
    zb::SetActive(_combatButtonObj, true);
    SetInteractable(_toggleBattleButtonObj, true);
}

Routine TutorialMgr::DoFirstBattleMessages()
{
    SetupForBattle();
    ShowMessage(FindEntry("battle1"));
    // The pause keeps one press from answering two messages: without it, the next wait could see
    // the same frame's press and skip a message unread.
    co_yield 0.5f;
    co_yield WaitUntil(&TutorialMgr::Tapped);
    ShowMessage(FindEntry("battle2"));
    zb::SetActive(_battleEnemyNomletGroup, true);
    co_yield 0.5f;
    co_yield WaitUntil(&TutorialMgr::Tapped);
    ShowMessage(FindEntry("battle3"));
    zb::SetActive(_battleEnemyNomletGroup, false);
    zb::SetActive(_battleMineNomletGroup, true);
    co_yield 0.5f;
    co_yield WaitUntil(&TutorialMgr::Tapped);
    ShowMessage(FindEntry("battle4"));
    zb::SetActive(_battleMineNomletGroup, false);
    co_yield 0.5f;
    co_yield WaitUntil(&TutorialMgr::Tapped);
    HideMessage();
    ReenableForBattle();
    zb::SetActive(_battleHudFingerObj, true);
    // Stored only after the last message. If the routine is stopped earlier, the messages start
    // from "battle1" at the next battle with this opponent.
    SetEverBattled(true);
}

// Tests only who the opponent was, not how the battle ended, so the caller chooses the moment.
CoroutineHandle TutorialMgr::CheckBattleEndWinTutorial()
{
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    const std::string tutorialId = TutorialOpponentId();
    if (!rdm || !rdm->_opponent || tutorialId.empty() || rdm->_opponent->id != tutorialId)
        return {};
    return Run(DoBattleEndTutorial());
}

Routine TutorialMgr::DoBattleEndTutorial()
{
    // Both exits stay locked until the tap, so the player cannot leave the result screen while the
    // message is up.
    SetInteractable(_winGoHomeButton, false);
    SetInteractable(_winNextButton, false);
    // The banner rises above the result screen while it shows, and returns to its place after.
    const int order = _canvas ? _canvas->SortOrder() : 0;
    if (_canvas)
        _canvas->SetSortOrder(_raisedSortOrder);
    ShowMessage(FindEntry("battleEnd"));
    co_yield 0.5f;
    co_yield WaitUntil(&TutorialMgr::Tapped);
    SetInteractable(_winGoHomeButton, true);
    SetInteractable(_winNextButton, true);
    HideMessage();
    if (_canvas)
        _canvas->SetSortOrder(order);
}

} // namespace zb
