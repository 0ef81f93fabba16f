// A runner's life and its lap loop on the home track.
#include "game/runners/RunnerCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "framework/update/UpdateMgr.h"
#include "framework/util/L.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/FinishLine.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerHome.h"
#include "game/track/SplineTrack.h"
#include "game/track/TrackMgr.h"
#include "platform/Clock.h"

namespace zb {

// Sets a runner up for its mode and advances it every frame: Initialize prepares a table runner or
// a racer, and CustomUpdate then picks RunLap or RaceStep. On the table, `_runMs` is the distance
// run and `_lapAt` the moment up to which it is counted; the model's running time and timestamp
// are rewritten from these two. RunLap and TakeLateSpeedBoost both hand their coins to PayIntoPot.
// SetToTrack has to precede OffsetForRunningTime, which places the runner on the track found
// there.
void RunnerCtrl::Awake()
{
    _mainCam = Camera::Main();
    _collider = GetComponent<BoxCollider>();
    UpdateMgr::Register(*this, 0, 0);
    int found = 0;
    for (const auto& particles : Owner().GetComponentsInChildren<ParticleSystem>(true)) {
        SceneObject* parent = particles->Owner().ParentObject();
        // The crying look's tears are no drift effect.
        const bool tears = particles->material && particles->material->name.starts_with("particle_cry");
        // A drift effect is recognised by its switched-off parent. The first one found also
        // supplies the root object, the second fills `_drift2`, and further ones are only logged.
        if (!parent || parent->ActiveSelf() || tears)
            continue;
        if (found == 0) {
            _drift1 = particles;
            _driftParticleRoot = RefOf(*parent);
        } else if (found == 1) {
            _drift2 = particles;
        } else {
            L::e("Engine", "Unknown Particle System", this);
        }
        ++found;
    }
}

void RunnerCtrl::CustomStart()
{
    _anim = Owner().GetComponentInChildren<Animator>(true);
}

void RunnerCtrl::OnDestroy()
{
    // Only a table runner has a ghost to clear at its home; a racer leaves homes alone.
    if (_home && _mode == Mode::HOME)
        _home->KillGhost();
    UpdateMgr::Unregister(this);
}

bool RunnerCtrl::OnTable() const
{
    return _mode == Mode::HOME && _model && _home;
}

void RunnerCtrl::SetColliderEnabled(bool enabled)
{
    if (_collider)
        _collider->SetEnabled(enabled);
}

void RunnerCtrl::Initialize(Mode mode, RunnerModelPtr model, bool precacheGhost)
{
    _model = std::move(model);
    _mode = mode;
    // Covers a call that comes before Awake has fetched the collider.
    if (!_collider)
        _collider = GetComponent<BoxCollider>();
    if (mode != Mode::HOME) {
        InitializeRacer(mode);
        return;
    }
    if (_model) {
        if (auto homes = HomeMgr::_inst())
            homes->SetRunnerAtSlot(RefOf(*this), _model->slot, precacheGhost, false);
        // A running runner keeps its collider off, so rays pass through it; GoHome switches it on
        // again.
        if (_model->is_running)
            SetColliderEnabled(false);
    }
    if (_collider)
        _collider->isTrigger = false;
    SetToTrack("main", false);
    OffsetForRunningTime();
}

void RunnerCtrl::SetToTrack(const std::string& id, bool forceReparent)
{
    auto tracks = TrackMgr::_inst();
    _track = tracks ? tracks->GetTrack(id) : Ref<SplineTrack>();
    // A sitting runner only remembers the track and stays under its home. It is moved under the
    // track when it runs or when the caller forces it.
    if (_track && (IsRunning() || forceReparent))
        _track->Parent(transform());
}

void RunnerCtrl::OffsetForRunningTime()
{
    if (!IsRunning())
        return;
    if (_mode == Mode::HOME) {
        _runMs = RemoteDataMgr::RunMillis(_model->running_seconds);
        // Counting resumes at the model's timestamp, not at the present. If that lies 5 s back,
        // the next RunLap covers those 5000 ms; without a timestamp it starts now.
        _lapAt = _lapSince = _model->last_updated_at > 0 ? _model->last_updated_at : Clock::Current().UnixMillis();
    }
    const double loopTime = _model->stats ? _model->stats->loop_time : 0.0;
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(loopTime > 0))
        return;
    // Whole laps drop out: 25 s of running with a 10 s loop gives 2.5, so the runner stands at 0.5
    // of the lap.
    _normalizedDistance = std::fmod(float(_model->running_seconds) / float(loopTime), 1.0f);
    if (_track)
        _track->Place(transform(), _normalizedDistance);
}

