/*
 * Appends two vertices a point and two triangles a gap, so 3 points give 6 vertices and 4
 * triangles.
 */
#include "engine/render/Ribbon.h"

namespace zb {

void AppendRibbon(Mesh& mesh, std::span<const RibbonPoint> points)
{
    const size_t n = points.size();
    if (n < 2)
        return;
    const uint32_t base = uint32_t(mesh.VertexCount());
    for (size_t i = 0; i < n; ++i) {
        const RibbonPoint& p = points[i];
        // The direction spans both neighbours, or the one there is at an end, which smooths
        // corners. Where it vanishes or runs along the normal, the x axis serves as side.
        Vec3 along = points[std::min(i + 1, n - 1)].position - points[i > 0 ? i - 1 : 0].position;
        Vec3 side = glm::cross(p.normal, along);
        const float length = glm::length(side);
        side = length > 1e-9f ? side / length : Vec3(1, 0, 0);
        const float v = float(i) / float(n - 1);
        mesh.AddVertex(p.position - side * p.halfWidth, p.normal, p.color, {0, v});
        mesh.AddVertex(p.position + side * p.halfWidth, p.normal, p.color, {1, v});
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint32_t a = base + i * 2;
        mesh.AddTriangle(a, a + 1, a + 3);
        mesh.AddTriangle(a, a + 3, a + 2);
    }
}

} // namespace zb
