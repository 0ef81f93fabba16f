// A runner's life and its lap loop on the home track.
#include "game/runners/RunnerCtrl.h"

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
#include "game/track/BetterDeltaTime.h"
#include "game/track/SplineTrack.h"
#include "game/track/TrackMgr.h"

namespace zb {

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
    if (!_collider)
        _collider = GetComponent<BoxCollider>();
    if (mode != Mode::HOME) {
        InitializeRacer(mode);
        return;
    }
    if (_model) {
        if (auto homes = HomeMgr::_inst())
            homes->SetRunnerAtSlot(RefOf(*this), _model->slot, precacheGhost, false);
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
    if (_track && (IsRunning() || forceReparent))
        _track->Parent(transform());
}

void RunnerCtrl::OffsetForRunningTime()
{
    if (!IsRunning())
        return;
    auto rdm = RemoteDataMgr::_inst();
    const double loopTime = _mode == Mode::HOME && rdm ? rdm->GetLoopTime(*_model)
                            : _model->stats            ? _model->stats->loop_time
                                                       : 0.0;
    if (loopTime <= 0)
        return;
    _normalizedDistance = std::fmod(float(_model->running_seconds) / float(loopTime), 1.0f);
    if (_normalizedDistance > 0.5f)
        _pinged = true;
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
    if (!rdm)
        return;
    const float loopTime = float(rdm->GetLoopTime(*_model));
    if (!(loopTime > 0))
        return;
    const float d = _normalizedDistance + BetterDeltaTime::DT() / loopTime;
    if (d > 1 && _pinged)
        _pinged = false;
    _normalizedDistance = std::fmod(d, 1.0f);
    if (_track) {
        _track->Place(transform(), _normalizedDistance);
        transform().SetLocalPosition(transform().LocalPosition() * _deathOffset);
    }
    if (_normalizedDistance < kPayAt || _pinged)
        return;
    const int64_t earnings = rdm->GetLoopEarnings(*_model);
    if (Owner().ActiveInHierarchy())
        if (auto line = FinishLine::_inst())
            line->Ping(earnings);
    _pinged = true;
    if (auto ctrl = MainUICtrl::_inst())
        ctrl->AddToPot(earnings);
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
    if (_runningParticle->Owner().ActiveSelf() != show)
        _runningParticle->Owner().SetActive(show);
}

} // namespace zb