float RunnerCtrl::CustomUpdate()
{
    if (OnTable() && _model->is_running)
        RunLap();
    else if (_mode != Mode::HOME && (IsRunning() || _isRace))
        RaceStep();
    ShowRunningParticle();
    return UpdateMgr::RunAgainNextFrame;
}

void RunnerCtrl::RunLap()
{
    auto rdm = RemoteDataMgr::_inst();
    if (!rdm || !_model->stats || !(_model->stats->loop_time > 0))
        return;
    const int64_t now = Clock::Current().UnixMillis();
    if (now <= _lapAt)
        return; // the same moment, or a clock set back: the runner waits for it
    const int64_t earnings = rdm->RunLaps(*_model, _runMs, _lapAt, now);
    // Moved up to `now` after each count, so the next call covers only later time and no stretch
    // is paid twice.
    _lapAt = now;
    _model->running_seconds = _runMs / 1000.0;
    _model->last_updated_at = now;
    // `_runMs` is in milliseconds and `loop_time` in seconds, hence the factor 1000. The remainder
    // is taken in double before narrowing, which keeps the fraction exact after long runs.
    _normalizedDistance = float(std::fmod(_runMs / (_model->stats->loop_time * 1000.0), 1.0));
    if (_track) {
        _track->Place(transform(), _normalizedDistance);
        transform().SetLocalPosition(transform().LocalPosition() * _deathOffset);
    }
    PayIntoPot(earnings);
}

void RunnerCtrl::PayIntoPot(int64_t earnings)
{
    if (earnings <= 0)
        return;
    // The coin pop needs a visible runner, but the pot below is credited either way.
    if (Owner().ActiveInHierarchy())
        if (auto line = FinishLine::_inst())
            line->Ping(earnings);
    if (auto ctrl = MainUICtrl::_inst())
        ctrl->AddToPot(earnings);
}

void RunnerCtrl::RestartLapAt(double seconds, int64_t at)
{
    if (!OnTable() || !IsRunning())
        return;
    _runMs = RemoteDataMgr::RunMillis(seconds);
    // `at` usually lies in the past, and the RunLap that follows covers the time from there to
    // now. If it lies ahead of the clock, RunLap returns and the runner waits.
    _lapAt = _lapSince = at;
    RunLap();
}

void RunnerCtrl::TakeLateSpeedBoost(int64_t start, int64_t end, float multiplier)
{
    auto rdm = RemoteDataMgr::_inst();
    if (!rdm || !OnTable() || !IsRunning())
        return;
    // Only the part of the boost that overlaps the stretch already run is made up. With a boost
    // from 1000 to 9000, `_lapSince` 3000 and `_lapAt` 6000, that is 3000 to 6000.
    const int64_t from = std::max(start, _lapSince), to = std::min(end, _lapAt);
    if (from >= to || !(multiplier > 1))
        return;
    const double before = _runMs;
    const double lapMs = _model->stats ? _model->stats->loop_time * 1000.0 : 0.0;
    // The stretch was already run once at normal pace, so only the surplus is added: 3000 ms at
    // multiplier 2 adds 3000 ms. `_lapAt` stays, because no new clock time is counted.
    _runMs += double(to - from) * (double(multiplier) - 1.0);
    _model->running_seconds = _runMs / 1000.0;
    const int64_t earnings = rdm->PaidBetween(*_model, before, _runMs, lapMs);
    PayIntoPot(earnings);
}

void RunnerCtrl::CatchUpLap()
{
    if (OnTable() && IsRunning())
        RunLap();
}

void RunnerCtrl::ShowRunningParticle()
{
    if (!_runningParticle)
        return;
    bool show = IsRunning() && _mode == Mode::HOME;
    if (show) {
        auto rdm = RemoteDataMgr::_inst();
        show = rdm && rdm->_player && rdm->_player->InSpeedBoostInEffect();
    }
    // Checked every frame, so the object is switched only when its state differs.
    if (_runningParticle->Owner().ActiveSelf() != show)
        _runningParticle->Owner().SetActive(show);
}

} // namespace zb
