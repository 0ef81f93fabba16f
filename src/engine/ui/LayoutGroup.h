#pragma once
/// LayoutGroup: places the active children of its object in a row or a column, in sibling order
/// (from the last sibling when reversed), with padding and spacing. Children keep their own sizes
/// unless the group controls them: controlling the main axis shares the free length equally,
/// controlling the cross axis fills it. The children are aligned in the space left over by
/// `childAlignment` (x: 0 left to 1 right, y: 0 bottom to 1 top). With `fitContent` the group's own
/// length along its axis grows or shrinks to hold the children, which is what a scroll view's content
/// wants. The canvas runs it while it lays out.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"

namespace zb {

class RectTransform;
class SceneObject;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
};

class LayoutGroup : public UiComponent {
public:
    enum class Axis { Horizontal, Vertical };

    explicit LayoutGroup(Axis axis) : UiComponent(Kind::Layout), _axis(axis) {}

    Axis GetAxis() const { return _axis; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(Padding padding);
    Vec2 ChildAlignment() const { return _alignment; }
    void SetChildAlignment(Vec2 alignment);
    /// Whether the group sets the children's width and height.
    void SetControlChildSize(bool width, bool height);
    void SetFitContent(bool fit);
    bool Reversed() const { return _reversed; }
    /// Places the last child first: a row that runs from the right.
    void SetReversed(bool reversed);

    /// Used by the canvas: sets the group's own size when it fits its content.
    void FitSelf(SceneObject& self);
    /// Used by the canvas: places the children of `self` inside `rect`, its local rect.
    void Arrange(SceneObject& self, const Rect& rect);

private:
    /// The sum of the children's lengths along the axis (with spacing), and the count of children.
    float ContentLength(SceneObject& self, int& count) const;

    Axis _axis;
    float _spacing = 0;
    Padding _padding;
    Vec2 _alignment{0, 1};
    bool _controlWidth = false, _controlHeight = false;
    bool _fitContent = false;
    bool _reversed = false;
};

class HorizontalLayout : public LayoutGroup {
public:
    HorizontalLayout() : LayoutGroup(Axis::Horizontal) {}
};

class VerticalLayout : public LayoutGroup {
public:
    VerticalLayout() : LayoutGroup(Axis::Vertical) {}
};

} // namespace zb
