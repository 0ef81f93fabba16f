#pragma once
/// The pointer and keyboard events that the event system delivers, and the interfaces through which
/// components receive them. Widgets and components on 3D objects implement the same interfaces.
///
/// An event goes to the hit object or, when it has no component that takes that kind of event, to the
/// nearest ancestor that has one: a label inside a button lets the button take the click, a button
/// inside a scroll view lets the scroll view take the drag.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace zb {

class SceneObject;

struct PointerEvent {
    int pointerId = 0;       ///< 0 for the mouse; touches count from 1
    Vec2 position{0};        ///< screen points, bottom-left origin
    Vec2 delta{0};           ///< movement since the last event of this pointer
    Vec2 pressPosition{0};   ///< where the press began
    Vec2 wheel{0};           ///< wheel steps, for OnWheel
    Ref<SceneObject> target; ///< the object that was hit
    bool dragging = false;   ///< a drag began during this press
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

/// Receives the release of a press that it received, wherever the pointer is then. A drag taken over
/// by another object ends the press early: the up comes when the drag begins, with `dragging` set.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

/// A press and release on the same handler, with no drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

/// Begins once the pressed pointer has moved the drag threshold; then every move, then the release.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

/// The pointer came over or left the handler's object (or one of its children).
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class WheelHandler {
public:
    virtual ~WheelHandler() = default;
    virtual void OnWheel(const PointerEvent& event) = 0;
};

/// Keyboard focus: a press on the handler's object gives it the focus, a press elsewhere takes it away.
class KeyboardHandler {
public:
    virtual ~KeyboardHandler() = default;
    virtual void OnFocus() = 0;
    virtual void OnBlur() = 0;
    virtual void OnTextInput(const std::string& utf8) = 0;
    /// Platform key codes (SDL keycodes).
    virtual void OnKeyDown(int key) = 0;
};

} // namespace zb
