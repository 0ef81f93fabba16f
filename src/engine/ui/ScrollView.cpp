/*
 * Turns drags, wheel steps and frame time into a new anchored position for the content. Drag,
 * wheel and Update each work out a candidate position, ask Overflow how far it lies outside the
 * bounds, apply the part the bounds mode calls for and end in MoveTo. The drag handlers keep where
 * the pointer and the content started; Update measures the speed while the drag lasts and spends
 * it on coasting or springing back afterwards. Rects are in the viewport's space with y growing
 * upwards, so the content's start is its yMax.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ImageView.h"

namespace zb {

namespace {

/// How far content dragged `overshoot` past its end shows, for a viewport of `size`: less and less.
float Rubber(float overshoot, float size)
{
    if (size <= 0)
        return 0;
    // Nears `size` without passing it and keeps the sign of the overshoot. In a viewport of 400,
    // an overshoot of 100 gives (1 - 1 / 1.1375) * 400, about 48 points.
    return (1 - 1 / (std::abs(overshoot) * 0.55f / size + 1)) * size * (overshoot < 0 ? -1.0f : 1.0f);
}

/// A critically damped step from `current` toward `target`, settling in about `smoothTime` seconds.
float SmoothStepTowards(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime, x = omega * dt;
    // Approximates exp(-x) without overshooting on a long frame. With a smoothTime of 0.1 and a dt
    // of 1/60, x is 0.333 and decay 0.717; a value at rest 100 away from its target ends the step
    // 95.6 away.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

} // namespace

void ScrollView::SetContent(Ref<RectTransform> content, Ref<RectTransform> viewport)
{
    _content = std::move(content);
    _viewport = std::move(viewport);
    if (auto view = Viewport()) {
        view->SetClipsChildren(true);
        CatchPointer(view->Owner());
    }
}

// One graphic that already takes the pointer is enough; otherwise a fully transparent picture is
// added to do it.
void ScrollView::CatchPointer(SceneObject& view)
{
    for (const auto& c : view.Components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->RaycastTarget())
            return;
    view.AddComponent<ImageView>()->SetColor({0, 0, 0, 0});
}

Ref<RectTransform> ScrollView::Viewport() const
{
    return _viewport ? _viewport : GetComponent<RectTransform>();
}

void ScrollView::SetDirections(bool horizontal, bool vertical)
{
    _horizontal = horizontal;
    _vertical = vertical;
}

Rect ScrollView::ViewRect() const
{
    auto view = Viewport();
    return view ? view->LocalRect() : Rect{};
}

Rect ScrollView::ContentRect() const
{
    return _content ? ContentRectAt(_content->AnchoredPosition()) : Rect{};
}

// Needs `_content` to be set, and so does Overflow, which calls it. Nothing moves here: the
// present rect is shifted by the difference in anchored position, so a candidate can be tested
// before it is used.
Rect ScrollView::ContentRectAt(Vec2 position) const
{
    Rect r = _content->RectIn(ViewRect());
    const Vec2 shift = position - _content->AnchoredPosition();
    r.x += shift.x;
    r.y += shift.y;
    return r;
}

Vec2 ScrollView::Overflow(Vec2 position) const
{
    const Rect r = ContentRectAt(position), view = ViewRect();
    Vec2 fix{0, 0};
    // The size is tested first so that content smaller than the viewport goes to the left edge and
    // is not pulled to the right one as well. The vertical test does the same with the top edge.
    if (r.w <= view.w || r.x > view.x)
        fix.x = view.x - r.x;
    else if (r.xMax() < view.xMax())
        fix.x = view.xMax() - r.xMax();
    if (r.h <= view.h || r.yMax() < view.yMax())
        fix.y = view.yMax() - r.yMax();
    else if (r.y > view.y)
        fix.y = view.y - r.y;
    return Masked(fix);
}

void ScrollView::MoveTo(Vec2 position)
{
    if (_content)
        _content->SetAnchoredPosition(position);
}

float ScrollView::VerticalPosition() const
{
    if (!_content)
        return 0;
    const Rect r = ContentRect(), view = ViewRect();
    const float range = r.h - view.h;
    // Content 1000 high in a viewport of 400 has a range of 600; with its top 150 above the
    // viewport's top the result is 0.25. It is not clamped, so an elastic overshoot reads below 0
    // or above 1.
    return range <= 0 ? 0 : (r.yMax() - view.yMax()) / range;
}

void ScrollView::SetVerticalPosition(float position)
{
    if (!_content)
        return;
    const Rect r = ContentRect(), view = ViewRect();
    const float range = std::max(0.0f, r.h - view.h);
    const float offset = r.yMax() - view.yMax();
    // Adds only the difference between the wanted and the present offset. For position 0.5 with a
    // range of 600 and an offset of 150, the content moves up by 150.
    MoveTo(_content->AnchoredPosition() + Vec2(0, std::clamp(position, 0.0f, 1.0f) * range - offset));
    _velocity.y = 0;
}

float ScrollView::HorizontalPosition() const
{
    if (!_content)
        return 0;
    const Rect r = ContentRect(), view = ViewRect();
    const float range = r.w - view.w;
    return range <= 0 ? 0 : (view.x - r.x) / range;
}

void ScrollView::SetHorizontalPosition(float position)
{
    if (!_content)
        return;
    const Rect r = ContentRect(), view = ViewRect();
    const float range = std::max(0.0f, r.w - view.w);
    const float offset = view.x - r.x;
    // Subtracted, unlike the vertical case, because the content moves left to show more of its
    // end.
    MoveTo(_content->AnchoredPosition() - Vec2(std::clamp(position, 0.0f, 1.0f) * range - offset, 0));
    _velocity.x = 0;
}

void ScrollView::OnBeginDrag(const PointerEvent& event)
{
    auto view = Viewport();
    if (!_content || !view)
        return;
    _dragging = true;
    _velocity = {0, 0};
    // Measuring from the press, not from where the pointer is by now, keeps the grabbed point
    // under the pointer.
    _pointerStart = view->ScreenToLocal(event.pressPosition);
    _contentStart = _content->AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    auto view = Viewport();
    if (!_dragging || !_content || !view)
        return;
    // Worked out from the start of the drag on each event, so the elastic shortening below is
    // never applied on top of an earlier one.
    Vec2 position = _contentStart + Masked(view->ScreenToLocal(event.position) - _pointerStart);
    const Vec2 fix = Overflow(position);
    if (_bounds == Bounds::Clamped)
        position += fix;
    else if (_bounds == Bounds::Elastic) {
        const Rect r = ViewRect();
        // The whole fix would put the content exactly at its bound; taking the rubbered part off
        // again leaves it that much past the end.
        position += Vec2(fix.x - Rubber(fix.x, r.w), fix.y - Rubber(fix.y, r.h));
    }
    MoveTo(position);
}

void ScrollView::OnEndDrag(const PointerEvent&)
{
    _dragging = false;
}

void ScrollView::OnWheel(const PointerEvent& event)
{
    if (!_content)
        return;
    const float step = event.wheel.y * _wheelStep;
    Vec2 position = _content->AnchoredPosition();
    if (_vertical)
        position.y -= step;
    else
        position.x += step;
    // Elastic bounds stop the wheel at the ends too; only a drag or coasting stretches past them.
    position += _bounds == Bounds::Unrestricted ? Vec2(0) : Overflow(position);
    _velocity = {0, 0};
    MoveTo(position);
}

void ScrollView::Update()
{
    if (!_content)
        return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0)
        return;
    Vec2 position = _content->AnchoredPosition();
    if (_dragging) {
        const Vec2 current = (position - _previous) / dt;
        // Smooths the speed over several frames: at 60 frames a second the newest one weighs a
        // sixth. A pointer held still before the release lets the speed fade, so the content does
        // not fly off.
        _velocity = glm::mix(_velocity, current, std::min(1.0f, dt * 10));
        _previous = position;
        return;
    }
    const Vec2 fix = Overflow(position);
    for (int axis = 0; axis < 2; ++axis) {
        float& v = _velocity[axis];
        // The spring takes over the speed left from the drag or the coasting, so content that runs
        // past its end slows down and returns without a jolt.
        if (_bounds == Bounds::Elastic && fix[axis] != 0) {
            const float target = position[axis] + fix[axis];
            position[axis] = SmoothStepTowards(position[axis], target, v, _elasticity, dt);
            if (std::abs(target - position[axis]) < 0.01f) {
                position[axis] = target;
                v = 0;
            }
        } else if (_inertia) {
            // The power of dt makes the slowing independent of the frame rate. Below one point per
            // second the content stops.
            v *= std::pow(_decelerationRate, dt);
            if (std::abs(v) < 1)
                v = 0;
            position[axis] += v * dt;
        } else {
            v = 0;
        }
    }
    if (_bounds == Bounds::Clamped) {
        const Vec2 clampFix = Overflow(position);
        position += clampFix;
        for (int axis = 0; axis < 2; ++axis)
            if (clampFix[axis] != 0)
                _velocity[axis] = 0;
    }
    _velocity = Masked(_velocity);
    _previous = position;
    MoveTo(position);
}

} // namespace zb
