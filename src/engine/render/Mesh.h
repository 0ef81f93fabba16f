#pragma once
/// Mesh: triangles with positions, normals, vertex colours and uvs, in the object's local space.
/// Front faces wind so that cross(b - a, c - a) points out of the surface (clockwise as seen from
/// outside, since space is left-handed). Whoever changes the arrays calls MarkChanged so that the
/// renderer uploads them again; Clear keeps the capacity, so a mesh rebuilt every frame allocates
/// nothing once it has grown.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace zb {

/// The GL names of a mesh's copy on the GPU. A copy of a mesh starts without one.
struct MeshGpuCache {
    uint32_t vertexBuffer = 0, indexBuffer = 0, generation = 0;
    uint64_t version = 0;
    size_t vertexBytes = 0, indexBytes = 0;

    MeshGpuCache() = default;
    MeshGpuCache(const MeshGpuCache&) {}
    MeshGpuCache& operator=(const MeshGpuCache&) { return *this; }
    ~MeshGpuCache();
};

class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> colors; ///< packed as Color::Packed
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    /// Skinned meshes only: the bone that moves each vertex (see SkinnedMeshRenderer); else empty.
    std::vector<float> bones;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    /// Removes all geometry, keeping the memory.
    void Clear();
    /// Gives back the room the arrays grew beyond their geometry: for a mesh that is built once.
    void ShrinkToFit();
    /// Appends one vertex and returns its index.
    uint32_t AddVertex(Vec3 position, Vec3 normal, uint32_t color, Vec2 uv = Vec2(0));
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Appends `other` moved by `transform`; `tint` multiplies its colours when given.
    void Append(const Mesh& other, const Mat4& transform = Mat4(1), std::optional<Color> tint = std::nullopt);
    /// Multiplies every vertex colour by `tint`.
    void Tint(Color tint);
    /// Centre of the axis-aligned bounds; the origin for an empty mesh.
    Vec3 BoundsCenter() const;

    void MarkChanged() { ++_version; }
    uint64_t Version() const { return _version; }

    MeshGpuCache gpu;

private:
    uint64_t _version = 1;
};

} // namespace zb
