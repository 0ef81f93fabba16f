#pragma once
/// RectTransform: where a widget sits inside its parent's rect.
///
/// The parent's rect (the canvas for a top-level widget) gives two anchor points, at `anchorMin` and
/// `anchorMax` as fractions of its size. The widget's size is the distance between them plus `sizeDelta`;
/// its pivot (a fraction of its own size) sits at the point between the anchors chosen by the pivot,
/// moved by `anchoredPosition`. All of these are canvas points. The object's Transform is applied on top:
/// its local position moves the widget, its rotation about z and its scale turn and grow it about the pivot.
///
/// The canvas computes the results (LocalRect, LocalToScreen) when it lays out; they are valid after
/// Canvas::Refresh, which the event system and the renderer call each frame.
#include <cstdint>
#include <string>

#include "engine/ui/Affine2.h"
#include "engine/ui/UiComponent.h"

namespace zb {

class Canvas;
class SceneObject;

class RectTransform : public UiComponent {
public:
    RectTransform() : UiComponent(Kind::Rect) {}

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 size);
    /// Anchors both at `anchor` with the pivot there too, and the given size and offset: the usual way
    /// to place a fixed-size widget against an edge or corner of its parent.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    /// Stretches over the parent, inset by `left`, `bottom`, `right`, `top`.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// A shift drawn and hit-tested but ignored by layout groups and scroll bounds (buttons sink with it).
    Vec2 VisualOffset() const { return _visualOffset; }
    void SetVisualOffset(Vec2 offset);
    /// Clips what is drawn under this widget (and its hit tests) to its rect.
    bool ClipsChildren() const { return _clipsChildren; }
    void SetClipsChildren(bool clips);

    /// The rect within `parentRect` (both in the parent's own space) before the transform is applied.
    Rect RectIn(const Rect& parentRect) const;

    /// Results of the last layout.
    /// The widget's rect in its own space: the pivot is at the origin.
    const Rect& LocalRect() const { return _localRect; }
    /// From the widget's own space to screen points.
    const Affine2& LocalToScreen() const { return _localToScreen; }
    /// The widget's rect in canvas points (bounds, if it is rotated), origin at the canvas's bottom left.
    Rect CanvasRect() const;
    /// The widget's rect in screen points (bounds, if it is rotated).
    Rect ScreenRect() const { return _localToScreen.Bounds(_localRect); }
    /// A screen point in the widget's own space.
    Vec2 ScreenToLocal(Vec2 screenPoint) const { return _localToScreen.Inverse().Apply(screenPoint); }
    bool ContainsScreenPoint(Vec2 screenPoint) const { return _localRect.Contains(ScreenToLocal(screenPoint)); }
    /// The canvas that lays this widget out, or null when it is not under one.
    Canvas* GetCanvas() const;

    /// Used by the canvas: lays this widget out in its parent's space.
    void Layout(const Rect& parentRect, const Affine2& parentToScreen);
    /// Used by the canvas for its own root rect.
    void SetLayoutResult(const Rect& localRect, const Affine2& localToScreen);

private:
    Vec2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f};
    Vec2 _anchoredPosition{0}, _sizeDelta{100, 100};
    Vec2 _visualOffset{0};
    bool _clipsChildren = false;
    Rect _localRect;
    Affine2 _localToScreen;
};

} // namespace zb

namespace zb {

/// Creates a scene object with a RectTransform under `parent`.
Ref<RectTransform> CreateUiObject(std::string name, SceneObject& parent);

} // namespace zb
