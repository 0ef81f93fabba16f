// Dragging a sitting runner over the table, and what dropping it does: send it out, trash it,
// merge it, or change its home.
#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/audio/SFXPlayer.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/HomeMgr.h"
#include "game/home/Markers.h"
#include "game/home/RunnerConfig.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "game/track/SplineTrack.h"

namespace zb {
namespace {

// Turns pointer events into one move of a sitting runner. OnBeginDrag sets `_dragging`, without
// which the other two handlers do nothing; OnDrag follows the drag surface; OnEndDrag looks at the
// object under the pointer and takes the first case that fits. A merge is tried before a swap, and
// a drop that fits no case sends the runner back to its own home. The collider stays off from the
// start of the drag, and the path home turns it on again.
constexpr float kRayLength = 1000;

/// What lies under the pointer, its own collider being off.
Ref<SceneObject> HitUnder(const Ref<Camera>& camera, Vec2 point)
{
    if (!camera)
        return {};
    auto hit = Physics::Raycast(camera->ScreenPointToRay(point), kRayLength);
    return hit && hit->collider ? hit->collider->OwnerRef() : Ref<SceneObject>();
}

} // namespace

void RunnerCtrl::OnBeginDrag(const PointerEvent& event)
{
    if (!OnTable() || IsRunning())
        return;
    _dragging = true;
    _home->SpawnGhost();
    // With its own collider on, the ray cast at the release would hit the dragged runner instead
    // of what lies beneath it.
    SetColliderEnabled(false);
    if (!_mainCam)
        _mainCam = Camera::Main();
    const Vec3 screen = _mainCam ? _mainCam->WorldToScreenPoint(transform().Position()) : Vec3(event.position, 0);
    // Keeps the runner from jumping to the pointer. Grabbed at (100, 200) while its centre is at
    // (110, 205), it starts with an offset of (10, 5), which the tween shrinks to zero within 0.1
    // s.
    _touchOffset = Vec2(screen) - event.position;
    _tweenedOffset = _touchOffset;
    Ref<RunnerCtrl> self = RefOf(*this);
    Tween::Value(self, 1.0f, 0.0f, 0.1f, [self](float value) {
        if (self)
            self->_tweenedOffset = self->_touchOffset * value;
    });
}

void RunnerCtrl::OnDrag(const PointerEvent& event)
{
    if (!_dragging || !_mainCam)
        return;
    const Ray ray = _mainCam->ScreenPointToRay(event.position + _tweenedOffset);
    // Only the drag surface counts here, so homes and other runners do not lift the dragged one.
    // When the ray misses, it stays at its last position.
    if (auto hit = Physics::Raycast(ray, kRayLength, Physics::LayerMask(kDragLayer)))
        transform().SetPosition(hit->point);
}

void RunnerCtrl::OnEndDrag(const PointerEvent& event)
{
    if (!_dragging)
        return;
    _dragging = false;
    // The model or home may have gone during the drag; then there is nothing to drop, and only the
    // collider is restored.
    if (!OnTable()) {
        SetColliderEnabled(true);
        return;
    }
    Ref<SceneObject> target = HitUnder(_mainCam, event.position);
    Ref<TrackStart> start = target ? target->GetComponent<TrackStart>() : nullptr;
    Ref<Trash> trash = target ? target->GetComponent<Trash>() : nullptr;
    Ref<RunnerCtrl> other = target ? target->GetComponent<RunnerCtrl>() : nullptr;
    Ref<RunnerHome> home = target ? target->GetComponent<RunnerHome>() : nullptr;
    // Hitting an occupied home counts as hitting its runner. On the runner's own home this yields
    // the runner itself, which the merge case excludes, so the drop ends in the last branch.
    if (!other && home)
        other = home->_runner();
    if (start && _track) {
        DropOnTrackStart(start->transform().Position());
    } else if (trash) {
        DropOnTrash();
    } else if (other && other->_home && other.Get() != this && !(other->_model && other->_model->is_running)) {
        _home->KillGhost();
        // MergeWithRunner returns false before it changes either runner, so both are intact for
        // the swap.
        if (!MergeWithRunner(other))
            other->_home->SwapRunner(_home);
    } else if (home && !home->_runner()) {
        _home->KillGhost();
        // A home promised to a runner on its way looks empty: the player's runner takes it, and the
        // newcomer lands on another free home instead of finding its promise broken.
        if (auto homes = HomeMgr::_inst())
            homes->ReleaseFreeHome(home->_slot);
        home->SwapRunner(_home);
    } else {
        _home->KillGhost();
        GoHome(_home, false);
    }
}

void RunnerCtrl::DropOnTrackStart(Vec3 at)
{
    // The ghost stays at the home while the runner is out; GoHome removes it. Running starts only
    // when the short move ends, so the lap counts from the start line.
    _track->Parent(transform());
    Tween::RotateLocal(OwnerRef(), {0, 90, 0}, 0.3f);
    Ref<RunnerCtrl> self = RefOf(*this);
    Tween::Move(OwnerRef(), at, 0.1f).OnComplete([self] {
        if (self)
            self->StartRunning();
    });
}

void RunnerCtrl::DropOnTrash()
{
    if (auto rdm = RemoteDataMgr::_inst())
        rdm->TrashRunner(_model);
    // The home lets go of the runner before the object is destroyed, so it keeps no reference to a
    // dead one.
    _home->SetActiveRunner(nullptr);
    _home->KillGhost();
    Destroy(OwnerRef());
}

bool RunnerCtrl::MergeWithRunner(const Ref<RunnerCtrl>& other)
{
    if (!other || !other->_model || other->_model->is_running || !other->_home || !_home)
        return false;
    const int level = RunnerConfigDB::MergeResult(*this, *other);
    auto db = RunnerConfigDB::_inst();
    if (level == -1 || !db)
        return false;
    auto model = std::make_shared<RunnerModel>(level);
    // The new runner takes the place of the one dropped onto, and the dragged runner's home
    // becomes free.
    model->slot = other->_home->_slot;
    Ref<RunnerCtrl> merged = db->InstantiateFromModel(model);
    if (!merged)
        return false;
    merged->_mode = Mode::HOME;
    merged->SetToTrack("main", false);
    if (auto rdm = RemoteDataMgr::_inst())
        rdm->MergeRunners(_model, other->_model, model);
    if (auto sfx = SFXPlayer::_inst())
        sfx->PlaySFX("collide", 0, 1);
    Ref<RunnerHome> target = other->_home;
    target->KillGhost();
    _home->KillGhost();
    target->SetNewRunner(merged, true, false);
    // Clearing both homes takes the old pair off the table: they cannot be dragged while they
    // shrink, and their OnDestroy cannot kill a ghost at a home that now belongs to someone else.
    other->_home = nullptr;
    other->SetColliderEnabled(false);
    _home->SetActiveRunner(nullptr);
    _home = nullptr;
    for (const Ref<RunnerCtrl>& gone : {RefOf(*this), other}) {
        Ref<SceneObject> object = gone->OwnerRef();
        // The objects live on for the 0.3 s of the shrinking, and the callback holds its own
        // reference to each.
        Tween::ScaleLocal(object, Vec3(0), 0.3f).OnComplete([object] { Destroy(object); });
        Tween::RotateLocal(object, {0, 0, 720}, 0.3f);
    }
    Ref<SceneObject> grown = merged->OwnerRef();
    // Copied because this runner is being destroyed, so the callback must not read its members.
    const Vec3 scale = _localScale;
    Tween::ScaleLocal(grown, Vec3(1.5f), 0.1f).OnComplete([grown, scale] {
        if (grown)
            Tween::ScaleLocal(grown, scale, 0.2f);
    });
    return true;
}

} // namespace zb
