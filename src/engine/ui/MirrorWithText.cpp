/*
 * Flips a row's layout whenever the reading direction of its caption changes. LateUpdate compares
 * that direction with the stored state and, on a difference, runs MirrorChildren, which uses
 * MirrorLayout for layouts and Mirror for rects. Both undo themselves when run twice, so the same
 * pass flips and restores.
 */
#include "engine/ui/MirrorWithText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace zb {

Ref<MirrorWithText> MirrorWithText::Add(SceneObject& row, const Ref<Text>& caption, bool wholeTree)
{
    auto mirror = row.AddComponent<MirrorWithText>();
    mirror->caption = caption;
    mirror->wholeTree = wholeTree;
    return mirror;
}

void MirrorWithText::Mirror(RectTransform& rect)
{
    const Vec2 min = rect.AnchorMin(), max = rect.AnchorMax(), pivot = rect.Pivot();
    // Swapping the ends keeps min below max: anchors 0 to 0.25 become 0.75 to 1.
    rect.SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
    rect.SetPivot({1 - pivot.x, pivot.y});
    const Vec2 at = rect.AnchoredPosition();
    rect.SetAnchoredPosition({-at.x, at.y});
}

void MirrorWithText::MirrorLayout(SceneObject& object)
{
    const Ref<LayoutGroup> layout = object.GetComponent<LayoutGroup>();
    if (!layout || layout->GetAxis() != LayoutGroup::Axis::Horizontal)
        return;
    layout->SetReversed(!layout->Reversed());
    const Vec2 alignment = layout->ChildAlignment();
    layout->SetChildAlignment({1 - alignment.x, alignment.y});
    Padding padding = layout->GetPadding();
    std::swap(padding.left, padding.right);
    layout->SetPadding(padding);
}

void MirrorWithText::MirrorChildren(SceneObject& object, bool deep)
{
    // The object's layout is turned but its own rect is left alone; only the rects below it move.
    MirrorLayout(object);
    for (const auto& child : object.Children()) {
        if (auto rect = child->GetComponent<RectTransform>())
            Mirror(*rect);
        if (deep)
            MirrorChildren(*child, true);
    }
}

void MirrorWithText::LateUpdate()
{
    if (!caption || !caption->Layout())
        return;
    const bool rtl = caption->Layout()->rightToLeft;
    // Mirroring toggles, so a second run for the same direction would put the row back.
    if (rtl == _mirrored)
        return;
    _mirrored = rtl;
    MirrorChildren(Owner(), wholeTree);
    if (!wholeTree)
        return;
    for (const auto& text : Owner().GetComponentsInChildren<Text>(true)) {
        TextStyle style = text->Style();
        style.neutralRightToLeft = rtl;
        style.alignRightToLeft = rtl;
        text->SetStyle(style);
    }
    // Texts are given the direction itself, whereas bars toggle, so a bar that was already
    // reversed stays opposite to the others.
    for (const auto& image : Owner().GetComponentsInChildren<ImageView>(true))
        if (image->GetType() == ImageView::Type::Filled && image->GetFillMethod() == ImageView::FillMethod::Horizontal)
            image->SetFillReversed(!image->FillReversed());
}

} // namespace zb
