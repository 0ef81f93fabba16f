#include "engine/render/WorldQuadsRenderer.h"

namespace zb {

WorldQuadsRenderer::WorldQuadsRenderer()
{
    material = Material::Make(ShaderKind::Transparent);
    material->doubleSided = true;
}

void WorldQuadsRenderer::AddQuad(Rect rect, Rect uv, Color color)
{
    const Vec3 n(0, 0, -1);
    const uint32_t c = color.Packed();
    const uint32_t a = _mesh.AddVertex({rect.x, rect.y, 0}, n, c, {uv.x, uv.y});
    _mesh.AddVertex({rect.xMax(), rect.y, 0}, n, c, {uv.xMax(), uv.y});
    _mesh.AddVertex({rect.xMax(), rect.yMax(), 0}, n, c, {uv.xMax(), uv.yMax()});
    _mesh.AddVertex({rect.x, rect.yMax(), 0}, n, c, {uv.x, uv.yMax()});
    // Clockwise seen from -z: the face normal, cross(b - a, c - a), points to -z.
    _mesh.AddTriangle(a, a + 3, a + 2);
    _mesh.AddTriangle(a, a + 2, a + 1);
    _mesh.MarkChanged();
}

} // namespace zb
