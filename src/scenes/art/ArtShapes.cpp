/*
 * Builds meshes vertex by vertex, casts rays at them and draws repeatable pseudo-random numbers.
 * The solids share two helpers: AddFacing settles the winding of a triangle from a rough outward
 * direction, and AddDisc closes flat ends with it. Side surfaces and caps have separate vertices,
 * so the edge between them stays sharp in the shading.
 */
#include "scenes/art/ArtShapes.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

namespace zb::art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Adds the triangle wound to face along `outward`.
void AddFacing(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, Vec3 outward)
{
    // The cross product is the normal that the order a, b, c gives. If it points against
    // `outward`, swapping b and c turns the face round, so callers needn't think about vertex
    // order.
    const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (glm::dot(face, outward) < 0)
        mesh.AddTriangle(a, c, b);
    else
        mesh.AddTriangle(a, b, c);
}

// Appends segments + 2 vertices: the centre, then the rim with its first point repeated at the
// end. Dome relies on that count.
void AddDisc(Mesh& mesh, float radius, float y, float normalY, uint32_t color, int segments)
{
    const Vec3 n(0, normalY, 0);
    const uint32_t center = mesh.AddVertex({0, y, 0}, n, color);
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * float(i) / float(segments);
        mesh.AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, n, color);
    }
    for (int i = 0; i < segments; ++i)
        AddFacing(mesh, center, center + 1 + uint32_t(i), center + 2 + uint32_t(i), n);
}

} // namespace

Mat4 At(Vec3 position, Vec3 eulerDegrees, Vec3 scale)
{
    // Applied to a point from right to left: scale, then rotation, then translation.
    Mat4 m = glm::translate(Mat4(1), position) * glm::mat4_cast(EulerDegrees(eulerDegrees));
    return glm::scale(m, scale);
}

Mesh Frustum(float bottom, float top, float height, Color color, int segments)
{
    Mesh mesh;
    const uint32_t c = color.Packed();
    const float h = height * 0.5f;
    // How far the side's normal tilts up. Radii 3 and 3.5 over a height of 4.4 give about -0.11, a
    // slight lean downwards. The height must not be 0.
    const float slope = (bottom - top) / height;
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * float(i) / float(segments);
        const Vec3 dir(std::cos(a), 0, std::sin(a));
        const Vec3 n = glm::normalize(Vec3(dir.x, slope, dir.z));
        mesh.AddVertex(dir * bottom + Vec3(0, -h, 0), n, c);
        mesh.AddVertex(dir * top + Vec3(0, h, 0), n, c);
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices come in pairs, bottom then top, so a and a + 1 are one edge of the panel and a
        // + 2 and a + 3 the next.
        const uint32_t a = uint32_t(2 * i);
        const Vec3 out = mesh.normals[a] + mesh.normals[a + 3];
        AddFacing(mesh, a, a + 1, a + 3, out);
        AddFacing(mesh, a, a + 3, a + 2, out);
    }
    AddDisc(mesh, top, h, 1, c, segments);
    AddDisc(mesh, bottom, -h, -1, c, segments);
    return mesh;
}

Mesh Dome(Vec3 radii, Color color, int rings, int segments)
{
    Mesh mesh;
    const uint32_t c = color.Packed();
    for (int r = 0; r <= rings; ++r) {
        const float polar = 0.5f * kPi * float(r) / float(rings); // 0 at the rim, pi/2 at the top
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * float(s) / float(segments);
            const Vec3 unit(std::cos(polar) * std::cos(a), std::sin(polar), std::cos(polar) * std::sin(a));
            // An ellipsoid's normal is the unit direction divided by the radii, not multiplied, so
            // no radius may be 0.
            mesh.AddVertex(unit * radii, glm::normalize(unit / radii), c);
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on one ring; d and e lie above them on the next.
            const uint32_t a = uint32_t(r * row + s), b = a + 1, d = a + uint32_t(row), e = d + 1;
            const Vec3 out = mesh.normals[a] + mesh.normals[e];
            if (r + 1 < rings)
                AddFacing(mesh, a, b, e, out);
            else
                AddFacing(mesh, a, b, d, out); // the top row meets in one point
            if (r + 1 < rings)
                AddFacing(mesh, a, e, d, out);
        }
    AddDisc(mesh, 1, 0, -1, c, segments);
    // The base disc was made of unit radius; stretch it to the rim.
    for (size_t i = mesh.positions.size() - size_t(segments) - 2; i < mesh.positions.size(); ++i) {
        // The last segments + 2 vertices are the disc's, 22 of them for 20 segments. Its normals
        // point straight down and need no change.
        mesh.positions[i].x *= radii.x;
        mesh.positions[i].z *= radii.z;
    }
    return mesh;
}

// Tests every triangle by the Möller–Trumbore method and keeps the nearest hit; t counts in
// lengths of `direction`. Triangles are hit from either side, and the normal is turned to face the
// ray's origin. Empty when nothing is hit.
std::optional<SurfaceHit> CastAt(const Mesh& mesh, Vec3 origin, Vec3 direction)
{
    std::optional<SurfaceHit> best;
    float bestT = 1e30f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        // The ray runs along the triangle's plane, or the triangle has no area; dividing by det
        // would blow up.
        if (std::abs(det) < 1e-9f)
            continue;
        const Vec3 s = origin - a;
        const float u = glm::dot(s, p) / det;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) / det;
        const float t = glm::dot(e2, q) / det;
        if (u < 0 || v < 0 || u + v > 1 || t <= 0 || t >= bestT)
            continue;
        bestT = t;
        Vec3 n = glm::normalize(glm::cross(e1, e2));
        if (glm::dot(n, direction) > 0)
            n = -n;
        best = SurfaceHit{origin + direction * t, n};
    }
    return best;
}

// A 32-bit xorshift step. The upper 24 bits fit a float exactly, so the result can't round up to
// 1.
float Scatter::Next()
{
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return float(_state >> 8) / float(1u << 24);
}

} // namespace zb::art
