// A runner's moves between its home and the track, each with its server call.
#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "platform/Clock.h"

namespace zb {

// Moves a runner between sitting and running and carries it back to a home. Starting and stopping
// change the model first, then send the call, then refresh the displayed rate, so both later steps
// see the new state. GoHome stops a running table runner by itself before it reattaches it.
void RunnerCtrl::StartRunning()
{
    if (!_model)
        return;
    _normalizedDistance = 0;
    _runMs = 0;
    _lapAt = _lapSince = Clock::Current().UnixMillis();
    _model->running_seconds = 0;
    _model->last_updated_at = _lapAt;
    _model->is_running = true;
    if (auto rdm = RemoteDataMgr::_inst())
        rdm->StartRunning(_model);
    if (auto ctrl = MainUICtrl::_inst())
        ctrl->UpdateRate();
}

void RunnerCtrl::StopRunning()
{
    if (!_model)
        return;
    // Must come before the flag is cleared: the lap only advances on a running runner, and pay
    // points passed since the last frame would otherwise be lost.
    CatchUpLap();
    _model->is_running = false;
    if (auto rdm = RemoteDataMgr::_inst())
        rdm->StopRunning(_model);
    if (auto ctrl = MainUICtrl::_inst())
        ctrl->UpdateRate();
}

void RunnerCtrl::GoHome(bool now)
{
    GoHome(_home, now);
}

void RunnerCtrl::GoHome(Ref<RunnerHome> home, bool now)
{
    if (home)
        home->KillGhost();
    // Set before StopRunning, whose catch-up requires a home.
    _home = home;
    if (IsRunning() && _mode == Mode::HOME)
        StopRunning();
    Transform& t = transform();
    if (now) {
        if (!_home) {
            t.SetLocalPosition(Vec3(0));
        } else {
            t.SetParent(&_home->transform(), false);
            t.SetLocalPosition(Vec3(0));
            t.SetLocalScale(_localScale);
            t.SetLocalEulerAngles(_homeRot);
        }
        SetColliderEnabled(true);
        return;
    }
    if (!_home) {
        SetColliderEnabled(true);
        return;
    }
    // Unlike the immediate case, the runner keeps its place in the world here and glides from
    // there to the home's origin.
    t.SetParent(&_home->transform(), true);
    Tween::RotateLocal(OwnerRef(), _homeRot, 0.3f).SetEase(Ease::OutBack);
    Ref<RunnerCtrl> self = RefOf(*this);
    // The collider returns only on arrival, so during the 0.3 s flight the runner is no drop
    // target.
    Tween::MoveLocal(OwnerRef(), Vec3(0), 0.3f).SetEase(Ease::OutSine).OnComplete([self] {
        if (self)
            self->SetColliderEnabled(true);
    });
}

void RunnerCtrl::UpdateSlot()
{
    // An unchanged slot sends nothing, so repeated calls cost no server traffic.
    if (!_home || !_model || _mode != Mode::HOME || _model->slot == _home->_slot)
        return;
    _model->slot = _home->_slot;
    if (auto rdm = RemoteDataMgr::_inst())
        rdm->UpdateRunnerSlot(_model);
}

} // namespace zb
