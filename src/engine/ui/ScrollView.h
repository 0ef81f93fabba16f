#pragma once
/// ScrollView: a viewport that clips its content and lets the pointer drag it, with inertia after the
/// release (slowing by `decelerationRate` each second), a wheel that scrolls by steps, and bounds that
/// are either elastic (the content stretches past its ends while dragged and springs back) or clamped.
/// Content that is smaller than the viewport rests against the viewport's top and left edges.
///
/// The whole viewport takes the pointer: a press or a wheel anywhere over it, also on a row's
/// decoration that lets the pointer through, reaches the scroll view (an invisible picture is added
/// to a viewport that has no graphic of its own that takes pointer events).
///
/// The content must be a direct child of the viewport; the scroll view moves it by its anchored
/// position. Positions run from 0 (the start: top or left) to 1 (the end).
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace zb {

class ScrollView : public Component, public DragHandler, public WheelHandler {
public:
    enum class Bounds { Elastic, Clamped, Unrestricted };

    /// The content and the viewport that shows it (the scroll view's own rect when not given).
    void SetContent(Ref<RectTransform> content, Ref<RectTransform> viewport = {});
    Ref<RectTransform> Content() const { return _content; }
    Ref<RectTransform> Viewport() const;
    void SetDirections(bool horizontal, bool vertical);
    void SetBounds(Bounds bounds) { _bounds = bounds; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    /// The fraction of the speed kept after one second of coasting.
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    /// Seconds an elastic overshoot takes to settle, roughly.
    void SetElasticity(float seconds) { _elasticity = seconds; }
    /// Points scrolled by one wheel step.
    void SetWheelStep(float points) { _wheelStep = points; }

    /// 0 shows the start of the content, 1 its end; 0 when it all fits.
    float VerticalPosition() const;
    void SetVerticalPosition(float position);
    float HorizontalPosition() const;
    void SetHorizontalPosition(float position);
    Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {0, 0}; }
    bool IsDragging() const { return _dragging; }

    /// The content's rect in the viewport's space, and the viewport's rect.
    Rect ContentRect() const;
    Rect ViewRect() const;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnWheel(const PointerEvent& event) override;

protected:
    void Update() override;

private:
    static void CatchPointer(SceneObject& view);
    Rect ContentRectAt(Vec2 position) const;
    /// What moving the content at `position` needs to come within the bounds.
    Vec2 Overflow(Vec2 position) const;
    Vec2 Masked(Vec2 v) const { return {_horizontal ? v.x : 0, _vertical ? v.y : 0}; }
    void MoveTo(Vec2 position);

    Ref<RectTransform> _content, _viewport;
    Bounds _bounds = Bounds::Elastic;
    bool _horizontal = false, _vertical = true;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _elasticity = 0.1f;
    float _wheelStep = 40;
    bool _dragging = false;
    Vec2 _velocity{0};
    Vec2 _pointerStart{0}, _contentStart{0}, _previous{0};
};

} // namespace zb
