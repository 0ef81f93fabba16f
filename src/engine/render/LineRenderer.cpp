/*
 * Rebuilds the band on each PrepareMesh from two vertices per point, set off across the line and
 * the view.
 */
#include "engine/render/LineRenderer.h"

namespace zb {

LineRenderer::LineRenderer()
{
    material = Material::Make(ShaderKind::Transparent);
    material->doubleSided = true;
}

void LineRenderer::SetPosition(size_t index, Vec3 position)
{
    if (index >= positions.size())
        positions.resize(index + 1, position);
    positions[index] = position;
}

const Mesh* LineRenderer::PrepareMesh(const RenderView& view)
{
    _mesh.Clear();
    const size_t n = positions.size();
    if (n < 2)
        return &_mesh;
    const uint32_t packed = color.Packed();
    for (size_t i = 0; i < n; ++i) {
        // Runs from the previous point to the next; the ends use their one neighbour.
        const Vec3 along = positions[std::min(i + 1, n - 1)] - positions[i > 0 ? i - 1 : 0];
        Vec3 side = glm::cross(along, view.forward);
        // A line straight along the view, or coinciding points, gives no side to normalise.
        side = glm::length(side) > 1e-9f ? glm::normalize(side) : view.right;
        const float t = float(i) / float(n - 1);
        const float half = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        _mesh.AddVertex(positions[i] - side * half, -view.forward, packed, {t, 0});
        _mesh.AddVertex(positions[i] + side * half, -view.forward, packed, {t, 1});
        if (i > 0) {
            // For i = 1, b is 2: triangles 0, 1, 3 and 0, 3, 2.
            const uint32_t b = uint32_t(i * 2);
            _mesh.AddTriangle(b - 2, b - 1, b + 1);
            _mesh.AddTriangle(b - 2, b + 1, b);
        }
    }
    return &_mesh;
}

} // namespace zb
