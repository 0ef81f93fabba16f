#pragma once
/// RunnerCtrl: the behaviour of every runner object. In HOME mode it belongs to a home of the
/// table: it sits there, or, sent out by the player, runs laps on the track "main" and pays one
/// lap's coins into the pot at three quarters of every lap. The player drags a sitting runner: onto
/// the track start to send it out, onto the bin to delete it, onto a sitting runner of its level to
/// merge the two into one of the next level, onto another runner or an empty home to change homes.
///
/// No server reply changes a runner on the table: each move's call is sent and its local effect
/// stands. A runner with no model or no home ignores updates and drags.
///
/// In ATTACKER or DEFENDER mode it is a racer of a battle on the track "defend": three laps,
/// accelerating to its level's top speed; the player's racer answers the handling button with a
/// drift boost inside a break point's boost window, a bump while it overlaps the other racer, and a
/// slow-down otherwise.
///
/// The concerns live in separate sources: life and the lap loop, the moves between home and track,
/// dragging with merging, and racing.
#include <memory>

#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "framework/update/Updatable.h"
#include "game/data/RunnerModel.h"

namespace zb {

class Animator;
class BoxCollider;
class Collider;
class Camera;
class ParticleSystem;
class RunnerHome;
class SceneObject;
class SplineTrack;

class RunnerCtrl : public Component, public IUpdatable, public IStartable, public DragHandler {
public:
    enum class Mode { HOME = 0, ATTACKER = 1, DEFENDER = 2 };

    /// The physics layer of the table's drag surface.
    static constexpr int kDragLayer = 9;
    /// The coins of a lap are paid at this lap fraction.
    static constexpr float kPayAt = 0.75f;

    Ref<Camera> _mainCam;
    RunnerModelPtr _model;
    Ref<RunnerHome> _home;
    Mode _mode = Mode::HOME;
    Ref<BoxCollider> _collider;
    float _normalizedDistance = 0;
    Vec3 _homeRot{0, 225, 0};
    Vec3 _localScale{1, 1, 1};
    Ref<ParticleSystem> _runningParticle; ///< shown while it runs during a speed boost
    Vec2 _touchOffset{0};
    Vec2 _tweenedOffset{0};
    float _deathOffset = 1;
    /// HOME mode: its place on the lap in boosted milliseconds, as of `_lapAt` (Unix ms). The lap
    /// follows the game's clock, which the server counts by as well; a lap's coins are paid when
    /// the place passes three quarters of it.
    double _runMs = 0;
    int64_t _lapAt = 0;
    int64_t _lapSince = 0; ///< when `_runMs` was last taken from the model or the server
    Ref<SplineTrack> _track;
    Ref<Animator> _anim;
    Ref<ParticleSystem> _drift1, _drift2;
    Ref<SceneObject> _driftParticleRoot;

    // The race half.
    static constexpr int kRaceLaps = 3;
    static constexpr float kBoostWindow = 0.25f; ///< seconds the handling button gives a drift
    float _posScale = 1;                         ///< lane factor on track points
    bool _canBump = false;                       ///< a running racer overlaps this one
    bool _canBoost = false;                      ///< the boost window is open
    Ref<RunnerCtrl> _other;                      ///< the overlapping racer
    bool shouldDie = false;                      ///< knocked out: must play its death
    bool didDie = false;
    TweenHandle _bumpTween;
    int _laps = 0; ///< laps still to run
    bool _isRace = false;
    float _speed = 0; ///< lap fractions per second
    float _decel = 0; ///< lap fractions per second squared; negative speeds up

    void Initialize(Mode mode, RunnerModelPtr model, bool precacheGhost);
    void SetToTrack(const std::string& id, bool forceReparent);
    /// Puts a running runner at the lap fraction its running time gives; from here on it pays each
    /// three-quarter point that it passes.
    void OffsetForRunningTime();
    void StartRunning();
    void StopRunning();
    /// Brings a running home runner's lap up to the clock, paying the pay points it passed: the
    /// server counts to the moment of a stop or a claim, so the pot must too.
    void CatchUpLap();
    /// Puts a running home runner where the server has it (`seconds` of boosted running at `at`,
    /// Unix ms) and brings it up to the clock.
    void RestartLapAt(double seconds, int64_t at);
    /// A speed boost that the server started at `start` arrived after the runner had run on at its
    /// own pace: the part of the window already run is run again boosted, paying what it passes.
    void TakeLateSpeedBoost(int64_t start, int64_t end, float multiplier);
    void GoHome(bool now);
    void GoHome(Ref<RunnerHome> home, bool now);
    /// Stores and sends the home's slot when it changed.
    void UpdateSlot();
    /// Merges with `otherRunner` into one runner of the next level; false when they do not merge.
    bool MergeWithRunner(const Ref<RunnerCtrl>& otherRunner);

    CoroutineHandle GoToStartPosition();
    Routine DoGoToStartPosition();
    void StartRacing();
    void HandlingClicked();
    void Bump(bool inward, bool steal, bool die, bool showpart);
    void Die();
    void DriftParticle();
    Routine DoSkid(float duration);
    /// The race stats row: the model's, or its level's configured row when the model's has none.
    std::shared_ptr<RunnerStatsModel> RaceStats() const;

    void CustomStart() override;
    float CustomUpdate() override;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsRunning() const { return _model && _model->is_running; }
    /// HOME mode with a model and a home: what dragging and the lap loop need.
    bool OnTable() const;
    void RunLap();
    /// The coin pop and the pot for a lap payment.
    void PayIntoPot(int64_t earnings);
    void ShowRunningParticle();
    void DropOnTrackStart(Vec3 at);
    void DropOnTrash();
    void SetColliderEnabled(bool enabled);
    void InitializeRacer(Mode mode);
    void RaceStep();
    Routine DoBoostWindow(Ref<SceneObject> glow);
    bool _bumpStopped = false;
    bool _bumpShown = false;
    bool _dragging = false;
};

} // namespace zb
