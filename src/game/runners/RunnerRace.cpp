// A runner as a racer of a battle: set-up, the start, three laps on the track "defend", the boost
// window of the break points, the handling button's drift, bump and slow-down, and the effects.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/audio/SFXPlayer.h"
#include "game/battle/BannerCtrl.h"
#include "game/battle/CombatHUD.h"
#include "game/battle/SkidMark.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/Markers.h"
#include "game/home/RunnerConfig.h"
#include "game/runners/RunnerCtrl.h"
#include "game/track/BetterDeltaTime.h"
#include "game/track/SplineTrack.h"
#include "net/analytics/AnalyticsMgr.h"

namespace zb {
namespace {

// Scales the track's points, so a point 10 units from the origin becomes 12 and attackers run on
// an outer lane.
constexpr float kAttackerLane = 1.2f;

void PlaySound(const char* name)
{
    if (auto sfx = SFXPlayer::_inst())
        sfx->PlaySFX(name, 0, -1);
}

void EnableHandling(bool interactable)
{
    if (auto hud = CombatHUD::_inst())
        hud->EnableHandling(interactable);
}

} // namespace

// The model's own stats win when their JSON has content, then the config row for its level.
// Without a row the model's empty or null stats come back, so callers have to check for null.
std::shared_ptr<RunnerStatsModel> RunnerCtrl::RaceStats() const
{
    if (!_model)
        return nullptr;
    if (_model->stats && !_model->stats->Json().empty())
        return _model->stats;
    auto config = RunnerConfigDB::_inst();
    auto row = config ? config->GetStatsForLevel(_model->Level()) : nullptr;
    return row ? row : _model->stats;
}

// The collider stays off until StartRacing. Its size is scaled from the current one, so a second
// call on the same runner would scale it again.
void RunnerCtrl::InitializeRacer(Mode mode)
{
    Transform& t = transform();
    if (mode == Mode::ATTACKER) {
        _posScale = kAttackerLane;
        SetToTrack("defend", true);
    } else {
        if (auto homes = HomeMgr::_inst(); homes && _model)
            homes->SetRunnerAtSlot(RefOf(*this), _model->slot, false, true);
        SetToTrack("defend", true);
    }
    if (_collider) {
        _collider->size = Vec3(1.5f * _collider->size.x, 2 * _collider->size.y, _collider->size.z);
        _collider->isTrigger = true;
    }
    if (mode == Mode::ATTACKER) {
        if (_track)
            _track->Place(t, 0);
        const Vec3 at = t.LocalPosition();
        t.SetLocalPosition(Vec3(at.x, at.y, 2 * at.z));
        t.SetLocalScale(_localScale);
        if (_model)
            _model->is_running = false;
    }
    SetColliderEnabled(false);
}

CoroutineHandle RunnerCtrl::GoToStartPosition()
{
    return CoroutineMgr::StartCoroutine(DoGoToStartPosition());
}

Routine RunnerCtrl::DoGoToStartPosition()
{
    if (_mode != Mode::ATTACKER)
        Tween::RotateLocal(OwnerRef(), Vec3(0, 90, 0), 0.3f);
    // The lane scale is the one RaceStep uses, and the start is also the point at fraction 0, so
    // the first race step goes on from here without a jump.
    const Vec3 start = _track ? _track->GetStartPosition() * _posScale : transform().LocalPosition();
    auto move = Tween::MoveLocal(OwnerRef(), start, 0.5f);
    while (move.IsRunning())
        co_yield nullptr;
    co_yield nullptr;
}

void RunnerCtrl::StartRacing()
{
    _laps = kRaceLaps;
    _isRace = true;
    SetColliderEnabled(true);
    _normalizedDistance = 0;
    if (_model)
        _model->is_running = true;
    DriftParticle();
    CoroutineMgr::StartCoroutine(DoSkid(1));
}

// Speeds are in laps a second. The place advances with the speed of the previous step before the
// speed grows: Acceleration 10 adds 0.25 a second, and TopSpeed 100 caps it at 0.25, a lap of 4 s.
void RunnerCtrl::RaceStep()
{
    const float dt = BetterDeltaTime::DT();
    const auto stats = RaceStats();
    const float d = _normalizedDistance + _speed * dt;
    _normalizedDistance = d;
    // A row without race stats still races: acceleration and top speed are at least 1.
    const float a = float(std::max(1, stats ? stats->Acceleration() : 1));
    if (IsRunning()) {
        _speed += a / 40 * dt;
        _speed = std::min(_speed, float(std::max(1, stats ? stats->TopSpeed() : 1)) / 400);
    }
    // The overshoot carries into the next lap: 1.02 becomes 0.02. Clearing is_running stops the
    // acceleration above, which would fight the tween that runs the speed down to 0, and keeps
    // later crossings from finishing the race again.
    if (d > 1) {
        _normalizedDistance = std::fmod(d, 1.0f);
        if (--_laps <= 0 && IsRunning()) {
            _model->is_running = false;
            Ref<RunnerCtrl> self = RefOf(*this);
            Tween::Value(self, _speed, 0, 0.5f, [self](float v) {
                if (self)
                    self->_speed = v;
            });
        }
    }
    if (_track) {
        Transform& t = transform();
        t.SetLocalPosition(_track->Point(_normalizedDistance) * _posScale);
        // Looking at the point just behind gives the same facing as the half turn in
        // SplineTrack::Place on a local track. LookAt takes a world point, hence the parent's
        // transform.
        const Vec3 behind = _track->Point(std::clamp(_normalizedDistance - 0.0001f, 0.0f, 1.0f)) * _posScale;
        const Transform* parent = t.Parent();
        t.LookAt(parent ? parent->TransformPoint(behind) : behind, Vec3(0, 0, -1));
        // The bump offset comes after LookAt, so a bump shifts the runner in or out without
        // turning it.
        t.SetLocalPosition(t.LocalPosition() * _deathOffset);
    }
    // A positive _decel brakes and a negative one boosts. The cap was applied earlier, so a
    // boost's gain above top speed moves a running racer for one step before it is cut back. While
    // _decel is not 0, a loop_time of 5 keeps the speed at 0.1 or more.
    _speed -= _decel * dt;
    const double loopTime = stats ? stats->loop_time : 0;
    if (_decel != 0 && loopTime > 0)
        _speed = std::max(_speed, float(1 / (2 * loopTime)));
}

void RunnerCtrl::OnTriggerEnter(Collider& other)
{
    if (_mode == Mode::DEFENDER)
        return;
    auto runner = other.Owner().GetComponent<RunnerCtrl>();
    if (runner && runner->IsRunning()) {
        _other = runner;
        _canBump = true;
    } else if (other.Owner().GetComponent<BreakPoint>()) {
        Transform* glow = other.Owner().transform().Find("Glow");
        CoroutineMgr::StartCoroutine(DoBoostWindow(glow ? RefOf(glow->Owner()) : Ref<SceneObject>()));
    }
}

Routine RunnerCtrl::DoBoostWindow(Ref<SceneObject> glow)
{
    _canBoost = true;
    EnableHandling(true);
    // The zone lights while a drift pays, and goes dark with the window, however the routine ends.
    if (glow)
        glow->SetActive(true);
    CoroutineMgr::RegisterCleanup([glow] {
        if (glow)
            glow->SetActive(false);
    });
    co_yield kBoostWindow;
    _canBoost = false;
    // The button stays usable while another runner is still in reach to bump.
    if (!_canBump)
        EnableHandling(false);
}

void RunnerCtrl::OnTriggerExit(Collider& other)
{
    if (!other.Owner().GetComponent<RunnerCtrl>())
        return;
    _canBump = false;
    _other = {};
    if (!_canBoost)
        EnableHandling(false);
}

// One click has one effect, chosen in this order: a boost, a bump of a running neighbour, or a
// drift that only slows the runner.
void RunnerCtrl::HandlingClicked()
{
    EnableHandling(false);
    auto hud = CombatHUD::_inst();
    const auto stats = RaceStats();
    Ref<RunnerCtrl> self = RefOf(*this);
    if (_canBoost) {
        if (_anim)
            _anim->Play("drifting");
        if (hud && hud->_banner)
            hud->_banner->ShowDrifting();
        DriftParticle();
        CoroutineMgr::StartCoroutine(DoSkid(0.5f));
        _canBoost = false;
        const float h = float(stats ? stats->Handling() : 0);
        // Handling 10 gives -2, which RaceStep subtracts, so the speed gains 2 a second at first
        // and the gain fades out over 1 s.
        _decel = h / -5;
        Tween::Value(self, h / -5, 0, 1, [self](float v) {
            if (self)
                self->_decel = v;
        });
    } else if (_canBump && _other && _other->IsRunning()) {
        // A roll of 9 kills the other runner, a lower one shows the banner. The other is pushed
        // outward and keeps a fifth of its speed, 0.25 becoming 0.05, while this one swings
        // inward.
        const int roll = Random::Range(0, 10);
        if (roll <= 8 && hud && hud->_banner)
            hud->_banner->ShowBumping();
        _other->Bump(false, false, roll == 9, true);
        _other->_speed *= 0.2f;
        Bump(true, false, false, true);
    } else {
        if (_anim)
            _anim->Play("drifting");
        DriftParticle();
        CoroutineMgr::StartCoroutine(DoSkid(0.5f));
        _decel = 2;
        Tween::Value(self, 2, 0, 0.8f, [self](float v) {
            if (self)
                self->_decel = v;
        });
    }
    PlaySound("handling");
    AnalyticsMgr::LogHUDEvent(3, "handling");
}

// The earlier bump is cancelled first, so one tween at a time writes _deathOffset, the factor on
// the position in RaceStep: at v = 1 it is 0.9 inward and 1.1 outward.
void RunnerCtrl::Bump(bool inward, bool steal, bool die, bool showpart)
{
    (void)steal;
    _bumpTween.Cancel();
    if (die) {
        if (_model)
            _model->is_running = false;
        shouldDie = true;
    }
    _bumpStopped = false;
    _bumpShown = false;
    Ref<RunnerCtrl> self = RefOf(*this);
    const float side = inward ? -0.1f : 0.1f;
    _bumpTween = Tween::Value(self, 0, 1, 0.3f, [self, side](float v) {
                     if (!self || self->_bumpStopped)
                         return;
                     self->_deathOffset = 1 + v * side;
                 }).SetEase(Ease::Punch);
    _bumpTween.OnUpdate([self, showpart](float ratio) {
        if (!self)
            return;
        if (self->_bumpStopped) {
            self->_bumpTween.Cancel();
            return;
        }
        if (ratio <= 0.1f)
            return;
        // This callback runs on many updates, so _bumpShown lets the sound and particles through
        // once per bump, and didDie does the same for the death below.
        if (showpart && !self->_bumpShown) {
            self->_bumpShown = true;
            PlaySound("collide");
            if (auto ctrl = MainUICtrl::_inst())
                ctrl->EmitCollisionParticle(self->transform().Position());
        }
        if (self->shouldDie && !self->didDie) {
            self->_bumpStopped = true;
            self->Die();
        }
    });
}

// Throws the runner 60 units along a diagonal of its own axes. The height of 20 is set in the
// parent's space, so the world target is converted there and back.
void RunnerCtrl::Die()
{
    didDie = true;
    Transform& t = transform();
    Vec3 target = t.Position() + (t.Rotation() * glm::normalize(Vec3(2, 0, 1))) * -60.0f;
    if (const Transform* parent = t.Parent()) {
        Vec3 local = parent->InverseTransformPoint(target);
        local.y = 20;
        target = parent->TransformPoint(local);
    } else {
        target.y = 20;
    }
    PlaySound("die");
    if (_model)
        _model->is_running = false;
    Tween::RotateLocal(OwnerRef(), Vec3(0, 0, 180), 0.5f);
    Ref<SceneObject> owner = OwnerRef();
    Tween::Move(owner, target, 0.8f).OnComplete([owner] {
        if (owner)
            owner->SetActive(false);
    });
}

void RunnerCtrl::DriftParticle()
{
    if (!_driftParticleRoot)
        return;
    _driftParticleRoot->SetActive(false);
    if (_drift1)
        _drift1->Clear();
    if (_drift2)
        _drift2->Clear();
    _driftParticleRoot->SetActive(true);
}

// The skid rides with the runner for the duration, then moves under the track with its world
// placement kept, so the mark stays where it was left. It is checked again after the wait because
// it may have been destroyed meanwhile.
Routine RunnerCtrl::DoSkid(float duration)
{
    auto config = RunnerConfigDB::_inst();
    Ref<SceneObject> skid = config ? config->InstantiateSkid(_mode == Mode::ATTACKER) : Ref<SceneObject>();
    if (!skid)
        co_return;
    Transform& anchor = _anim ? _anim->transform() : transform();
    skid->transform().SetParent(&anchor, false);
    skid->transform().SetLocalPosition(Vec3(0, 0, -2.5f));
    co_yield duration;
    if (!skid)
        co_return;
    skid->transform().SetParent(_track ? &_track->transform() : nullptr, true);
    if (auto mark = skid->GetComponent<SkidMark>())
        mark->Release();
}

} // namespace zb
