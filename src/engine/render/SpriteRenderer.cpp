/*
 * Builds a sprite's quads on the CPU and keeps them until something changes. The setters store a
 * value and set _dirty; the next PrepareMesh or GetMesh clears the flag and runs Build, so several
 * changes cost one rebuild. Build lays out cells for the draw mode, and AddQuad turns each into
 * four vertices with colour, texture coordinates and fill position.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace zb {
namespace {

// Above this count Tiled mode draws nothing: 64 by 64 tiles still fit, 65 by 64 do not.
constexpr int kMaxTiles = 4096;

} // namespace

SpriteRenderer::SpriteRenderer()
{
    material = Material::Make(ShaderKind::Transparent, Color{1, 1, 1, 1}, TextureAtlas::Ui().GetTexture());
    material->doubleSided = true;
}

void SpriteRenderer::SetSprite(std::optional<Sprite> sprite, std::shared_ptr<Texture> texture)
{
    _sprite = std::move(sprite);
    // Clearing the sprite leaves the material's texture as it was; the empty mesh is what hides
    // it.
    if (_sprite && material)
        material->texture = texture ? std::move(texture) : TextureAtlas::Ui().GetTexture();
    _dirty = true;
}

void SpriteRenderer::SetColor(Color color)
{
    _color = color;
    _dirty = true;
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode)
{
    _drawMode = mode;
    _dirty = true;
}

void SpriteRenderer::SetSize(Vec2 size)
{
    _size = size;
    _dirty = true;
}

Vec2 SpriteRenderer::SpriteSize() const
{
    if (!_sprite || _sprite->pixelsPerPoint <= 0)
        return Vec2(0);
    return Vec2(float(_sprite->region.w), float(_sprite->region.h)) / _sprite->pixelsPerPoint;
}

const Mesh* SpriteRenderer::PrepareMesh(const RenderView&)
{
    return &GetMesh();
}

const Mesh& SpriteRenderer::GetMesh()
{
    if (_dirty) {
        _dirty = false;
        Build();
    }
    return _mesh;
}

void SpriteRenderer::AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Vec2 area0, Vec2 areaSize)
{
    const uint32_t color = _color.Packed();
    auto fill = [&](Vec2 p) {
        // The lower bound keeps a zero-sized area from dividing by zero. For an area from -1 with
        // size 2, the point 0 gives 0.5.
        const Vec2 f = (p - area0) / glm::max(areaSize, Vec2(1e-6f));
        return Vec3(f.x, f.y, -1);
    };
    auto vertex = [&](Vec2 p, Vec2 uv) { return _mesh.AddVertex(Vec3(p, 0), fill(p), color, uv); };
    const uint32_t a = vertex(p0, uv0);
    const uint32_t b = vertex({p1.x, p0.y}, {uv1.x, uv0.y});
    const uint32_t c = vertex(p1, uv1);
    const uint32_t d = vertex({p0.x, p1.y}, {uv0.x, uv1.y});
    // The corners run a bottom-left, b bottom-right, c top-right, d top-left; this winding faces
    // -z, like the normal.
    _mesh.AddTriangle(a, c, b);
    _mesh.AddTriangle(a, d, c);
}

void SpriteRenderer::Build()
{
    _mesh.Clear();
    if (!_sprite || _sprite->region.w <= 0 || _sprite->region.h <= 0 || _sprite->pixelsPerPoint <= 0)
        return;
    const Sprite& s = *_sprite;
    const Rect uv = s.region.uv;
    const Vec2 own = SpriteSize();
    switch (_drawMode) {
    case SpriteDrawMode::Simple:
        AddQuad(-own * 0.5f, own * 0.5f, {uv.x, uv.y}, {uv.xMax(), uv.yMax()}, -own * 0.5f, own);
        break;
    case SpriteDrawMode::Sliced: {
        const Vec2 size = glm::abs(_size), lo = -size * 0.5f;
        // Borders in units, shrunk together when the size cannot hold them.
        Vec2 b0 = Vec2(s.borderLeft, s.borderBottom) / s.pixelsPerPoint;
        Vec2 b1 = Vec2(s.borderRight, s.borderTop) / s.pixelsPerPoint;
        for (int axis = 0; axis < 2; ++axis) {
            const float sum = b0[axis] + b1[axis];
            // Borders of 3 and 1 in a size of 2 become 1.5 and 0.5, which leaves no middle.
            if (sum > size[axis] && sum > 0) {
                b0[axis] *= size[axis] / sum;
                b1[axis] *= size[axis] / sum;
            }
        }
        const float xs[4] = {lo.x, lo.x + b0.x, lo.x + size.x - b1.x, lo.x + size.x};
        const float ys[4] = {lo.y, lo.y + b0.y, lo.y + size.y - b1.y, lo.y + size.y};
        // Texture cuts use the unshrunk borders, so a squeezed border still shows its whole
        // picture, only smaller.
        const float us[4] = {uv.x, uv.x + uv.w * s.borderLeft / float(s.region.w),
                             uv.xMax() - uv.w * s.borderRight / float(s.region.w), uv.xMax()};
        const float vs[4] = {uv.y, uv.y + uv.h * s.borderBottom / float(s.region.h),
                             uv.yMax() - uv.h * s.borderTop / float(s.region.h), uv.yMax()};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, lo, size);
        break;
    }
    case SpriteDrawMode::Tiled: {
        const Vec2 size = glm::abs(_size), lo = -size * 0.5f;
        // Rounded up so that a part tile closes the row: a size of 2.5 with tiles of 1 gives 3,
        // and the last shows half its width and half its texture span.
        const int nx = int(std::ceil(size.x / own.x)), ny = int(std::ceil(size.y / own.y));
        if (nx <= 0 || ny <= 0 || nx * ny > kMaxTiles)
            break;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const Vec2 p0 = lo + Vec2(float(i), float(j)) * own;
                const Vec2 p1 = glm::min(p0 + own, lo + size);
                const Vec2 f = (p1 - p0) / own; // the part of the tile that shows
                AddQuad(p0, p1, {uv.x, uv.y}, {uv.x + uv.w * f.x, uv.y + uv.h * f.y}, lo, size);
            }
        break;
    }
    }
}

} // namespace zb
