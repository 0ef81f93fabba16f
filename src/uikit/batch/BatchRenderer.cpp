/*
 * Merges many parts into one skinned mesh in which each part follows its own bone. The flat lists
 * hold the parts' blocks back to back in the order of `_batchComps`, larger depth first, and a
 * BatchInfo records where a block starts and how long it is. RegisterQuad and UnregisterQuad edit
 * the lists, then RegenerateMesh copies them to the mesh and sets `_isDirty`.
 * UpdateAllBatchComponents collects the parts' changes and, when dirty, has DrawCombinedMesh pass
 * mesh and bounds to the SkinnedMeshRenderer. Entry i of `_batchComps`, `_bones` and `_bindPoses`
 * must stay the same part.
 */
#include "uikit/batch/BatchRenderer.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/scene/SceneObject.h"
#include "platform/Log.h"
#include "uikit/batch/BatchComponent.h"

namespace zb {
namespace {

/// A depth that is not a number sorts as the farthest.
float Key(float depth)
{
    // Every comparison with NaN is false, which would break the ordering that the binary search
    // relies on.
    return std::isnan(depth) ? std::numeric_limits<float>::infinity() : depth;
}

bool SameKey(float a, float b)
{
    // The plain equality is what matches two infinite depths, since their difference is NaN.
    return a == b || std::abs(a - b) < std::numeric_limits<float>::denorm_min();
}

template <class T>
void InsertAt(std::vector<T>& list, int at, const std::vector<T>& items)
{
    list.insert(list.begin() + at, items.begin(), items.end());
}

template <class T>
void EraseRange(std::vector<T>& list, int at, int count)
{
    list.erase(list.begin() + at, list.begin() + at + count);
}

} // namespace

void BatchRenderer::Awake()
{
    _skinRenderer = GetComponent<SkinnedMeshRenderer>();
    if (SkinnedMeshRenderer* skin = _skinRenderer.Get(); skin && !skin->material) {
        skin->material = Material::Make(ShaderKind::Unlit);
        skin->material->doubleSided = true;
    }
}

// Gives the part's index, or the complement of its insertion point, which is negative even for
// position 0. With cached depths 5, 3, 1 and a new part at 4, `lo` and `hi` meet at 1 and the
// result is ~1 = -2. The empty list gives -1, that is ~0.
int BatchRenderer::BinarySearchBatchComp(const BatchComponent& batchComp, float sortOrder) const
{
    if (_batchComps.empty())
        return -1;
    sortOrder = Key(sortOrder);
    int lo = 0, hi = int(_batchComps.size());
    int result = -1;
    bool decided = false;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const BatchInfo& e = _batchComps[size_t(mid)];
        if (e._batchComp == &batchComp)
            return mid;
        // Several parts can share a depth, so neighbours are checked by identity on both sides. If
        // the part is not among them, it goes in front of the equal entry that was hit.
        if (SameKey(e._cachedSortOrder, sortOrder)) {
            for (int i = mid - 1; i >= 0; --i)
                if (_batchComps[size_t(i)]._batchComp == &batchComp)
                    return i;
            for (int i = mid + 1; i < hi; ++i)
                if (_batchComps[size_t(i)]._batchComp == &batchComp)
                    return i;
            result = ~mid;
            decided = true;
            break;
        }
        // Depths descend along the list, so a middle entry smaller than the target sends the
        // search to the front half.
        if (e._cachedSortOrder < sortOrder)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (!decided)
        result = ~lo;
    // A part that moved in depth since it registered sits elsewhere: find it by identity.
    for (size_t i = 0; i < _batchComps.size(); ++i)
        if (_batchComps[i]._batchComp == &batchComp)
            return int(i);
    return result;
}

std::vector<int> BatchRenderer::ExtractIndices(BatchComponent& comp, int startOffset)
{
    // A part numbers its vertices from 0, while the merged list needs absolute positions: with an
    // offset of 4, a quad's 0, 1, 2, 1, 3, 2 becomes 4, 5, 6, 5, 7, 6.
    std::vector<int> indices = comp.Indices();
    for (int& i : indices)
        i += startOffset;
    return indices;
}

void BatchRenderer::RegisterQuad(BatchComponent& batchComp)
{
    const int found = BinarySearchBatchComp(batchComp, batchComp.GetSortOrder(transform()));
    // A part already held is left as it is; to have changed geometry read again, unregister it
    // first.
    if (found >= 0)
        return;
    // Undoes the complement: -2 becomes position 1. The new block then starts where the block of
    // the part before it ends, or at 0 for the first.
    const int p = -found - 1;
    BatchInfo info(&batchComp, Key(batchComp.GetSortOrder(transform())));
    if (p > 0) {
        const BatchInfo& before = _batchComps[size_t(p - 1)];
        info._vertexStart = before._vertexStart + before._vertexCount;
        info._indexStart = before._indexStart + before._indexCount;
    }
    const std::vector<Vec3> vertices = batchComp.GetVertices(transform());
    info._vertexCount = int(vertices.size());
    InsertAt(_vertices, info._vertexStart, vertices);
    const std::vector<int> indices = ExtractIndices(batchComp, info._vertexStart);
    info._indexCount = int(indices.size());
    InsertAt(_indices, info._indexStart, indices);
    // Normals, colours and uvs must each hold one item per vertex, because `_vertexStart` and
    // `_vertexCount` address all of these lists alike.
    InsertAt(_normals, info._vertexStart, batchComp.Normals());
    InsertAt(_colors, info._vertexStart, batchComp.Colors());
    InsertAt(_uvs, info._vertexStart, batchComp.UVs());
    BoneWeight weight;
    weight.boneIndex0 = p;
    weight.weight0 = 1;
    InsertAt(_boneWeights, info._vertexStart, std::vector<BoneWeight>(size_t(info._vertexCount), weight));
    _bones.insert(_bones.begin() + p, batchComp.OwnerRef());
    // Takes a vertex from the renderer's space into the part's own, as both stand now. The
    // vertices were converted with the same transforms, so the bone's later movement carries them
    // along without a rebuild.
    _bindPoses.insert(_bindPoses.begin() + p, batchComp.transform().WorldToLocal() * transform().LocalToWorld());
    _batchComps.insert(_batchComps.begin() + p, info);
    // Everything behind the new block has moved. If a quad goes in front of another quad, the
    // latter's indices 0 to 3 become 4 to 7, its bone 0 becomes 1, its vertex start 4 and its
    // index start 6.
    if (p + 1 < int(_batchComps.size())) {
        for (size_t i = size_t(info._indexStart + info._indexCount); i < _indices.size(); ++i)
            _indices[i] += info._vertexCount;
        for (size_t i = size_t(info._vertexStart + info._vertexCount); i < _boneWeights.size(); ++i) {
            BoneWeight shifted;
            shifted.boneIndex0 = _boneWeights[i].boneIndex0 + 1;
            shifted.weight0 = 1;
            _boneWeights[i] = shifted;
        }
        for (size_t i = size_t(p + 1); i < _batchComps.size(); ++i) {
            _batchComps[i]._vertexStart += info._vertexCount;
            _batchComps[i]._indexStart += info._indexCount;
        }
    }
    RegenerateMesh();
}

void BatchRenderer::UnregisterQuad(BatchComponent& batchComp)
{
    const int i = BinarySearchBatchComp(batchComp, batchComp.GetSortOrder(transform()));
    if (i < 0)
        return;
    const BatchInfo e = _batchComps[size_t(i)];
    EraseRange(_vertices, e._vertexStart, e._vertexCount);
    EraseRange(_indices, e._indexStart, e._indexCount);
    EraseRange(_normals, e._vertexStart, e._vertexCount);
    EraseRange(_uvs, e._vertexStart, e._vertexCount);
    EraseRange(_colors, e._vertexStart, e._vertexCount);
    EraseRange(_boneWeights, e._vertexStart, e._vertexCount);
    _bones.erase(_bones.begin() + i);
    _bindPoses.erase(_bindPoses.begin() + i);
    // Reverses the shifts made on registration. The starts are lowered first because the lists
    // have already closed the gap, so the loops below must use the new positions.
    for (size_t k = size_t(i + 1); k < _batchComps.size(); ++k) {
        BatchInfo& next = _batchComps[k];
        next._vertexStart -= e._vertexCount;
        next._indexStart -= e._indexCount;
        for (int j = next._indexStart; j < next._indexStart + next._indexCount; ++j)
            _indices[size_t(j)] -= e._vertexCount;
        for (int j = next._vertexStart; j < next._vertexStart + next._vertexCount; ++j) {
            BoneWeight shifted;
            shifted.boneIndex0 = _boneWeights[size_t(j)].boneIndex0 - 1;
            shifted.weight0 = 1;
            _boneWeights[size_t(j)] = shifted;
        }
    }
    _batchComps.erase(_batchComps.begin() + i);
    RegenerateMesh();
}

void BatchRenderer::RegenerateMesh()
{
    ++_regenerations;
    if (!_combinedMesh)
        _combinedMesh = std::make_shared<Mesh>();
    Mesh& m = *_combinedMesh;
    m.Clear();
    m.positions = _vertices;
    m.indices.assign(_indices.begin(), _indices.end());
    m.normals = _normals;
    m.colors.resize(_colors.size());
    for (size_t i = 0; i < _colors.size(); ++i)
        m.colors[i] = _colors[i].Packed();
    m.uvs = _uvs;
    // One bone index per vertex is enough, as each vertex hangs on a single bone with weight 1.
    m.bones.resize(_boneWeights.size());
    for (size_t i = 0; i < _boneWeights.size(); ++i)
        m.bones[i] = float(_boneWeights[i].boneIndex0);
    m.MarkChanged();
    if (!_skinRenderer)
        _skinRenderer = GetComponent<SkinnedMeshRenderer>();
    if (SkinnedMeshRenderer* skin = _skinRenderer.Get()) {
        skin->bones = _bones;
        skin->bindPoses = _bindPoses;
    }
    // Makes the next UpdateAllBatchComponents call DrawCombinedMesh even if no part reports a
    // change.
    _isDirty = true;
}

void BatchRenderer::DrawCombinedMesh()
{
    SkinnedMeshRenderer* skin = _skinRenderer.Get();
    if (!IsActiveAndEnabled() || !skin || !_combinedMesh)
        return;
    skin->sharedMesh = _combinedMesh;
    // Starting from inverted extremes lets the first vertex set both corners. Corners (-1, 0, 0)
    // and (3, 2, 0) give centre (1, 1, 0) and extents (2, 1, 0). An empty mesh would keep the
    // extremes, hence the reset to zero below.
    Vec3 lo(FLT_MAX), hi(-FLT_MAX);
    for (const Vec3& v : _combinedMesh->positions) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    if (_combinedMesh->positions.empty())
        lo = hi = Vec3(0);
    skin->boundsCenter = (lo + hi) * 0.5f;
    skin->boundsExtents = (hi - lo) * 0.5f;
}

void BatchRenderer::UpdateBatchComponent(BatchInfo& info, int)
{
    const int start = info._vertexStart, end = info._vertexStart + info._vertexCount;
    // `|=` evaluates its right side even when the flag is already true, so a dirty renderer still
    // lets the part write its update.
    if (_vertexAnimationSupport)
        _isDirty |= info._batchComp->UpdateVertex(_vertices, start, end);
    if (_vertexColorSupport)
        _isDirty |= info._batchComp->UpdateColor(_colors, start, end);
}

void BatchRenderer::UpdateAllBatchComponents()
{
    for (size_t i = 0; i < _batchComps.size(); ++i)
        UpdateBatchComponent(_batchComps[i], int(i));
    if (!_isDirty)
        return;
    if (_combinedMesh) {
        // Only the lists that parts may change are copied again; indices, normals and uvs stay as
        // RegenerateMesh left them.
        if (_vertexAnimationSupport)
            _combinedMesh->positions = _vertices;
        if (_vertexColorSupport)
            for (size_t i = 0; i < _colors.size() && i < _combinedMesh->colors.size(); ++i)
                _combinedMesh->colors[i] = _colors[i].Packed();
        if (_vertexAnimationSupport || _vertexColorSupport)
            _combinedMesh->MarkChanged();
    }
    _isDirty = false;
    DrawCombinedMesh();
}

void BatchRenderer::Rebuild()
{
    // `_batchComps` has to be emptied along with the lists: RegisterQuad would skip any part still
    // found there, and its block would be gone.
    _batchComps.clear();
    _vertices.clear();
    _indices.clear();
    _normals.clear();
    _colors.clear();
    _uvs.clear();
    _boneWeights.clear();
    _bones.clear();
    _bindPoses.clear();
    _combinedMesh = std::make_shared<Mesh>();
    GatherMeshes();
    DrawCombinedMesh();
}

void BatchRenderer::GatherMeshes()
{
    // The order of this walk does not set the depth order, since RegisterQuad places each part by
    // its own depth.
    for (const Ref<BatchComponent>& part : Owner().GetComponentsInChildren<BatchComponent>())
        if (part->IsActive() && part->HasGeometry())
            RegisterQuad(*part);
}

} // namespace zb
