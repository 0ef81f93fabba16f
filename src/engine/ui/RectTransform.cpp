/*
 * Stores how a widget is anchored in its parent and turns that into a rect and a transform to
 * screen. The setters report Changed only when a value differs. Layout computes the stored results
 * from RectIn and the object's Transform; CanvasRect reads those results, so it reflects the last
 * layout and not later edits.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FindLive.h"

namespace zb {

namespace {

template <class T>
bool Assign(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void RectTransform::SetAnchors(Vec2 min, Vec2 max)
{
    // Both assignments run before the test; joined by || the second would be skipped once the
    // first reported a change.
    const bool minChanged = Assign(_anchorMin, min);
    const bool maxChanged = Assign(_anchorMax, max);
    if (minChanged || maxChanged)
        Changed();
}

void RectTransform::SetPivot(Vec2 pivot)
{
    if (Assign(_pivot, pivot))
        Changed();
}

void RectTransform::SetAnchoredPosition(Vec2 position)
{
    if (Assign(_anchoredPosition, position))
        Changed();
}

void RectTransform::SetSizeDelta(Vec2 size)
{
    if (Assign(_sizeDelta, size))
        Changed();
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size)
{
    SetAnchors(anchor, anchor);
    // Sharing the pivot makes the position an inset from that point: anchor (1, 1) with position
    // (-10, -10) puts the top-right corner 10 in from the parent's.
    SetPivot(anchor);
    SetAnchoredPosition(position);
    SetSizeDelta(size);
}

void RectTransform::Stretch(float left, float bottom, float right, float top)
{
    SetAnchors({0, 0}, {1, 1});
    SetPivot({0.5f, 0.5f});
    // Left 10 and right 30 in a parent 400 wide give x -10 and delta -40: 360 wide, starting at
    // 10.
    SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
    SetSizeDelta({-(left + right), -(bottom + top)});
}

void RectTransform::SetVisualOffset(Vec2 offset)
{
    if (Assign(_visualOffset, offset))
        Changed();
}

void RectTransform::SetClipsChildren(bool clips)
{
    if (Assign(_clipsChildren, clips))
        Changed();
}

Rect RectTransform::RectIn(const Rect& parent) const
{
    const Vec2 origin{parent.x, parent.y}, size{parent.w, parent.h};
    const Vec2 lo = origin + _anchorMin * size, hi = origin + _anchorMax * size;
    const Vec2 own = hi - lo + _sizeDelta;
    // Anchors at 100 and 300 with a delta of 20 make the widget 220 long; with no offset, pivot 0
    // spans 100 to 320 and pivot 1 spans 80 to 300.
    const Vec2 pivotAt = lo + (hi - lo) * _pivot + _anchoredPosition;
    const Vec2 corner = pivotAt - own * _pivot;
    return {corner.x, corner.y, own.x, own.y};
}

void RectTransform::Layout(const Rect& parentRect, const Affine2& parentToScreen)
{
    const Rect inParent = RectIn(parentRect);
    const Vec2 pivotAt = Vec2{inParent.x, inParent.y} + Vec2{inParent.w, inParent.h} * _pivot;
    _localRect = {-inParent.w * _pivot.x, -inParent.h * _pivot.y, inParent.w, inParent.h};

    const Transform& t = transform();
    const Vec3 scale = t.LocalScale();
    const Quat rotation = t.LocalRotation();
    const Vec3 ax = rotation * Vec3(scale.x, 0, 0), ay = rotation * Vec3(0, scale.y, 0);
    // The visual offset enters here and not in RectIn, so it shifts the result without changing
    // the anchored rect.
    const Vec2 offset = pivotAt + Vec2(t.LocalPosition()) + _visualOffset;
    _localToScreen = parentToScreen * Affine2{Vec2(ax), Vec2(ay), offset};
}

void RectTransform::SetLayoutResult(const Rect& localRect, const Affine2& localToScreen)
{
    _localRect = localRect;
    _localToScreen = localToScreen;
}

Rect RectTransform::CanvasRect() const
{
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const Rect r = ScreenRect();
    return {r.x / scale, r.y / scale, r.w / scale, r.h / scale};
}

Canvas* RectTransform::GetCanvas() const
{
    // The walk starts at the widget's own object, so the nearest canvas wins, its own included.
    for (const SceneObject* o = &Owner(); o; o = o->ParentObject())
        if (auto* canvas = FindLive<Canvas>(*o))
            return canvas;
    return nullptr;
}

} // namespace zb

namespace zb {

Ref<RectTransform> CreateUiObject(std::string name, SceneObject& parent)
{
    Ref<SceneObject> object = SceneObject::Create(std::move(name), &parent.transform());
    return object->AddComponent<RectTransform>();
}

} // namespace zb
