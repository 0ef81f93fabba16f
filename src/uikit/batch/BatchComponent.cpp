/*
 * Turns quads, sprites and meshes into the vertex, index and attribute lists that a BatchRenderer
 * merges. The base class joins and leaves the renderer as the part is enabled, disabled or
 * reparented, reaching each subclass's reference through RendererField. Geometry is read when the
 * part registers; after that, changes reach the merged lists through UpdateVertex and UpdateColor,
 * which get the part's range as start and exclusive end and return whether they wrote something
 * new.
 */
#include "uikit/batch/BatchComponent.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "uikit/batch/BatchRenderer.h"

namespace zb {
namespace {

Ref<BatchRenderer> NearestRenderer(const SceneObject& o)
{
    return o.GetComponentInParent<BatchRenderer>();
}

// Red is the lowest byte and alpha the highest: 0xFF000080 gives red 128/255, about 0.5, green and
// blue 0, and alpha 1.
Color Unpack(uint32_t packed)
{
    return {float(packed & 0xFF) / 255.0f, float((packed >> 8) & 0xFF) / 255.0f, float((packed >> 16) & 0xFF) / 255.0f,
            float((packed >> 24) & 0xFF) / 255.0f};
}

} // namespace

float BatchComponent::GetSortOrder(const Transform& rendererTran) const
{
    return rendererTran.InverseTransformPoint(transform().Position()).z;
}

bool BatchComponent::UpdateVertex(std::vector<Vec3>&, int, int)
{
    return false;
}

std::vector<Vec3> BatchComponent::ToRendererSpace(const std::vector<Vec3>& local, const Transform& renderTran) const
{
    // Applied right to left: from the part's space to the world, then into the renderer's space,
    // with both transforms as they stand at this call.
    const Mat4 m = renderTran.WorldToLocal() * transform().LocalToWorld();
    std::vector<Vec3> out;
    out.reserve(local.size());
    for (const Vec3& v : local)
        out.push_back(Vec3(m * Vec4(v, 1)));
    return out;
}

void BatchComponent::OnEnable()
{
    Ref<BatchRenderer>& renderer = RendererField();
    if (!renderer)
        renderer = NearestRenderer(Owner());
    if (renderer && HasGeometry())
        renderer->RegisterQuad(*this);
}

void BatchComponent::OnDisable()
{
    if (BatchRenderer* renderer = RendererField().Get())
        renderer->UnregisterQuad(*this);
}

// The old renderer must be left before the reference is replaced, since the reference is how the
// part finds it. A disabled part still takes the new reference, ready for OnEnable.
void BatchComponent::OnTransformParentChanged()
{
    Ref<BatchRenderer>& renderer = RendererField();
    if (BatchRenderer* r = renderer.Get())
        r->UnregisterQuad(*this);
    renderer = NearestRenderer(Owner());
    if (renderer && IsActiveAndEnabled() && HasGeometry())
        renderer->RegisterQuad(*this);
}

std::vector<Vec3> BatchQuad::GetVertices(const Transform& renderTran)
{
    return ToRendererSpace(_vertices, renderTran);
}

bool BatchQuad::UpdateColor(std::vector<Color>& colors, int startIdx, int)
{
    bool changed = false;
    for (size_t i = 0; i < 4 && size_t(startIdx) + i < colors.size(); ++i) {
        Color& slot = colors[size_t(startIdx) + i];
        // Comparing before writing lets an unchanged quad report false and leave the renderer's
        // dirty flag alone.
        changed |= !(slot == _colors[i]);
        slot = _colors[i];
    }
    return changed;
}

std::vector<Vec3> BatchSprite::GetVertices(const Transform& renderTran)
{
    // Corners lie evenly around the part's origin: a 4 by 2 sprite spans (-2, -1) to (2, 1).
    // Without a sprite all four fall on the origin.
    const Vec2 h = _sprite ? _sprite->Size() * 0.5f : Vec2(0);
    return ToRendererSpace({{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}}, renderTran);
}

std::vector<int> BatchSprite::Indices()
{
    return {0, 1, 2, 1, 3, 2};
}

std::vector<Vec2> BatchSprite::UVs()
{
    const Rect uv = _sprite ? _sprite->region.uv : Rect{0, 0, 1, 1};
    return {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}};
}

bool BatchSprite::UpdateColor(std::vector<Color>& colors, int startIdx, int endIdx)
{
    if (_tintColor == _preColor)
        return false;
    for (int i = startIdx; i < endIdx && size_t(i) < colors.size(); ++i)
        colors[size_t(i)] = _tintColor;
    _preColor = _tintColor;
    return true;
}

void BatchMesh::OnEnable()
{
    // Has to precede the base call, which registers the part only if HasGeometry finds `_mesh`
    // set.
    if (!_mesh)
        if (Ref<MeshRenderer> filter = GetComponent<MeshRenderer>())
            _mesh = filter->mesh;
    BatchComponent::OnEnable();
}

void BatchMesh::SetMesh(std::shared_ptr<Mesh> mesh)
{
    if (mesh == _mesh)
        return;
    // RegisterQuad returns early for a part it already holds, so without this step the new
    // geometry would not be read. A null mesh leaves the part unregistered.
    if (BatchRenderer* r = _renderer.Get())
        r->UnregisterQuad(*this);
    _mesh = std::move(mesh);
    if (IsActiveAndEnabled() && _renderer && _mesh)
        _renderer->RegisterQuad(*this);
}

std::vector<Vec3> BatchMesh::GetVertices(const Transform& renderTran)
{
    return _mesh ? ToRendererSpace(_mesh->positions, renderTran) : std::vector<Vec3>{};
}

std::vector<int> BatchMesh::Indices()
{
    return _mesh ? std::vector<int>(_mesh->indices.begin(), _mesh->indices.end()) : std::vector<int>{};
}

std::vector<Vec3> BatchMesh::Normals()
{
    if (!_mesh)
        return {};
    // The renderer erases attributes by vertex count, so a list of any other length would put
    // later parts out of step; a filler of the right length replaces it.
    if (_mesh->normals.size() == _mesh->VertexCount())
        return _mesh->normals;
    return std::vector<Vec3>(_mesh->VertexCount(), Vec3(0, 0, -1));
}

std::vector<Vec2> BatchMesh::UVs()
{
    if (!_mesh)
        return {};
    if (_mesh->uvs.size() == _mesh->VertexCount())
        return _mesh->uvs;
    return std::vector<Vec2>(_mesh->VertexCount(), Vec2(0));
}

std::vector<Color> BatchMesh::Colors()
{
    if (!_mesh)
        return {};
    std::vector<Color> colors(_mesh->VertexCount(), _tintColor);
    if (_mesh->colors.size() == _mesh->VertexCount())
        for (size_t i = 0; i < colors.size(); ++i)
            colors[i] = Unpack(_mesh->colors[i]) * _tintColor;
    return colors;
}

bool BatchMesh::UpdateColor(std::vector<Color>& colors, int startIdx, int endIdx)
{
    if (_tintColor == _preColor)
        return false;
    const std::vector<Color> own = Colors();
    // `i` walks the shared list and `i - startIdx` the mesh's own: in a range starting at 8, slot
    // 9 takes own colour 1.
    for (int i = startIdx; i < endIdx && size_t(i) < colors.size(); ++i)
        colors[size_t(i)] = size_t(i - startIdx) < own.size() ? own[size_t(i - startIdx)] : _tintColor;
    _preColor = _tintColor;
    return true;
}

} // namespace zb
