/*
 * Keeps one home's links to its runners and its ghost marker in step. The marker is created once
 * in Start and afterwards only relabelled: SpawnGhost gives it the active runner's level,
 * KillGhost sets it back to 0. The active runner depends on the battle flag, so both the runner
 * field and the flag must be up to date before SpawnGhost is called.
 */
#include "game/home/RunnerHome.h"

#include "engine/scene/SceneObject.h"
#include "framework/pools/Template.h"
#include "game/home/GhostCtrl.h"
#include "game/home/RunnerConfig.h"
#include "game/runners/RunnerCtrl.h"

namespace zb {
namespace {

bool IsRunning(const Ref<RunnerCtrl>& runner)
{
    return runner && runner->_model && runner->_model->is_running;
}

} // namespace

void RunnerHome::Start()
{
    auto db = RunnerConfigDB::_inst();
    if (!db || !db->_config)
        return;
    auto marker = Instantiate(db->_config->_ghostTemplate, &transform());
    if (!marker)
        return;
    _ghostCtrl = marker->GetComponent<GhostCtrl>();
    if (_ghostCtrl)
        _ghostCtrl->SetLevel(0);
    marker->SetName("Ghost: 0");
    marker->transform().SetLocalPosition(Vec3(0));
    marker->transform().SetLocalScale(Vec3(1));
    marker->transform().SetLocalEulerAngles(Vec3(0));
}

void RunnerHome::OnDestroy()
{
    if (_ghostCtrl)
        Destroy(_ghostCtrl->OwnerRef());
}

void RunnerHome::SetActiveRunner(const Ref<RunnerCtrl>& runner)
{
    (_battleMode ? _battleRunner : _homeRunner) = runner;
}

void RunnerHome::SetNewRunner(const Ref<RunnerCtrl>& runner, bool, bool defender)
{
    if (!runner)
        return;
    runner->_home = RefOf(*this);
    (defender ? _battleRunner : _homeRunner) = runner;
    Transform& t = runner->transform();
    t.SetParent(&transform(), false);
    t.SetLocalPosition(Vec3(0));
    t.SetLocalScale(Vec3(1));
    t.SetLocalEulerAngles(_homeRot);
    if (IsRunning(runner))
        SpawnGhost();
    else
        runner->GoHome(true);
}

// Dropping B from home 5 onto A in home 3 leaves B in 3 and A in 5. If 3 was empty this is a plain
// move and 5 ends empty; if 5 has no active runner, nothing changes.
void RunnerHome::SwapRunner(Ref<RunnerHome> otherHome) // by value: callers pass a runner's own _home
{
    if (!otherHome)
        return;
    Ref<RunnerCtrl> a = _runner();
    Ref<RunnerCtrl> b = otherHome->_runner();
    if (!b)
        return;
    SetActiveRunner(b);
    // This can overwrite the very field the caller passed: through a reference, `otherHome` would
    // from here on be this home.
    b->_home = RefOf(*this);
    otherHome->SetActiveRunner(a);
    if (a) {
        a->_home = otherHome;
        // A runner out on the track is left there; its new home only takes over the level marker.
        if (IsRunning(a)) {
            otherHome->SpawnGhost();
        } else {
            a->transform().SetParent(&otherHome->transform(), true);
            a->GoHome(false);
        }
    }
    b->transform().SetParent(&transform(), true);
    b->GoHome(false);
    // Slots are updated last, when both runners are already linked to their new homes.
    if (a)
        a->UpdateSlot();
    b->UpdateSlot();
}

void RunnerHome::SetToBattleMode(bool battle)
{
    if (battle == _battleMode)
        return;
    if (battle) {
        if (_homeRunner)
            _homeRunner->Owner().SetActive(false);
        if (_ghostCtrl)
            _ghostCtrl->Owner().SetActive(false);
        _battleMode = true;
        return;
    }
    // The opponent's runner is only unlinked here, not destroyed. The flag is cleared before
    // SpawnGhost below so that the marker takes the level of the player's own runner.
    _battleRunner = nullptr;
    _battleMode = false;
    if (_homeRunner)
        _homeRunner->Owner().SetActive(true);
    if (_ghostCtrl)
        _ghostCtrl->Owner().SetActive(true);
    if (IsRunning(_homeRunner))
        SpawnGhost();
}

void RunnerHome::SpawnGhost()
{
    Ref<RunnerCtrl> runner = _runner();
    const int level = runner && runner->_model ? runner->_model->Level() : 0;
    if (!_ghostCtrl)
        return;
    _ghostCtrl->Owner().SetName("Ghost: " + std::to_string(level));
    _ghostCtrl->SetLevel(level);
}

void RunnerHome::KillGhost()
{
    if (!_ghostCtrl)
        return;
    _ghostCtrl->Owner().SetName("Ghost: 0");
    _ghostCtrl->SetLevel(0);
}

void RunnerHome::OnPointerClick(const PointerEvent&)
{
    Ref<RunnerCtrl> runner = _runner();
    if (IsRunning(runner))
        runner->GoHome(RefOf(*this), false);
}

} // namespace zb
