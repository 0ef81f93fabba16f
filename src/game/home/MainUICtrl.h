#pragma once
/// MainUICtrl: the play field's controller, home side. It holds the pot (the unbanked coins that lap
/// payments raise, reset to the server's count after login, a claim, a purchase and an offline
/// bonus; it is never sent), banks it with the chest's claim, and drops free runners onto the table
/// at random intervals. Everything waits for login. One per scene.
///
/// Its battle side swaps the home track for the battle track, loads an opponent whose runners sit
/// on homes 9 to 11 as defenders, races the player's first roster runners against them one pair at
/// a time, decides each race itself, reports the battle and shows the result screen.
///
/// The concerns live in separate sources: life and the pot, the claim, the free drops, battles.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "game/data/CombatResultModel.h"

namespace zb {

class Camera;
class CoinSplash;
class CombatHUD;
struct Material;
class MeshRenderer;
class SelectRoster;
class ParticleSystem;
class RunnerCtrl;
class SceneObject;
class RemoteDataMgr;

class MainUICtrl : public Component {
public:
    Ref<CoinSplash> _coinSplash;
    bool _pauseFreeDrop = false; ///< free drops wait while set
    int64_t _pot = 0;
    Ref<RemoteDataMgr> _rdm;
    CoroutineHandle _freeDropCo;

    // The battle side.
    Ref<SceneObject> _trackUI;     ///< the track display that slides; rests at the origin
    Ref<SceneObject> _combatTrack; ///< active only in the battle view
    Ref<MeshRenderer> _trackRenderer;
    std::shared_ptr<Material> _enemyMaterial;
    std::shared_ptr<Material> _homeMaterial; ///< taken from the renderer the first time a battle shows
    std::vector<Ref<RunnerCtrl>> _defenders;
    std::vector<Ref<RunnerCtrl>> _attackers;
    Ref<Camera> _mainCam;
    float _originalFOV = 60;
    float _outFOV = 75;
    float _inFOV = 60 * 106.0f / 150;
    TweenHandle _camtween;
    /// The line-up looks further down the table than home and the races, so that the defenders' row
    /// stands clear above the roster panel.
    Vec3 _homeCamPos{0}, _lineUpCamShift{0, -20, 0};
    TweenHandle _campan;
    Vec3 _startPos{4000, 0, 0}, _startRot{0, 0, 45};
    Vec3 _endPos{-4000, 0, 0}, _endRot{0, 0, -45};
    int _enemySlots[5] = {9, 10, 11, 3, 5};
    bool _battleOngoing = false;
    std::vector<CombatActionModel> _actions;
    size_t _currentAction = 0;
    Ref<CombatHUD> _hud;
    Vec3 _cPos{0}, _cRot{0};
    Ref<ParticleSystem> _dieParticle;
    Ref<ParticleSystem> _stealParticle;
    Ref<SceneObject> _collisionParticleTemplate; ///< a collision effect, made per collision
    Ref<RunnerCtrl> _attacker;                   ///< the player's racer of the running race
    Ref<RunnerCtrl> _defender;
    int _lastKillerLevel = 0; ///< the level of the last attacker that won a race

    static Ref<MainUICtrl> _inst() { return s_inst; }

    int64_t Pot() const { return _pot; }
    /// Shows `amount` as the pot (the server's unclaimed coins of a reply).
    void SetPot(int64_t amount);
    void AddToPot(int64_t amount);
    /// The pot becomes the player's unclaimed coins.
    void RefreshPot();
    void UpdateBankedCoinAndPotCoins() { RefreshPot(); }
    /// The rate text: the coins a second of the running runners.
    void UpdateRate();
    /// Banks the pot with the chest's effects, unless the menu shows "0".
    void OnClaimUnbankedButtonClicked();
    CoroutineHandle Claim(bool visualEffect);
    /// Free drops are paused through `_pauseFreeDrop` and the data manager's free-spawn pause.
    void PauseFreeDrop() {}

    void ShowAsHomeTrack();
    void ShowAsCombatTrack();
    CoroutineHandle HideAsCombatTrack();
    /// Hides the home view and loads an opponent; the handle's value is whether one was loaded.
    CoroutineHandle PrepForBattleView(std::string opponentId, std::string fbId);
    CoroutineHandle LoadOpponent(std::string opponentId, std::string fbId);
    CoroutineHandle StartBattle(Ref<SelectRoster> config, Ref<CombatHUD> hud);
    /// Hides the battle HUD and the battle track with their swoops, racers and defenders gone.
    CoroutineHandle LeaveBattleTrack();
    /// After LeaveBattleTrack: loads another opponent and shows it on the battle HUD, or, when none
    /// loads, goes home.
    CoroutineHandle ShowNextOpponent();
    /// The home view with the home HUD and the home music.
    void BackHome();
    /// The next action of the last battle reply, or null at the end.
    const CombatActionModel* GetNextAction();
    CoroutineHandle DoDramaticMoment(Ref<SceneObject> lastGuy);
    void ReturnCam();
    TweenHandle CamTween(float end, float time);

    /// The handling button: the running attacker's handling.
    void OnHandling();
    /// A collision effect at `pos` that goes after half a second.
    void EmitCollisionParticle(Vec3 pos);
    void EmitDieParticle(Vec3 pos);
    void EmitStealParticle(Vec3 pos);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DoStart();
    Routine DoClaim(bool visualEffect);
    /// Brings every running runner's lap up to the clock before a claim.
    void CatchUpLaps();
    /// The lap payments (Unix ms, coins) since a claim began, one list for each claim under way.
    using ClaimPayments = std::vector<std::pair<int64_t, int64_t>>;
    std::vector<std::shared_ptr<ClaimPayments>> _claimPayments;
    Routine DoCoinSplash();
    Routine DoFreeDrop();
    /// The level of the next free drop.
    int FreeDropLevel() const;
    void ShowPot();
    void WakeBattleSide();
    /// Moves the camera to the line-up's view or back to its own place.
    void FrameLineUp(bool lineUp, float time, float delay = 0);
    Routine DoHideHomeTrack();
    Routine DoHideAsCombatTrack();
    Routine DoPrepForBattleView(std::string opponentId, std::string fbId);
    Routine DoLoadOpponent(std::string opponentId, std::string fbId);
    Routine DoStartBattle(Ref<SelectRoster> config, Ref<CombatHUD> hud);
    Routine DoRace(size_t race, Ref<SelectRoster> config, std::shared_ptr<int> wins, std::shared_ptr<int> losses);
    Routine DoReturnHome();
    Routine DoLeaveBattleTrack();
    Routine DoShowNextOpponent();
    Routine DoDramaticMomentRoutine(Ref<SceneObject> lastGuy);
    void SlideTrack(Vec3 pos, Vec3 rot, Ease ease, TweenHandle* rotation = nullptr);

    static inline Ref<MainUICtrl> s_inst;
};

} // namespace zb
