/*
 * Places child rects in a row or column and can size the group to hold them. FitSelf sets the
 * group's own length from the children's size deltas; Arrange writes anchors, size and position
 * into each child for a given rect. Both take their total from ContentLength and pick children
 * through RectOf, so the sum and the placing agree.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/FindLive.h"
#include "engine/ui/RectTransform.h"

namespace zb {

namespace {

RectTransform* RectOf(const SceneObject& object)
{
    // Null drops the object from both the sum and the placing, so an inactive child leaves no gap
    // or extra spacing.
    if (!object.ActiveSelf() || object.IsDestroyPending())
        return nullptr;
    return FindLive<RectTransform>(object);
}

} // namespace

void LayoutGroup::SetSpacing(float spacing)
{
    _spacing = spacing;
    Changed();
}

void LayoutGroup::SetPadding(Padding padding)
{
    _padding = padding;
    Changed();
}

void LayoutGroup::SetChildAlignment(Vec2 alignment)
{
    _alignment = alignment;
    Changed();
}

void LayoutGroup::SetControlChildSize(bool width, bool height)
{
    _controlWidth = width;
    _controlHeight = height;
    Changed();
}

void LayoutGroup::SetFitContent(bool fit)
{
    _fitContent = fit;
    Changed();
}

void LayoutGroup::SetReversed(bool reversed)
{
    _reversed = reversed;
    Changed();
}

float LayoutGroup::ContentLength(SceneObject& self, int& count) const
{
    const int axis = _axis == Axis::Horizontal ? 0 : 1;
    float length = 0;
    count = 0;
    for (const auto& child : self.Children())
        if (RectTransform* rt = RectOf(*child)) {
            length += rt->SizeDelta()[axis];
            ++count;
        }
    // Gaps lie only between children: three of 80 with spacing 10 give 260, and none gives 0.
    return length + _spacing * float(std::max(0, count - 1));
}

void LayoutGroup::FitSelf(SceneObject& self)
{
    RectTransform* own = RectOf(self);
    const bool controlsMain = _axis == Axis::Horizontal ? _controlWidth : _controlHeight;
    // Controlled children take their length from the group, so fitting the group to them would be
    // circular.
    if (!_fitContent || !own || controlsMain)
        return;
    int count = 0;
    const float content = ContentLength(self, count);
    Vec2 size = own->SizeDelta();
    if (_axis == Axis::Horizontal)
        size.x = content + _padding.left + _padding.right;
    else
        size.y = content + _padding.top + _padding.bottom;
    // Fitting needs the anchors together along the axis, so that the size is the size delta.
    Vec2 min = own->AnchorMin(), max = own->AnchorMax();
    const int axis = _axis == Axis::Horizontal ? 0 : 1;
    max[axis] = min[axis];
    own->SetAnchors(min, max);
    own->SetSizeDelta(size);
}

void LayoutGroup::Arrange(SceneObject& self, const Rect& rect)
{
    const bool horizontal = _axis == Axis::Horizontal;
    const int axis = horizontal ? 0 : 1, cross = 1 - axis;
    const Vec2 inner{rect.w - _padding.left - _padding.right, rect.h - _padding.top - _padding.bottom};
    const bool controlMain = horizontal ? _controlWidth : _controlHeight;
    const bool controlCross = horizontal ? _controlHeight : _controlWidth;
    int count = 0;
    float content = ContentLength(self, count);
    if (count == 0)
        return;
    // An inner length of 320 for three children with spacing 10 gives (320 - 20) / 3 = 100 each.
    // The return above keeps the divisor from being zero.
    const float shared = (inner[axis] - _spacing * float(count - 1)) / float(count);
    if (controlMain)
        content = inner[axis];
    // Where the run starts along the axis, measured from the left or from the top.
    const float slack = inner[axis] - content;
    // Alignment y counts up from the bottom while the cursor runs down, hence 1 - y. An inner
    // width of 300 holding 260 at alignment 0.5 starts 20 past the left padding; content that is
    // too long makes the slack negative.
    float cursor = horizontal ? _padding.left + slack * _alignment.x : _padding.top + slack * (1 - _alignment.y);
    const auto& children = self.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* rt = RectOf(*children[_reversed ? children.size() - 1 - i : i]);
        if (!rt)
            continue;
        Vec2 size = rt->SizeDelta();
        if (controlMain)
            size[axis] = shared;
        if (controlCross)
            size[cross] = inner[cross];
        // Offset of the child's top-left corner from the parent's top-left corner, y downwards.
        Vec2 topLeft;
        if (horizontal)
            topLeft = {cursor, _padding.top + (inner.y - size.y) * (1 - _alignment.y)};
        else
            topLeft = {_padding.left + (inner.x - size.x) * _alignment.x, cursor};
        const Vec2 pivot = rt->Pivot();
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(size);
        // Anchored positions grow upwards, so the downward offset is negated. A child of 80 by 40
        // with a centred pivot and its corner at (20, 10) lands at (60, -30).
        rt->SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1 - pivot.y) * size.y)});
        cursor += size[axis] + _spacing;
    }
}

} // namespace zb
