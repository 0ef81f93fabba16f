#include "engine/ui/MirrorWithText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace zb {

void MirrorWithText::Mirror(RectTransform& rect)
{
    const Vec2 min = rect.AnchorMin(), max = rect.AnchorMax(), pivot = rect.Pivot();
    rect.SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
    rect.SetPivot({1 - pivot.x, pivot.y});
    const Vec2 at = rect.AnchoredPosition();
    rect.SetAnchoredPosition({-at.x, at.y});
}

void MirrorWithText::LateUpdate()
{
    if (!caption || !caption->Layout())
        return;
    const bool rtl = caption->Layout()->rightToLeft;
    if (rtl == _mirrored)
        return;
    _mirrored = rtl;
    for (const auto& child : Owner().Children())
        if (auto rect = child->GetComponent<RectTransform>())
            Mirror(*rect);
}

} // namespace zb
