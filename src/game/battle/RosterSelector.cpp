// One roster slot: its runner view and the drag that exchanges two slots.
#include "engine/anim/Tween.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/SelectRoster.h"
#include "game/views/NomletUI.h"

namespace zb {
namespace {

constexpr float kSettle = 0.2f;

// Eases a view to a local position, overshooting slightly before it rests. A missing view is
// skipped, so callers can pass the result of Dragged() unchecked.
void Settle(const Ref<SceneObject>& view, Vec3 local)
{
    if (view)
        Tween::MoveLocal(view, local, kSettle).SetEase(Ease::OutBack);
}

} // namespace

void RosterSelector::Awake()
{
    if (!_nomletUI)
        _nomletUI = Owner().GetComponentInChildren<NomletUI>(true);
    if (!_rosterCtrl)
        _rosterCtrl = Owner().GetComponentInParent<SelectRoster>();
}

// Stores the model before spawning the view for its level. A null model empties the slot through
// CleanUp, which is how Initialize clears slots beyond the last runner.
void RosterSelector::AssignRunner(RunnerModelPtr model)
{
    _model = std::move(model);
    if (_model)
        SetRunner(_model->Level());
    else
        CleanUp();
}

void RosterSelector::SetRunner(int level)
{
    if (_nomletUI)
        _nomletUI->SpawnNomlet(level, "");
}

// Removes the spawned nomlet but keeps the view reference, so a later SetRunner can fill the same
// slot again.
void RosterSelector::CleanUp()
{
    if (_nomletUI)
        _nomletUI->DestroyNomlet();
    _model = nullptr;
}

Ref<SceneObject> RosterSelector::Dragged() const
{
    if (_picture)
        return _picture->OwnerRef();
    return _nomletUI ? _nomletUI->OwnerRef() : Ref<SceneObject>();
}

// Decides whether the gesture counts. When editing is off or there is nothing to move, _didDrag
// stays false, and OnDrag and OnEndDrag then ignore the rest of the gesture.
void RosterSelector::OnBeginDrag(const PointerEvent& event)
{
    (void)event;
    auto view = Dragged();
    if (!_rosterCtrl || !_rosterCtrl->_canEditRoster || !view)
        return;
    _didDrag = true;
    // The resting place in the slot: a failed drop returns here, and after an exchange the
    // incoming view settles here.
    _orig = view->transform().LocalPosition();
    _dragDelta = Vec3(0);
    if (_picture) {
        // The slot is drawn last, so the picture passes over its neighbours.
        Transform* slot = _picture->Owner().transform().Parent();
        if (slot && slot->Parent())
            slot->SetSiblingIndex(slot->Parent()->ChildCount() - 1);
        return;
    }
    auto camera = Camera::Main();
    const Vec3 world = _nomletUI->transform().Position();
    // Keeps the view's screen position, including its depth, so that OnDrag can add pointer
    // movement in pixels and convert the sum back to a world position.
    screenPoint = camera ? camera->WorldToScreenPoint(world) : world;
    _dragDelta = Vec3(0);
}

void RosterSelector::OnDrag(const PointerEvent& event)
{
    if (!_didDrag || !Dragged())
        return;
    // Movement is summed and applied to the starting point each time, so the position depends on
    // the whole drag and not on where the last call left the view.
    _dragDelta += Vec3(event.delta, 0);
    if (_picture) {
        const Canvas* canvas = _picture->Owner().GetComponentInParent<Canvas>().Get();
        // Pointer movement is in screen pixels but the picture's position is in canvas units. At a
        // scale factor of 2, a drag of 100 pixels moves the picture 50 units; a missing canvas or
        // a zero factor counts as 1.
        const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
        _picture->Owner().transform().SetLocalPosition(_orig + _dragDelta / scale);
        return;
    }
    if (!_nomletUI)
        return;
    if (auto camera = Camera::Main())
        _nomletUI->transform().SetPosition(camera->ScreenToWorldPoint(screenPoint + _dragDelta));
}

void RosterSelector::OnEndDrag(const PointerEvent& event)
{
    if (!_didDrag)
        return;
    _didDrag = false;
    auto* events = EventSystem::Current();
    Ref<SceneObject> hit = events ? events->ObjectAt(event.position) : Ref<SceneObject>();
    // The object under the pointer may be a child of a slot, so the slot is looked up through its
    // parents.
    Ref<RosterSelector> target = hit ? hit->GetComponentInParent<RosterSelector>() : Ref<RosterSelector>();
    // A drop outside the slots or on this same slot exchanges nothing, and the view eases back to
    // where the drag began.
    if (target && target.Get() != this)
        ExchangeWith(*target);
    else
        Settle(Dragged(), _orig);
}

// Swaps models, views and pictures between two slots, then hangs each moved object under its new
// slot and eases it into place. The runner list itself is not reordered; only the slots know the
// new arrangement.
void RosterSelector::ExchangeWith(RosterSelector& target)
{
    // Must be read before the swaps: afterwards target.Dragged() would give the object that came
    // from this slot.
    const Vec3 targetLocal = target.Dragged() ? target.Dragged()->transform().LocalPosition() : Vec3(0);
    std::swap(_model, target._model);
    std::swap(_nomletUI, target._nomletUI);
    if (_picture && target._picture) {
        std::swap(_picture, target._picture);
        // After the swap, the target's picture is the one still under this slot, so its parent is
        // this slot. Both parents are read before either picture moves; reading the second one
        // later would return the parent just assigned.
        Transform* mySlot = target._picture->Owner().transform().Parent();
        Transform* targetSlot = _picture->Owner().transform().Parent();
        _picture->Owner().transform().SetParent(mySlot, true);
        target._picture->Owner().transform().SetParent(targetSlot, true);
        Settle(Dragged(), _orig);
        Settle(target.Dragged(), targetLocal);
        return;
    }
    // After the swap each view still hangs under the other slot.
    Transform* mySlot = target._nomletUI ? target._nomletUI->transform().Parent() : nullptr;
    Transform* targetSlot = _nomletUI ? _nomletUI->transform().Parent() : nullptr;
    if (_nomletUI && mySlot)
        _nomletUI->transform().SetParent(mySlot, true);
    if (target._nomletUI && targetSlot)
        target._nomletUI->transform().SetParent(targetSlot, true);
    Settle(Dragged(), _orig);
    Settle(target.Dragged(), targetLocal);
}

} // namespace zb
