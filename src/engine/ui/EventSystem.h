#pragma once
/// EventSystem: turns the frame's input events into pointer and keyboard events for components.
///
/// A pointer event goes to what is on top at its position: canvases are tried from the highest sort
/// order down, and within a canvas the widget drawn last first; the first graphic that takes pointer
/// events and whose rect (inside every clipping parent) holds the point is hit, and it blocks
/// everything under it. When no widget is hit, the world raycaster (set by whoever owns the 3D
/// colliders) may name a scene object, which then receives the events the same way.
///
/// A press that moves more than the drag threshold becomes a drag of the nearest drag handler; from
/// then on it is no click. Mouse and touch are the same pointer; each touch is tracked on its own.
/// A press also moves the keyboard focus to the keyboard handler it hit, or clears it.
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace zb {

struct InputEvent;
class Graphic;

class EventSystem : public EngineSystem {
public:
    /// The scene object whose collider lies under a screen point, or null.
    using WorldRaycaster = std::function<Ref<SceneObject>(Vec2 screenPoint)>;

    EventSystem();
    ~EventSystem() override;
    /// The event system of the running engine, or null.
    static EventSystem* Current();

    void SetWorldRaycaster(WorldRaycaster raycaster) { _worldRaycaster = std::move(raycaster); }
    float DragThreshold() const { return _dragThreshold; }
    /// Screen points a press must move before it becomes a drag.
    void SetDragThreshold(float points) { _dragThreshold = points; }

    /// What a pointer at `screenPoint` would hit now (canvases are refreshed first).
    Ref<SceneObject> ObjectAt(Vec2 screenPoint);
    /// True when a widget (not the world) is under the point.
    bool IsOverWidget(Vec2 screenPoint);

    /// The component that has the keyboard focus, or null.
    Ref<Component> Focused() const { return _focused; }
    /// Moves the focus to `handler` (a component that is a KeyboardHandler), or clears it with null.
    void SetFocus(const Ref<Component>& handler);

    /// Refreshes the canvases, then delivers the frame's input events.
    void OnUpdate() override;
    /// Refreshes the canvases again, so that what this frame changed is laid out when it is drawn or read.
    void OnLateUpdate() override;

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        bool dragging = false;
        Vec2 pressPosition{0}, lastPosition{0};
        Ref<SceneObject> pressed;
        Ref<Component> upTarget, clickTarget, dragTarget, hovered;
    };

    Pointer& PointerFor(int id);
    PointerEvent EventFor(const Pointer& pointer, Vec2 position, Vec2 delta) const;
    void Press(const InputEvent& e);
    void Move(const InputEvent& e);
    void Release(const InputEvent& e);
    void Wheel(const InputEvent& e);
    void Hover(Pointer& pointer, const Ref<SceneObject>& hit, const PointerEvent& event);
    Graphic* WidgetAt(Vec2 screenPoint);
    static void RefreshCanvases();

    std::vector<Pointer> _pointers;
    WorldRaycaster _worldRaycaster;
    Ref<Component> _focused;
    float _dragThreshold = 10;
};

} // namespace zb
