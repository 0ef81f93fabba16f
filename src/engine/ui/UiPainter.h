#pragma once
/// UiPainter: what a widget draws with. It takes geometry in the widget's own space (see
/// RectTransform::LocalRect), maps it to screen points and appends it to the canvas's draw list.
#include <span>

#include "engine/render/UiDrawList.h"
#include "engine/ui/Affine2.h"

namespace zb {

class UiPainter {
public:
    UiPainter(UiDrawList& list, const Affine2& localToScreen, const Rect& localRect, float pixelScale)
        : _list(list), _toScreen(localToScreen), _rect(localRect), _pixelScale(pixelScale)
    {}

    /// The widget's rect in its own space.
    const Rect& LocalRect() const { return _rect; }
    /// Drawable pixels per unit of the widget's own space (for crisp text).
    float PixelScale() const { return _pixelScale; }

    void Quad(const Rect& local, const Rect& uv, Color color, Texture* texture);
    /// At most kMaxVertices vertices, positions in the widget's own space.
    void Triangles(std::span<const UiVertex> local, std::span<const uint32_t> indices, Texture* texture);

    static constexpr size_t kMaxVertices = 32;

private:
    UiDrawList& _list;
    Affine2 _toScreen;
    Rect _rect;
    float _pixelScale;
};

} // namespace zb
