#pragma once
/// CombatHUD: the battle HUD, the overlay of the battle view. It shows the opponent (name, level,
/// the chest at stake, the restaurant title), the player's bank and level, the skip cost, the race
/// scores and the roster panel, with the buttons start, skip, cancel, help and handling. The races
/// use its handling button (pressable only inside a boost window, or while the racers overlap
/// after one) and its race banner.
///
/// Each opening pauses free drops once and each HideCombatHUD releases one pause. Start, skip and
/// cancel share one lock: while one runs the others are ignored. OnNextBattleClicked re-shows the
/// battle track with the HUD hidden and leaves no way home, so no control is bound to it.
///
/// One per scene: the first HUD registers itself; a duplicate logs "Duplicated combat hud" and
/// leaves the first one registered.
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class Animator;
class BannerCtrl;
class Button;
class RemoteDataMgr;
class SceneObject;
class SelectRoster;
class Text;

class CombatHUD : public Component, public PointerClickHandler {
public:
    static Ref<CombatHUD> _inst() { return s_inst; }

    Vec3 _startPos{4000, 0, 0}, _startRot{0, 0, 45};
    Ref<SceneObject> _canvasGo;
    Ref<SelectRoster> _rosterConfig;
    Ref<SceneObject> _bottomBar;
    Ref<Text> _opponentChestText, _ownNameText, _opponentNameText, _ownBankText, _ownLevelText, _opponentLevelText,
        _skipCostText, _myScore, _opponentScore, _restaurantNameText, _battleTicketsText;
    Ref<SceneObject> _battleTicketObj;
    Ref<SceneObject> _p1Bar, _p2Bar;
    Ref<Button> _helpButton, _handlingButton;
    Ref<SceneObject> _combatButtonObj, _nextBattleButtonObj, _cancelBattleButtonObj, _battleInfoButtonObj;
    Ref<Button> _toggleBattleButtonObj;
    Ref<SceneObject> _battleHudFingerObj;
    Ref<Animator> _raceShow;
    Ref<BannerCtrl> _banner;
    Ref<RemoteDataMgr> _rdm;
    bool _buttonLock = false;
    int _skipCount = 0;
    Vec3 _combatLoc{0, 0, -500}; ///< z -500: not captured yet

    bool IsActive() const;
    void ShowCombatHUD();
    void HideCombatHUD();
    void SetScores(int p1, int p2);
    void ShowCombatButtons(bool show, bool now);
    void ShowBattleTickets();
    void EnableHandling(bool interactable);
    void SetP1Health(float value);
    void SetP2Health(float value);

    void OnStartBattleClicked();
    void OnNextClicked();
    void OnCancelClicked();
    void OnNextBattleClicked();
    void OnHelp();
    void OnHandlingClicked();
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine DoOnStartBattleClicked();
    Routine DoOnNextClicked();
    Routine DoOnCancelClicked();
    Routine DoOnNextBattleClicked();
    void FillTexts();
    void Slide(Vec3 pos, Vec3 rot, Ease ease, bool deactivate);

    static inline Ref<CombatHUD> s_inst;
};

} // namespace zb
