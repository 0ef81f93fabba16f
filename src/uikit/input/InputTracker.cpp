/*
 * Runs a pointer's turn: asks whether the pointer counts, gets its ray, has the ray tested against
 * the panels and compares the answer with the focus kept from the last turn. CustomUpdate picks
 * one of two routes that meet in PostUpdate: the direct one tests and reacts in the same turn, the
 * threaded one starts a job and reacts in OnFinish when the result arrives. PreUpdate ends the
 * focus while the pointer is inactive. The float returned is the wait before the next turn,
 * IDLE_UPDATE when there is nothing to follow.
 */
#include "uikit/input/InputTracker.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "framework/update/UpdateMgr.h"
#include "framework/util/L.h"
#include "uikit/input/PointerState.h"
#include "uikit/input/ZenthoUIInput.h"

namespace zb {
namespace {

/// The main camera's ray through a screen point; without a camera a ray that meets nothing.
Ray CameraRay(Vec2 screenPoint)
{
    if (Ref<Camera> camera = Camera::Main())
        return camera->ScreenPointToRay(screenPoint);
    return Ray{Vec3(0), Vec3(0)};
}

} // namespace

InputTracker::InputTracker(SceneObject* pointerTemplate)
{
    IDLE_UPDATE = 0.11f;
    // The panels make their trackers without a template; a given one is kept as the visual when it
    // carries one.
    if (pointerTemplate)
        for (const auto& c : pointerTemplate->Components())
            if (auto* pointer = dynamic_cast<IPelmorUIPointer*>(c.get())) {
                _pointer = pointer;
                _pointerInstance = RefOf(*pointerTemplate);
                break;
            }
    if (_pointer)
        _pointer->Hide();
}

bool InputTracker::HasFocusedCanvas() const
{
    return bool(_focusUIEvent);
}

bool InputTracker::HasFocusedObject() const
{
    return bool(_focusObject);
}

void InputTracker::Begin()
{
    // Asked here and not in the constructor, where the derived class's override can't be reached
    // yet.
    _inputType = GetInputType();
    UpdateMgr::Register(*this, ZenthoUIInput::_isMultiThreaded ? -1999.0f : 0.0f, 0);
    _registered = true;
}

void InputTracker::Destroy()
{
    // The flag keeps a second call from unregistering again. A job in flight stays in _job, which
    // tells ZenthoUIInput::OnDestroy to keep the tracker until delivery.
    if (_registered)
        UpdateMgr::Unregister(this);
    _registered = false;
    if (_pointerInstance)
        zb::Destroy(_pointerInstance);
    _pointer = nullptr;
}

float InputTracker::CustomUpdate()
{
    return ZenthoUIInput::_isMultiThreaded ? MultiThreadedUpdate() : SingleThreadedUpdate();
}

float InputTracker::MultiThreadedUpdate()
{
    // One test at a time, so that the focus takes results in the order of their rays.
    if (_job)
        return 0;
    // PostUpdate chose this wait inside the job's callback, which can't return it to the update
    // manager. It is handed over once; the turn after it casts again.
    if (_nextUpdate != 0) {
        const float next = _nextUpdate;
        _nextUpdate = 0;
        return next;
    }
    if (PreUpdate())
        return IDLE_UPDATE;
    // Held weakly: the panels keep a tracker whose test is in flight until it is delivered
    // (ZenthoUIInput::_retiring), and a job that is never delivered keeps no tracker alive.
    std::weak_ptr<InputTracker> weak = weak_from_this();
    // When the test is delivered at once, OnFinish runs inside this call, and the null returned
    // leaves _job empty.
    _job = ZenthoUIInput::CheckCollisionAsync(GetRay(), [weak](ZenthoUIInput::CollisionResult* result) {
        std::shared_ptr<InputTracker> self = weak.lock();
        if (!self)
            return;
        if (!result) {
            self->OnFinish(nullptr, Ray{});
            return;
        }
        Hit hit{result->_uiEvent, result->_uiEventDistance, result->_receiver, result->_hitPosition, true};
        self->OnFinish(&hit, result->_ray);
    });
    return 0;
}

void InputTracker::OnFinish(const Hit* result, const Ray& ray)
{
    _job.reset();
    // This may drop the last lasting owner; the shared pointer in the callback keeps the tracker
    // alive to the end of the method.
    std::erase_if(ZenthoUIInput::_retiring, [this](const std::shared_ptr<InputTracker>& t) { return t.get() == this; });
    if (result)
        _nextUpdate = PostUpdate(ray, result);
    else
        L::e("UI", "No result...");
}

float InputTracker::SingleThreadedUpdate()
{
    if (PreUpdate())
        return IDLE_UPDATE;
    return PostUpdate(GetRay(), nullptr);
}

void InputTracker::Send(ZenthoUIInputReceiver& receiver, InputEvent event, Vec3 current, Vec3 start)
{
    receiver.OnEvent(_inputType, event, current, start);
}

void InputTracker::ExitFocus()
{
    if (ZenthoUIInputReceiver* focus = _focusObject.Get())
        Send(*focus, InputEvent::Exit, _currentLocalPosition, _dragStartPosition);
}

bool InputTracker::PreUpdate()
{
    if (IsActive())
        return false;
    if (_pointer)
        _pointer->Hide();
    ExitFocus();
    _focusObject.Reset();
    _wasPressedWhenFocus = false;
    _isDragged = false;
    _focusUIEvent.Reset();
    return true;
}

float InputTracker::PostUpdate(const Ray& ray, const Hit* asyncResult)
{
    float distance = 0;
    Ref<ZenthoUIInput> panel;
    if (asyncResult) {
        panel = asyncResult->panel;
        distance = asyncResult->distance;
    } else
        panel = ZenthoUIInput::GetZenthoUIEvent(ray, distance);

    // The turn that gains a panel stops there, even when the async result already names a
    // receiver. A button held at this moment is noted as an old press.
    if (!HasFocusedCanvas()) {
        _focusUIEvent = panel;
        _wasPressedWhenFocus = IsPressed();
        _isDragged = false;
        if (!panel)
            return IDLE_UPDATE;
        if (_pointer) {
            _pointer->Show();
            _pointer->SetPosition(ray.origin, ray.At(distance), nullptr);
        }
        return 0; // the receivers come at the next turn
    }

    _focusUIEvent = panel;
    if (!panel) {
        // Leaving every panel ends the focus, so that its Exit is sent once.
        ExitFocus();
        _focusObject.Reset();
        _isDragged = false;
        if (_pointer)
            _pointer->Hide();
        return 0;
    }
    if (_pointer)
        _pointer->SetPosition(ray.origin, ray.At(distance), &panel->Owner());

    Ref<ZenthoUIInputReceiver> receiver;
    Vec3 p(0);
    if (asyncResult) {
        receiver = asyncResult->receiver;
        p = asyncResult->position;
    } else
        receiver = panel->GetReceiver(ray, p);

    if (!(receiver == _focusObject)) {
        // Exit goes out before the positions are overwritten, so the old receiver gets its own
        // last position and not a point in the new one's space. With no new receiver, Exit is sent
        // alone.
        ExitFocus();
        if (ZenthoUIInputReceiver* r = receiver.Get()) {
            _dragStartPosition = _currentLocalPosition = p;
            Send(*r, InputEvent::Enter, p, p);
            _wasPressedWhenFocus = IsPressed();
        }
        _focusObject = receiver;
        // A press made on the old receiver never releases onto the new one.
        _isDragged = false;
    } else
        _currentLocalPosition = p;

    ZenthoUIInputReceiver* focus = _focusObject.Get();
    if (!focus) {
        _wasPressedWhenFocus = IsPressed();
        _isDragged = false;
        return 0;
    }
    // An old press blocks everything until it ends. On that turn the code falls through with
    // _isDragged false, so no Released follows a press the receiver never got.
    if (_wasPressedWhenFocus) {
        if (IsPressed())
            return 0;
        _isDragged = false;
        _wasPressedWhenFocus = false;
    }
    // _isDragged means that Pressed has been sent. A press at x = 10 that moves to 14 and lifts
    // there gives Pressed (10, start 10), Dragging (14, start 10) and Released (14, start 10).
    if (IsPressed()) {
        if (_isDragged)
            Send(*focus, InputEvent::Dragging, _currentLocalPosition, _dragStartPosition);
        else {
            _dragStartPosition = p;
            Send(*focus, InputEvent::Pressed, _currentLocalPosition, _dragStartPosition);
        }
        _isDragged = true;
    } else {
        if (_isDragged)
            Send(*focus, InputEvent::Released, _currentLocalPosition, _dragStartPosition);
        _isDragged = false;
    }
    return 0;
}

bool MouseInputTracker::IsPressed() const
{
    return PointerState::MouseHeld();
}

Ray MouseInputTracker::GetRay() const
{
    return CameraRay(PointerState::MousePosition());
}

bool MouseInputTracker::IsActive() const
{
    // The mouse steps aside while a touch is down, so the mouse and touch trackers are never
    // active together.
    return PointerState::TouchCount() == 0;
}

bool TouchInputTracker::IsPressed() const
{
    return PointerState::TouchCount() > 0;
}

Ray TouchInputTracker::GetRay() const
{
    return PointerState::TouchCount() > 0 ? CameraRay(PointerState::TouchPosition(0)) : Ray{Vec3(0), Vec3(0)};
}

bool TouchInputTracker::IsActive() const
{
    return PointerState::TouchCount() > 0;
}

bool Touch2InputTracker::IsPressed() const
{
    return PointerState::TouchCount() > 1;
}

Ray Touch2InputTracker::GetRay() const
{
    return PointerState::TouchCount() > 1 ? CameraRay(PointerState::TouchPosition(1)) : Ray{Vec3(0), Vec3(0)};
}

// When one of two touches lifts, the other becomes index 0 and this tracker goes inactive.
bool Touch2InputTracker::IsActive() const
{
    return PointerState::TouchCount() > 1;
}

} // namespace zb
