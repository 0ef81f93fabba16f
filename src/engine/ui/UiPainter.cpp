/*
 * Maps widget geometry to screen positions in a small stack array and appends it to the draw list;
 * quads take the same path as free triangles.
 */
#include "engine/ui/UiPainter.h"

#include <array>

namespace zb {

void UiPainter::Quad(const Rect& r, const Rect& uv, Color color, Texture* texture)
{
    if (color.a <= 0 || r.w == 0 || r.h == 0)
        return;
    const uint32_t c = color.Packed();
    const UiVertex v[4] = {{{r.x, r.y}, {uv.x, uv.y}, c},
                           {{r.xMax(), r.y}, {uv.xMax(), uv.y}, c},
                           {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c},
                           {{r.x, r.yMax()}, {uv.x, uv.yMax()}, c}};
    // The corners are numbered around the rect, so the two triangles share the diagonal from 0 to
    // 2.
    static constexpr uint32_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    Triangles(v, kIndices, texture);
}

void UiPainter::Triangles(std::span<const UiVertex> local, std::span<const uint32_t> indices, Texture* texture)
{
    std::array<UiVertex, kMaxVertices> mapped;
    // Bounds the writes to the fixed array: of 40 vertices only the first 32 would be mapped.
    const size_t count = std::min(local.size(), kMaxVertices);
    for (size_t i = 0; i < count; ++i) {
        mapped[i] = local[i];
        mapped[i].position = _toScreen.Apply(local[i].position);
    }
    _list.AddTriangles(std::span(mapped.data(), count), indices, texture);
}

} // namespace zb
