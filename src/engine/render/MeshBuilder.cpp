/*
 * Generates primitive meshes and closed paths from a few dimensions. Curved surfaces hand AddGrid
 * a function from (u, v) to a position and normal, flat ends come from AddCap, and the remaining
 * shapes place their vertices directly. The triangles all pass through AddFacing, which picks the
 * winding from the vertex normals, so a generator has to store correct outward normals before it
 * adds indices but need not care about corner order. EllipsePath and RoundedRectPath return loops
 * without a repeated end point, which is the form TrackStrip expects because it joins the last
 * point to the first itself.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace zb::MeshBuilder {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct SurfacePoint {
    Vec3 position;
    Vec3 normal;
};

/// Adds a triangle wound so that its face normal agrees with the vertices' normals.
void AddFacing(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c)
{
    // Corner order is judged by the cross product against the summed normals, so all three
    // vertices must already be in the mesh. A dot product of exactly zero keeps the order given.
    const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    const Vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(face, normal) < 0)
        mesh.AddTriangle(a, c, b);
    else
        mesh.AddTriangle(a, b, c);
}

/// A (rows x cols) grid of quads over the parameter square, placed by `surface(u, v)`.
void AddGrid(Mesh& mesh, int rows, int cols, uint32_t color, const std::function<SurfacePoint(float, float)>& surface)
{
    // Indices are offset by the vertices already present, so a grid can be added to a mesh that
    // holds other parts.
    const uint32_t base = uint32_t(mesh.VertexCount());
    // Both loops include their end value, giving (rows + 1) * (cols + 1) vertices. On a closed
    // shape the last column repeats the first one's positions, because the seam needs u = 1 on one
    // side and u = 0 on the other.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            const float u = float(c) / float(cols), v = float(r) / float(rows);
            const SurfacePoint p = surface(u, v);
            mesh.AddVertex(p.position, p.normal, color, {u, v});
        }
    // Each row holds cols + 1 vertices: with 24 columns, row 1 column 0 is base + 25.
    auto at = [&](int r, int c) { return base + uint32_t(r * (cols + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint32_t a = at(r, c), b = at(r, c + 1), d = at(r + 1, c), e = at(r + 1, c + 1);
            // Skip the slivers that collapse at a pole.
            if (glm::length(glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[e] - mesh.positions[a])) >
                1e-10f)
                AddFacing(mesh, a, b, e);
            if (glm::length(glm::cross(mesh.positions[e] - mesh.positions[a], mesh.positions[d] - mesh.positions[a])) >
                1e-10f)
                AddFacing(mesh, a, e, d);
        }
}

/// A flat fan of `segments` around `center` in the plane facing `normal` (+y or -y).
void AddCap(Mesh& mesh, float radius, float y, float normalY, uint32_t color, int segments)
{
    const Vec3 n(0, normalY, 0);
    // The cap gets its own vertices even where a side wall has a rim at the same place, since the
    // two need different normals for a hard edge.
    const uint32_t center = mesh.AddVertex({0, y, 0}, n, color, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * float(i) / float(segments);
        mesh.AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, n, color,
                       {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The rim has segments + 1 vertices, the last on top of the first, so center + 2 + i stays
    // within it and needs no wraparound.
    for (int i = 0; i < segments; ++i)
        AddFacing(mesh, center, center + 1 + uint32_t(i), center + 2 + uint32_t(i));
}

Vec3 Around(float angle, float radius, float y)
{
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

} // namespace

Mesh Box(Vec3 size, Color color)
{
    // With radius 0 each face is a single quad with its own corners: 24 vertices and 12 triangles
    // in all.
    return RoundedBox(size, 0, color, 1);
}

Mesh RoundedBox(Vec3 size, float radius, Color color, int segments)
{
    const Vec3 half = size * 0.5f;
    // The limit of half the smallest side keeps the inner box from turning negative. At that limit
    // the flat middle of that axis has no width, and its collapsed triangles are skipped below.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const Vec3 inner = half - Vec3(radius);
    // Zero segments marks the sharp box. The loops in axis still run once for it, hence their
    // divisor of at least 1, and their result is then replaced by the two ends.
    segments = radius > 0 ? std::max(1, segments) : 0;
    // Coordinates along one axis: the rounded band at each end and the flat middle between them.
    auto axis = [&](float h, float in) {
        std::vector<float> values;
        // With half size 1, radius 0.2 and 2 segments the coordinates are -1, -0.941, -0.8, 0.8,
        // 0.941 and 1: cosine closes in from the outer end, sine goes out to it.
        for (int i = 0; i <= segments; ++i)
            values.push_back(-in - radius * std::cos(kPi / 2 * float(i) / float(std::max(1, segments))));
        if (segments == 0)
            values = {-h};
        for (int i = 0; i <= segments; ++i)
            values.push_back(in + radius * std::sin(kPi / 2 * float(i) / float(std::max(1, segments))));
        if (segments == 0)
            values = {-h, h};
        return values;
    };
    const std::vector<float> xs = axis(half.x, inner.x), ys = axis(half.y, inner.y), zs = axis(half.z, inner.z);
    const std::vector<float>* lists[3] = {&xs, &ys, &zs};
    Mesh mesh;
    const uint32_t packed = color.Packed();
    for (int face = 0; face < 6; ++face) {
        // The other two axes follow in cyclic order, so the y faces (axis 1) run along z and then
        // x. Opposite faces share this order, and AddFacing sorts out their winding.
        const int axisN = face / 2, axisU = (axisN + 1) % 3, axisV = (axisN + 2) % 3;
        const float sign = face % 2 == 0 ? 1.0f : -1.0f;
        const auto& us = *lists[axisU];
        const auto& vs = *lists[axisV];
        const uint32_t base = uint32_t(mesh.VertexCount());
        for (size_t j = 0; j < vs.size(); ++j)
            for (size_t i = 0; i < us.size(); ++i) {
                Vec3 v(0);
                v[axisN] = sign * half[axisN];
                v[axisU] = us[i];
                v[axisV] = vs[j];
                // The point on the sharp box is clamped to the inner box, then pushed out from
                // there by the radius. With half size 1 and radius 0.2, corner (1, 1, 1) has its
                // core at 0.8 on each axis and lands at about 0.915. Adjoining faces start from
                // the same edge points, so their rounded edges meet.
                const Vec3 core = glm::clamp(v, -inner, inner);
                Vec3 n(0);
                n[axisN] = sign;
                if (radius > 0 && glm::length(v - core) > 1e-6f)
                    n = glm::normalize(v - core);
                const Vec3 p = radius > 0 ? core + n * radius : v;
                mesh.AddVertex(p, n, packed,
                               {(us[i] + half[axisU]) / size[axisU], (vs[j] + half[axisV]) / size[axisV]});
            }
        const uint32_t row = uint32_t(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j)
            for (uint32_t i = 0; i + 1 < row; ++i) {
                const uint32_t a = base + j * row + i;
                // This reference stays valid through the calls below because AddFacing appends
                // indices only, never positions.
                const Vec3& pa = mesh.positions[a];
                if (glm::length(glm::cross(mesh.positions[a + 1] - pa, mesh.positions[a + row + 1] - pa)) > 1e-12f)
                    AddFacing(mesh, a, a + 1, a + row + 1);
                if (glm::length(glm::cross(mesh.positions[a + row + 1] - pa, mesh.positions[a + row] - pa)) > 1e-12f)
                    AddFacing(mesh, a, a + row + 1, a + row);
            }
    }
    return mesh;
}

Mesh Sphere(float radius, Color color, int rings, int segments)
{
    return Ellipsoid(Vec3(radius), color, rings, segments);
}

Mesh Ellipsoid(Vec3 radii, Color color, int rings, int segments)
{
    Mesh mesh;
    // An ellipsoid's normal is the position divided by the squared radii, not the position itself.
    // For radii (2, 1, 1), the point (1.414, 0, 0.707) has the normal (0.447, 0, 0.894).
    const Vec3 inverseSquared = 1.0f / (radii * radii);
    // Two rings is the least that works: with one, both vertex rows would sit on the poles and the
    // triangles would collapse.
    AddGrid(mesh, std::max(2, rings), std::max(3, segments), color.Packed(), [&](float u, float v) {
        const float theta = 2 * kPi * u, phi = kPi * (v - 0.5f);
        const Vec3 unit(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
        const Vec3 p = unit * radii;
        return SurfacePoint{p, glm::normalize(p * inverseSquared)};
    });
    return mesh;
}

Mesh Cylinder(float radius, float height, Color color, int segments)
{
    Mesh mesh;
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // One row is enough for the straight wall; its normals are horizontal, and the caps below
    // bring their own.
    AddGrid(mesh, 1, segments, color.Packed(), [&](float u, float v) {
        const float a = 2 * kPi * u;
        return SurfacePoint{Around(a, radius, -h + v * height), {std::cos(a), 0, std::sin(a)}};
    });
    AddCap(mesh, radius, h, 1, color.Packed(), segments);
    AddCap(mesh, radius, -h, -1, color.Packed(), segments);
    return mesh;
}

Mesh Cone(float radius, float height, Color color, int segments)
{
    Mesh mesh;
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // Tilts the side normal up so that it is perpendicular to the side. For radius 1 and height 2
    // the side runs along (-1, 2) and the normal along (1, 0.5), whose dot product is 0.
    const float slope = radius / std::max(height, 1e-6f);
    const uint32_t packed = color.Packed();
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
        const float am = (a0 + a1) * 0.5f;
        auto normal = [&](float a) { return glm::normalize(Vec3(std::cos(a), slope, std::sin(a))); };
        const uint32_t b0 = mesh.AddVertex(Around(a0, radius, -h), normal(a0), packed, {float(i) / float(segments), 0});
        const uint32_t b1 =
            mesh.AddVertex(Around(a1, radius, -h), normal(a1), packed, {float(i + 1) / float(segments), 0});
        // Each segment has its own tip vertex, with the normal of the segment's middle angle,
        // since a single shared tip could not match the slope all the way round.
        const uint32_t tip = mesh.AddVertex({0, h, 0}, normal(am), packed, {(float(i) + 0.5f) / float(segments), 1});
        AddFacing(mesh, b0, b1, tip);
    }
    AddCap(mesh, radius, -h, -1, packed, segments);
    return mesh;
}

Mesh Torus(float majorRadius, float minorRadius, Color color, int majorSegments, int minorSegments)
{
    Mesh mesh;
    AddGrid(mesh, std::max(3, minorSegments), std::max(3, majorSegments), color.Packed(), [&](float u, float v) {
        const float a = 2 * kPi * u, b = 2 * kPi * v;
        const Vec3 radial(std::cos(a), 0, std::sin(a));
        // u goes round the ring and v round the tube. For radii 1 and 0.25, b = 0 gives the
        // outermost point at 1.25 and b = pi the innermost at 0.75.
        const Vec3 n = radial * std::cos(b) + Vec3(0, std::sin(b), 0);
        return SurfacePoint{radial * majorRadius + n * minorRadius, n};
    });
    return mesh;
}

Mesh Capsule(float radius, float height, Color color, int segments, int rings)
{
    Mesh mesh;
    // Half the length of the straight part. When the height is no more than the diameter this is
    // 0, the middle band collapses and AddGrid drops it, leaving a sphere.
    const float body = std::max(0.0f, height * 0.5f - radius);
    rings = std::max(2, rings);
    // One grid from the bottom pole to the top one; the middle row is split at the two equators.
    const int rows = rings * 2 + 1;
    AddGrid(mesh, rows, std::max(3, segments), color.Packed(), [&](float u, float v) {
        const float theta = 2 * kPi * u;
        // Rounding recovers the whole row number from v. With 6 rings, rows 0 to 6 form the lower
        // half and 7 to 13 the upper; rows 6 and 7 are both at angle 0, so the band between them
        // is the straight side.
        const int row = int(std::lround(v * float(rows)));
        float phi, offset;
        if (row <= rings) {
            phi = -kPi / 2 + kPi / 2 * float(row) / float(rings);
            offset = -body;
        } else {
            phi = kPi / 2 * float(row - rings - 1) / float(rings);
            offset = body;
        }
        const Vec3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
        return SurfacePoint{n * radius + Vec3(0, offset, 0), n};
    });
    return mesh;
}

Mesh Disc(float radius, Color center, Color edge, int segments)
{
    Mesh mesh;
    segments = std::max(3, segments);
    const Vec3 up(0, 1, 0);
    // Only this vertex has the centre colour; the fade comes from interpolation across each
    // triangle.
    const uint32_t c = mesh.AddVertex({0, 0, 0}, up, center.Packed(), {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * float(i) / float(segments);
        mesh.AddVertex(Around(a, radius, 0), up, edge.Packed(), {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
        AddFacing(mesh, c, c + 1 + uint32_t(i), c + 2 + uint32_t(i));
    return mesh;
}

Mesh Quad(Vec2 size, Color color)
{
    Mesh mesh;
    const Vec2 h = size * 0.5f;
    const Vec3 n(0, 0, -1);
    const uint32_t packed = color.Packed();
    const uint32_t a = mesh.AddVertex({-h.x, -h.y, 0}, n, packed, {0, 0});
    const uint32_t b = mesh.AddVertex({h.x, -h.y, 0}, n, packed, {1, 0});
    const uint32_t c = mesh.AddVertex({h.x, h.y, 0}, n, packed, {1, 1});
    const uint32_t d = mesh.AddVertex({-h.x, h.y, 0}, n, packed, {0, 1});
    // Taken as listed, a, b, c gives a face normal along +z, so AddFacing swaps two corners to
    // face -z.
    AddFacing(mesh, a, b, c);
    AddFacing(mesh, a, c, d);
    return mesh;
}

Mesh TrackStrip(std::span<const Vec3> path, float inner, float outer, Color a, Color b, int stripe)
{
    Mesh mesh;
    const size_t n = path.size();
    if (n < 3)
        return mesh;
    const Vec3 up(0, 1, 0);
    // The lower limit keeps the uv division below defined when both edges coincide.
    const float width = std::max(std::abs(outer - inner), 1e-6f);
    // The right of the direction of travel, averaged over the two segments that meet at point i.
    auto right = [&](size_t i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at point 0.
        const Vec3 prev = path[(i + n - 1) % n], next = path[(i + 1) % n];
        Vec3 d = next - prev;
        d.y = 0;
        if (glm::length(d) < 1e-9f)
            return Vec3(1, 0, 0);
        // For travel along +z this yields +x. Height is removed first, so the strip is not banked
        // on a sloping path.
        return glm::normalize(glm::cross(up, glm::normalize(d)));
    };
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // With stripe 2, points 0 and 1 take a, 2 and 3 take b, 4 and 5 take a. The colours
        // alternate evenly across the closing joint only when the point count is a multiple of
        // twice the stripe.
        const bool second = stripe > 0 && (i / size_t(stripe)) % 2 == 1;
        const uint32_t color = (second ? b : a).Packed();
        const Vec3 ri = right(i), rj = right(j);
        const float length = glm::length(path[j] - path[i]) / width;
        // Segments do not share vertices, so colours change sharply, and the closing segment's
        // uv.y runs on instead of jumping back to 0.
        const uint32_t v0 = mesh.AddVertex(path[i] + ri * inner, up, color, {0, along});
        const uint32_t v1 = mesh.AddVertex(path[i] + ri * outer, up, color, {1, along});
        const uint32_t v2 = mesh.AddVertex(path[j] + rj * outer, up, color, {1, along + length});
        const uint32_t v3 = mesh.AddVertex(path[j] + rj * inner, up, color, {0, along + length});
        AddFacing(mesh, v0, v1, v2);
        AddFacing(mesh, v0, v2, v3);
        along += length;
    }
    return mesh;
}

std::vector<Vec3> EllipsePath(Vec2 radii, int points)
{
    std::vector<Vec3> path;
    points = std::max(3, points);
    for (int i = 0; i < points; ++i) {
        const float a = 2 * kPi * float(i) / float(points);
        path.push_back({radii.x * std::cos(a), 0, radii.y * std::sin(a)});
    }
    return path;
}

std::vector<Vec3> RoundedRectPath(Vec2 size, float radius, int pointsPerCorner)
{
    const Vec2 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const Vec2 inner = half - Vec2(radius);
    pointsPerCorner = std::max(1, pointsPerCorner);
    const Vec2 corners[4] = {{inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
    std::vector<Vec3> path;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= pointsPerCorner; ++i) {
            // Corner c sweeps from c to c + 1 quarter turns; the straight sides are simply the
            // gaps between one corner's last point and the next one's first.
            const float a = kPi / 2 * (float(c) + float(i) / float(pointsPerCorner));
            const Vec2 p = corners[c] + radius * Vec2(std::cos(a), std::sin(a));
            // Neighbouring points coincide when a side has no straight part, or throughout a
            // corner of radius 0, which leaves four points for a plain rectangle. Dropping them
            // avoids segments of no length.
            if (path.empty() || glm::length(Vec2(path.back().x, path.back().z) - p) > 1e-5f)
                path.push_back({p.x, 0, p.y});
        }
    // The last corner can end where the first began; the loop is closed by its user, so the repeat
    // is removed.
    if (path.size() > 1 && glm::length(path.front() - path.back()) < 1e-5f)
        path.pop_back();
    return path;
}

} // namespace zb::MeshBuilder
