/*
 * Takes the frame's input events in order and turns them into calls on components, found by
 * walking up from the object under the pointer. A press stores the receivers of the later release,
 * click and drag in a Pointer record, and these stay the receivers wherever the pointer goes.
 * Handler calls go through Send, which skips dead receivers and catches exceptions, so one failing
 * handler does not stop the events after it. Canvases are refreshed before delivery and again late
 * in the frame.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "platform/Log.h"

namespace zb {

namespace {

EventSystem* s_current = nullptr;

/// The nearest component of `object` or its ancestors that implements H.
template <class H>
Ref<Component> FindHandler(const Ref<SceneObject>& object)
{
    // Each handler kind is searched on its own, so a press inside a scroll view can give the click
    // to a button and the drag to the view. Disabled handlers are passed over and the search goes
    // on upwards.
    for (const SceneObject* o = object.Get(); o; o = o->ParentObject())
        for (const auto& c : o->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyPending())
                return RefOf(*c);
    return {};
}

/// Calls `call(handler)` when `target` is alive and implements H; a throw is logged.
template <class H, class F>
void Send(const Ref<Component>& target, F&& call)
{
    auto* handler = dynamic_cast<H*>(target.Get());
    if (!handler)
        return;
    try {
        call(*handler);
    } catch (...) {
        Log::CurrentException("ui", "a pointer handler");
    }
}

} // namespace

EventSystem::EventSystem()
{
    s_current = this;
}

EventSystem::~EventSystem()
{
    // A newer system may have taken the place already; destroying the older one must not clear it.
    if (s_current == this)
        s_current = nullptr;
}

EventSystem* EventSystem::Current()
{
    return s_current;
}

Graphic* EventSystem::WidgetAt(Vec2 point)
{
    const auto canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->Refresh();
        // Each canvas is refreshed just before its test, so the hit reflects what earlier handlers
        // changed in this frame. The first hit ends the search.
        if (Graphic* hit = (*it)->HitTest(point))
            return hit;
    }
    return nullptr;
}

bool EventSystem::IsOverWidget(Vec2 point)
{
    return WidgetAt(point) != nullptr;
}

Ref<SceneObject> EventSystem::ObjectAt(Vec2 point)
{
    if (Graphic* widget = WidgetAt(point))
        return widget->OwnerRef();
    if (_worldRaycaster)
        return _worldRaycaster(point);
    return {};
}

void EventSystem::SetFocus(const Ref<Component>& handler)
{
    if (handler == _focused && bool(handler) == bool(_focused))
        return;
    const Ref<Component> previous = _focused;
    // The field changes before either call, so Focused already gives the new receiver inside
    // OnBlur.
    _focused = handler;
    Send<KeyboardHandler>(previous, [](KeyboardHandler& h) { h.OnBlur(); });
    Send<KeyboardHandler>(_focused, [](KeyboardHandler& h) { h.OnFocus(); });
}

void EventSystem::RefreshCanvases()
{
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        // One try per canvas keeps a throw from stopping the others. The signature is stored only
        // after a full build, so a failed canvas is tried again.
        try {
            canvas->Refresh();
        } catch (...) {
            Log::CurrentException("ui", "refreshing a canvas");
        }
    }
}

void EventSystem::OnLateUpdate()
{
    RefreshCanvases();
}

void EventSystem::OnUpdate()
{
    RefreshCanvases();
    using K = InputEvent::Kind;
    for (const InputEvent& e : Input::Events()) {
        switch (e.kind) {
        case K::PointerDown:
            Press(e);
            break;
        case K::PointerMove:
            Move(e);
            break;
        case K::PointerUp:
            Release(e);
            break;
        case K::Wheel:
            Wheel(e);
            break;
        case K::KeyDown:
            Send<KeyboardHandler>(_focused, [&](KeyboardHandler& h) { h.OnKeyDown(e.key); });
            break;
        case K::Text:
            Send<KeyboardHandler>(_focused, [&](KeyboardHandler& h) { h.OnTextInput(e.text); });
            break;
        case K::KeyUp:
            break;
        }
    }
}

// Records stay in the list and are reused by id. The returned reference lasts only until a new id
// is added, which may move the vector.
EventSystem::Pointer& EventSystem::PointerFor(int id)
{
    for (Pointer& p : _pointers)
        if (p.id == id)
            return p;
    _pointers.push_back({});
    _pointers.back().id = id;
    return _pointers.back();
}

PointerEvent EventSystem::EventFor(const Pointer& pointer, Vec2 position, Vec2 delta) const
{
    PointerEvent event;
    event.pointerId = pointer.id;
    event.position = position;
    event.delta = delta;
    event.pressPosition = pointer.pressPosition;
    event.target = pointer.pressed;
    event.dragging = pointer.dragging;
    return event;
}

void EventSystem::Press(const InputEvent& e)
{
    Pointer& p = PointerFor(e.pointerId);
    p.down = true;
    p.dragging = false;
    p.pressPosition = p.lastPosition = e.position;
    p.pressed = ObjectAt(e.position);
    // These three receivers are fixed before any handler runs, so a handler that rearranges the
    // widgets cannot redirect this press.
    p.upTarget = FindHandler<PointerUpHandler>(p.pressed);
    p.clickTarget = FindHandler<PointerClickHandler>(p.pressed);
    p.dragTarget = FindHandler<DragHandler>(p.pressed);
    const PointerEvent event = EventFor(p, e.position, {0, 0});
    Hover(p, p.pressed, event);
    // Focus moves before OnPointerDown, so a handler that sets the focus itself has the last word.
    SetFocus(FindHandler<KeyboardHandler>(p.pressed));
    Send<PointerDownHandler>(FindHandler<PointerDownHandler>(p.pressed),
                             [&](PointerDownHandler& h) { h.OnPointerDown(event); });
}

void EventSystem::Move(const InputEvent& e)
{
    Pointer& p = PointerFor(e.pointerId);
    const Vec2 delta = e.position - p.lastPosition;
    p.lastPosition = e.position;
    PointerEvent event = EventFor(p, e.position, delta);
    // Pointer 0 hovers without being pressed; other pointers count as over something only while
    // down.
    if (e.pointerId == 0 || p.down)
        Hover(p, ObjectAt(e.position), event);
    if (!p.down)
        return;
    // The distance is measured from the press, not from the last move: with a threshold of 10, two
    // moves of 6 the same way start the drag at 12. Without a drag handler the press can still
    // click, however far it went.
    if (!p.dragging && p.dragTarget && glm::length(e.position - p.pressPosition) >= _dragThreshold) {
        p.dragging = event.dragging = true;
        p.clickTarget = {};
        // Another component that took the press gets its release now, so a button in a scroll view
        // rises as scrolling starts. A component that handles both waits for the real release.
        if (p.upTarget && !(p.upTarget == p.dragTarget)) {
            Send<PointerUpHandler>(p.upTarget, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
            p.upTarget = {};
        }
        Send<DragHandler>(p.dragTarget, [&](DragHandler& h) { h.OnBeginDrag(event); });
    }
    // The move that starts the drag also delivers the first OnDrag, so its delta is not lost.
    if (p.dragging)
        Send<DragHandler>(p.dragTarget, [&](DragHandler& h) { h.OnDrag(event); });
}

void EventSystem::Release(const InputEvent& e)
{
    Pointer& p = PointerFor(e.pointerId);
    if (!p.down)
        return;
    // A release at a new position is run as a move first, so a quick flick can still become a drag
    // instead of a click.
    if (e.position != p.lastPosition)
        Move(e);
    const PointerEvent event = EventFor(p, e.position, {0, 0});
    // The event and this copy are taken before the record is cleared. The handlers below then use
    // the copy, and the pointer already counts as up while they run.
    const Pointer released = p;
    p.down = p.dragging = false;
    p.pressed = {};
    p.upTarget = p.clickTarget = p.dragTarget = {};
    if (released.dragging)
        Send<DragHandler>(released.dragTarget, [&](DragHandler& h) { h.OnEndDrag(event); });
    Send<PointerUpHandler>(released.upTarget, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    // Handlers are compared, not objects: pressing a button's label and releasing on its icon
    // still clicks. The lookup runs after OnPointerUp, so it sees what that call changed.
    if (released.clickTarget && FindHandler<PointerClickHandler>(ObjectAt(e.position)) == released.clickTarget)
        Send<PointerClickHandler>(released.clickTarget, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
    if (e.pointerId != 0)
        Hover(PointerFor(e.pointerId), {}, event);
}

void EventSystem::Wheel(const InputEvent& e)
{
    PointerEvent event;
    event.position = Input::PointerPosition();
    event.wheel = e.wheel;
    event.target = ObjectAt(event.position);
    Send<WheelHandler>(FindHandler<WheelHandler>(event.target), [&](WheelHandler& h) { h.OnWheel(event); });
}

void EventSystem::Hover(Pointer& p, const Ref<SceneObject>& hit, const PointerEvent& event)
{
    const Ref<Component> now = FindHandler<PointerEnterHandler>(hit);
    // Moving between children of the same handler changes nothing, so it gets no exit and enter
    // pair.
    if (now == p.hovered && bool(now) == bool(p.hovered))
        return;
    const Ref<Component> before = p.hovered;
    p.hovered = now;
    Send<PointerEnterHandler>(before, [&](PointerEnterHandler& h) { h.OnPointerExit(event); });
    Send<PointerEnterHandler>(now, [&](PointerEnterHandler& h) { h.OnPointerEnter(event); });
}

} // namespace zb
