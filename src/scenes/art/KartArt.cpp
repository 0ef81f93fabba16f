/*
 * Assembles each model as a single mesh by appending coloured primitives, every one placed by a
 * matrix from At. SnackInKart starts with an empty mesh, lets AddKart put the vehicle on the
 * ground, sinks the body into it and finally has AddFace add the features on the -z side. Sizes
 * are in model units, and the parts are fitted to each other by hand, so changing one radius or
 * height means checking its neighbours.
 */
#include "scenes/art/KartArt.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "scenes/art/Palette.h"

namespace zb::art {
namespace {

// Scale acts first, then rotation, then translation, so a scale is given along the primitive's own
// axes before it is turned.
Mat4 At(Vec3 position, Vec3 eulerDegrees = Vec3(0), Vec3 scale = Vec3(1))
{
    Mat4 m = glm::translate(Mat4(1), position) * glm::mat4_cast(EulerDegrees(eulerDegrees));
    return glm::scale(m, scale);
}

void AddKart(Mesh& mesh, const SnackLook& look)
{
    mesh.Append(MeshBuilder::RoundedBox({3.6f, 1.0f, 6.0f}, 0.45f, look.kart), At({0, 1.0f, 0}));
    mesh.Append(MeshBuilder::RoundedBox({2.6f, 0.5f, 1.2f}, 0.2f, palette::kCocoa), At({0, 1.6f, -2.6f}));
    const Mesh wheel = MeshBuilder::Cylinder(0.8f, 0.7f, palette::kCocoa);
    const Mesh hub = MeshBuilder::Cylinder(0.35f, 0.75f, palette::kCream);
    for (float x : {-1.9f, 1.9f}) {
        for (float z : {-2.0f, 2.0f}) {
            // The centre height equals the wheel's radius, 0.8, so the tyre just touches y = 0.
            // The quarter turn about z lays the axle along x.
            mesh.Append(wheel, At({x, 0.8f, z}, {0, 0, 90}));
            mesh.Append(hub, At({x, 0.8f, z}, {0, 0, 90}));
        }
    }
}

void AddFace(Mesh& mesh, float bodyRadius, Vec3 center)
{
    const Mesh eye = MeshBuilder::Sphere(0.55f, palette::kWhite, 10, 16);
    const Mesh pupil = MeshBuilder::Sphere(0.28f, palette::kCocoa, 8, 12);
    const Mesh shine = MeshBuilder::Sphere(0.09f, palette::kWhite, 6, 8);
    for (float x : {-0.7f, 0.7f}) {
        const Vec3 eyeAt = center + Vec3(x, 0.45f, -bodyRadius * 0.86f);
        mesh.Append(eye, At(eyeAt));
        // Each layer must poke out of the one behind: the pupil reaches 0.36 + 0.28 = 0.64 forward
        // against the eye's 0.55, and the shine 0.58 + 0.09 = 0.67.
        mesh.Append(pupil, At(eyeAt + Vec3(0, -0.05f, -0.36f)));
        mesh.Append(shine, At(eyeAt + Vec3(0.12f, 0.08f, -0.58f)));
    }
    // The quarter turn about x makes local z vertical, so the 0.4 scale squashes the ring into a
    // wide mouth.
    mesh.Append(MeshBuilder::Torus(0.35f, 0.08f, palette::kCocoa, 16, 6),
                At(center + Vec3(0, -0.35f, -bodyRadius * 0.93f), {90, 0, 0}, {1, 1, 0.4f}));
}

} // namespace

std::shared_ptr<Mesh> SnackInKart(const SnackLook& look)
{
    auto mesh = std::make_shared<Mesh>();
    AddKart(*mesh, look);
    const float radius = 1.9f;
    // Puts the centre at 1.6 + 1.52 = 3.12; with a half-height of about 1.75 the body's underside
    // lies near 1.37, below the chassis top at 1.5, which leaves no gap.
    const Vec3 center{0, 1.6f + radius * 0.8f, 0.4f};
    mesh->Append(MeshBuilder::Ellipsoid({radius, radius * 0.92f, radius}, look.body), At(center));
    mesh->Append(MeshBuilder::Ellipsoid({0.45f, 0.25f, 0.45f}, look.accent), At(center + Vec3(0, radius * 0.9f, 0)));
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(72.0f * float(i) + 20.0f);
        const Vec3 seed{std::sin(a) * radius * 0.7f, 0.3f + 0.25f * float(i % 2), std::cos(a) * radius * 0.7f};
        mesh->Append(MeshBuilder::Sphere(0.16f, look.accent, 6, 8), At(center + seed * 1.05f));
    }
    AddFace(*mesh, radius, center);
    return mesh;
}

std::shared_ptr<Mesh> BlobShadow(float radius)
{
    // Both colours share one hue and differ in alpha alone, so the shadow fades out without a
    // tinted rim.
    return std::make_shared<Mesh>(MeshBuilder::Disc(radius, Color::Hex(0x2A1810, 0.45f), Color::Hex(0x2A1810, 0)));
}

} // namespace zb::art
