/*
 * Fills, merges and recolours triangle meshes held as parallel arrays, where one index names the
 * same vertex in positions, normals, colours and uvs. Append sends its geometry through AddVertex
 * and AddTriangle, which leave the version alone, while Clear, Append and Tint raise it
 * themselves. Code that calls the two adders directly needs a MarkChanged of its own, unless a
 * Clear in the same rebuild has already raised the version.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/render/GpuResources.h"

namespace zb {

MeshGpuCache::~MeshGpuCache()
{
    GpuResources::Release(generation, GpuResources::Kind::Buffer, vertexBuffer);
    GpuResources::Release(generation, GpuResources::Kind::Buffer, indexBuffer);
}

void Mesh::Clear()
{
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    bones.clear();
    MarkChanged();
}

void Mesh::ShrinkToFit()
{
    positions.shrink_to_fit();
    normals.shrink_to_fit();
    colors.shrink_to_fit();
    uvs.shrink_to_fit();
    indices.shrink_to_fit();
    bones.shrink_to_fit();
}

uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, uint32_t color, Vec2 uv)
{
    positions.push_back(position);
    normals.push_back(normal);
    colors.push_back(color);
    uvs.push_back(uv);
    return uint32_t(positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

namespace {
uint32_t MultiplyPacked(uint32_t packed, Color tint)
{
    // Unpacks from the lowest byte up, so 0x80 in the low byte becomes 128 / 255, about 0.502, in
    // the first component.
    const Color c{float(packed & 0xFF) / 255.0f, float((packed >> 8) & 0xFF) / 255.0f,
                  float((packed >> 16) & 0xFF) / 255.0f, float(packed >> 24) / 255.0f};
    return (c * tint).Packed();
}
} // namespace

void Mesh::Append(const Mesh& other, const Mat4& transform, std::optional<Color> tint)
{
    const uint32_t base = uint32_t(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // (1, 1, 0) into (0.5, 1, 0) before normalising.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        const Vec3 p = Vec3(transform * Vec4(other.positions[i], 1));
        // Arrays shorter than the positions are filled in: up for normals, white for colours, zero
        // for uvs.
        Vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : Vec3(0, 1, 0);
        if (glm::length(n) > 1e-12f)
            n = glm::normalize(n);
        uint32_t c = i < other.colors.size() ? other.colors[i] : 0xFFFFFFFFu;
        if (tint)
            c = MultiplyPacked(c, *tint);
        AddVertex(p, n, c, i < other.uvs.size() ? other.uvs[i] : Vec2(0));
    }
    // A mirroring transform turns the winding inside out; swap two corners to keep front faces.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    // Writing the bound as i + 2 avoids unsigned wraparound on an empty list and ignores an
    // incomplete last triangle.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const uint32_t a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
        if (mirrored)
            AddTriangle(a, c, b);
        else
            AddTriangle(a, b, c);
    }
    MarkChanged();
}

void Mesh::Tint(Color tint)
{
    for (uint32_t& c : colors)
        c = MultiplyPacked(c, tint);
    MarkChanged();
}

Vec3 Mesh::BoundsCenter() const
{
    if (positions.empty())
        return Vec3(0);
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

} // namespace zb
