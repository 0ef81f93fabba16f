#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace zb {
namespace {

/// Every normal has unit length and every triangle faces the way its corners' normals point.
void ExpectConsistent(const Mesh& mesh, const std::string& name)
{
    ASSERT_EQ(mesh.normals.size(), mesh.VertexCount()) << name;
    ASSERT_EQ(mesh.colors.size(), mesh.VertexCount()) << name;
    ASSERT_EQ(mesh.uvs.size(), mesh.VertexCount()) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    for (const Vec3& n : mesh.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        ASSERT_LT(std::max({a, b, c}), mesh.VertexCount()) << name;
        const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        ASSERT_GT(glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0.0f)
            << name << " triangle " << i / 3;
    }
}

/// For a convex solid around the origin, every normal points away from the centre.
void ExpectOutward(const Mesh& mesh, const std::string& name)
{
    for (size_t i = 0; i < mesh.VertexCount(); ++i)
        ASSERT_GT(glm::dot(mesh.normals[i], mesh.positions[i]), 0.0f) << name << " vertex " << i;
}

TEST(MeshBuilderTest, SolidsAreClosedOutwardAndConsistent)
{
    const Color c = Color::Hex(0xF2543D);
    const struct {
        std::string name;
        Mesh mesh;
        size_t vertices, triangles;
    } cases[] = {
        {"box", MeshBuilder::Box({2, 1, 3}, c), 24, 12},
        // 4 rounding steps: 10 coordinates an axis, a 10 x 10 grid on each face, less the slivers.
        {"rounded box", MeshBuilder::RoundedBox({2, 1, 3}, 0.2f, c, 4), 600, 0},
        {"sphere", MeshBuilder::Sphere(1, c, 8, 16), 9 * 17, 0},
        {"ellipsoid", MeshBuilder::Ellipsoid({1, 2, 0.5f}, c, 8, 16), 9 * 17, 0},
        // Side 2 x 17, two caps of 1 + 17.
        {"cylinder", MeshBuilder::Cylinder(1, 2, c, 16), 34 + 36, 32 + 32},
        {"cone", MeshBuilder::Cone(1, 2, c, 16), 48 + 18, 16 + 16},
        {"capsule", MeshBuilder::Capsule(0.5f, 2, c, 16, 4), 10 * 17, 0},
    };
    for (const auto& [name, mesh, vertices, triangles] : cases) {
        ExpectConsistent(mesh, name);
        ExpectOutward(mesh, name);
        EXPECT_EQ(mesh.VertexCount(), vertices) << name;
        if (triangles)
            EXPECT_EQ(mesh.TriangleCount(), triangles) << name;
        EXPECT_EQ(mesh.colors[0], c.Packed()) << name;
    }
}

TEST(MeshBuilderTest, ShapesKeepTheirMeasures)
{
    for (const Vec3& p : MeshBuilder::Sphere(1.5f).positions)
        ASSERT_NEAR(glm::length(p), 1.5f, 1e-4f);
    // A rounded box keeps its outer size: its extreme points lie on the faces of the plain box.
    float maxX = 0, maxY = 0;
    for (const Vec3& p : MeshBuilder::RoundedBox({2, 1, 3}, 0.3f).positions)
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    EXPECT_NEAR(maxX, 1.0f, 1e-5f);
    EXPECT_NEAR(maxY, 0.5f, 1e-5f);
    // The capsule spans its full height with the half spheres.
    float top = 0;
    for (const Vec3& p : MeshBuilder::Capsule(0.5f, 2).positions)
        top = std::max(top, p.y);
    EXPECT_NEAR(top, 1.0f, 1e-5f);
}

TEST(MeshBuilderTest, FlatShapesFaceTheirWay)
{
    const Mesh torus = MeshBuilder::Torus(1, 0.25f);
    ExpectConsistent(torus, "torus");
    const Mesh disc = MeshBuilder::Disc(1, Color{0, 0, 0, 0.5f}, Color{0, 0, 0, 0});
    ExpectConsistent(disc, "disc");
    EXPECT_EQ(disc.normals[0], Vec3(0, 1, 0));
    EXPECT_EQ(disc.colors[0] >> 24, 128u); // a soft shadow: half alpha in the middle,
    EXPECT_EQ(disc.colors[1] >> 24, 0u);   // none at the edge
    const Mesh quad = MeshBuilder::Quad({2, 1});
    ExpectConsistent(quad, "quad");
    EXPECT_EQ(quad.normals[0], Vec3(0, 0, -1));
    EXPECT_EQ(quad.TriangleCount(), 2u);
}

TEST(MeshBuilderTest, TrackStripRunsOutsideACounterClockwisePath)
{
    const std::vector<Vec3> path = MeshBuilder::EllipsePath({4, 4}, 32);
    const Mesh strip = MeshBuilder::TrackStrip(path, 0, 1, Color::Hex(0xFFFFFF), Color::Hex(0xF2543D), 2);
    ExpectConsistent(strip, "strip");
    EXPECT_EQ(strip.VertexCount(), 32u * 4);
    EXPECT_EQ(strip.TriangleCount(), 32u * 2);
    // Inner edge on the path, outer edge 1 unit further out (a point's side is averaged, so near).
    EXPECT_NEAR(glm::length(strip.positions[0]), 4.0f, 1e-4f);
    EXPECT_NEAR(glm::length(strip.positions[1]), 5.0f, 1e-4f);
    // Kerb stripes: two segments of one colour, then two of the other.
    EXPECT_EQ(strip.colors[0], Color::Hex(0xFFFFFF).Packed());
    EXPECT_EQ(strip.colors[2 * 4], Color::Hex(0xF2543D).Packed());

    const std::vector<Vec3> stadium = MeshBuilder::RoundedRectPath({4, 8}, 2, 4);
    EXPECT_EQ(stadium.size(), 4u * 5 - 2); // corners meet where the straight sides have no length
    for (const Vec3& p : stadium) {
        EXPECT_LE(std::abs(p.x), 2.0f + 1e-5f);
        EXPECT_LE(std::abs(p.z), 4.0f + 1e-5f);
    }
}

TEST(MeshBuilderTest, AppendMovesTintsAndKeepsFacingWhenMirrored)
{
    Mesh merged = MeshBuilder::Box({1, 1, 1}, Color{1, 1, 1, 1});
    const Mesh sphere = MeshBuilder::Sphere(0.5f, Color{1, 0.5f, 1, 1}, 4, 8);
    merged.Append(sphere, glm::translate(Mat4(1), Vec3(0, 2, 0)), Color{0.5f, 1, 1, 1});
    EXPECT_EQ(merged.VertexCount(), 24 + sphere.VertexCount());
    EXPECT_EQ(merged.TriangleCount(), 12 + sphere.TriangleCount());
    EXPECT_NEAR(merged.positions[24].y, 1.5f, 1e-5f); // the sphere's south pole, moved up by 2
    EXPECT_EQ(merged.colors[24], (Color{0.5f, 0.5f, 1, 1}).Packed());

    Mesh mirrored;
    mirrored.Append(MeshBuilder::Sphere(1, {}, 4, 8), glm::scale(Mat4(1), Vec3(-1, 2, 1)));
    ExpectConsistent(mirrored, "mirrored sphere");
    ExpectOutward(mirrored, "mirrored sphere");
}

} // namespace
} // namespace zb
