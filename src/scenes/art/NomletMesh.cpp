/*
 * Builds the meshes of a level from its look and caches them per level. Build first joins the bare
 * body parts, measures them and places the face; the decorations then find their spots by casting
 * rays at those bare parts and are appended to a copy. The face has to come before the features,
 * because dots and spikes keep clear of it. Random placement draws from one Scatter seeded with
 * the level, so the order of the features in the table affects where things land. The kart is
 * built separately and meets the body only at the fixed seat position.
 */
#include "scenes/art/NomletMesh.h"

#include <array>
#include <cmath>
#include <numbers>

#include <glm/gtx/quaternion.hpp>

#include "engine/render/MeshBuilder.h"
#include "scenes/art/ArtShapes.h"
#include "scenes/art/NomletLook.h"
#include "scenes/art/Palette.h"

namespace zb::art {
namespace {

// Pupils, highlights, lids and the space kept free around the eyes all scale with this radius.
constexpr float kEyeRadius = 0.58f;
constexpr Color kGold = Color::Hex(0xFFC533);
constexpr Color kSilver = Color::Hex(0xC9C6D6);

float Arg(const std::vector<float>& size, size_t i, float fallback)
{
    return i < size.size() ? size[i] : fallback;
}

Mesh PartMesh(const NomletPart& part)
{
    const auto& s = part.size;
    // Missing sizes repeat the first one: {2} gives 2, 2, 2, and {2, 1} gives 2, 1, 2, the third
    // falling back to the first and not the second.
    const float a = Arg(s, 0, 1), b = Arg(s, 1, a), c = Arg(s, 2, a);
    // A body is some 80 pixels tall on the table: 15 sides and 7 rings keep its outline round.
    const int seg = part.segments > 0 ? part.segments : 15;
    if (part.shape == "sphere")
        return MeshBuilder::Sphere(a, part.color, 7, seg);
    if (part.shape == "ellipsoid")
        return MeshBuilder::Ellipsoid({a, b, c}, part.color, 7, seg);
    if (part.shape == "dome")
        return Dome({a, b, c}, part.color, 6, seg);
    if (part.shape == "box")
        return MeshBuilder::Box({a, b, c}, part.color);
    if (part.shape == "rbox")
        return MeshBuilder::RoundedBox({a, b, c}, part.radius, part.color, 2);
    if (part.shape == "cylinder")
        return MeshBuilder::Cylinder(a, b, part.color, seg);
    if (part.shape == "frustum")
        return Frustum(a, b, c, part.color, seg);
    if (part.shape == "cone")
        return MeshBuilder::Cone(a, b, part.color, seg);
    if (part.shape == "torus")
        return MeshBuilder::Torus(a, b, part.color, seg, 7);
    if (part.shape == "capsule")
        return MeshBuilder::Capsule(a, b, part.color, 12, 4);
    // A misspelt shape stops the build here, whereas DotMesh turns an unknown name into a ball.
    throw std::invalid_argument("unknown body shape " + part.shape);
}

/// Turns +y onto `normal`, then spins about it.
Mat4 OnSurface(Vec3 point, Vec3 normal, float spinDegrees = 0, Vec3 scale = Vec3(1))
{
    const Quat align = glm::rotation(Vec3(0, 1, 0), glm::normalize(normal));
    const Quat spin = glm::angleAxis(glm::radians(spinDegrees), Vec3(0, 1, 0));
    // Read from right to left: scale in the object's own axes, spin about its +y, tilt +y onto the
    // normal, then move to the point. The spin has to come before the tilt, or the object would
    // turn about the world's y and leave the surface.
    return glm::scale(glm::translate(Mat4(1), point) * glm::mat4_cast(align * spin), scale);
}

struct Face {
    // Index 0 is the eye on the -x side, index 1 the one on the +x side; both have the same y and
    // z.
    std::array<Vec3, 2> eyes;
    Vec3 gaze;
    Vec3 mouth;
};

/// Everything the decoration needs to know of the bare body.
struct BodyShape {
    // A reference to the undecorated parts, which must outlive this struct. Rays cast at it never
    // hit a seed or a leaf, so decorations do not pile up on each other.
    const Mesh& parts;
    Vec3 min, max, center;
    Face face;

    std::optional<SurfaceHit> FromAbove(float x, float z) const { return CastAt(parts, {x, max.y + 5, z}, {0, -1, 0}); }
    std::optional<SurfaceHit> Toward(Vec3 direction) const
    {
        // The ray starts 20 units out and runs back towards the centre, so it meets the outer
        // surface first; this needs a body that reaches less than 20 units from its centre.
        const Vec3 d = glm::normalize(direction);
        return CastAt(parts, center + d * 20.0f, -d);
    }
    SurfaceHit Top() const
    {
        // Tries a point slightly behind the centre, then the centre itself, and last falls back to
        // an upright normal at the body's full height, so callers get a usable spot even when both
        // rays miss, as they may over a hole.
        auto hit = FromAbove(0, center.z + 0.15f);
        if (!hit)
            hit = FromAbove(center.x, center.z);
        return hit ? *hit : SurfaceHit{{0, max.y, 0}, {0, 1, 0}};
    }
    // The margin is the room the caller's own piece needs beyond the eye or mouth; distances are
    // measured from the point on the surface, not from the edge of the piece.
    bool NearFace(Vec3 p, float margin) const
    {
        return glm::distance(p, face.eyes[0]) < kEyeRadius + margin ||
               glm::distance(p, face.eyes[1]) < kEyeRadius + margin || glm::distance(p, face.mouth) < 0.3f + margin;
    }
};

void Bounds(const Mesh& mesh, Vec3& min, Vec3& max)
{
    // The limits start inverted so that the first vertex replaces both; a mesh without vertices
    // leaves them inverted.
    min = Vec3(1e9f);
    max = Vec3(-1e9f);
    for (const Vec3& p : mesh.positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

// Casts a ray for each eye from the front, above and to one side, and takes the surface normals
// found there as the base of the gaze. Where a ray misses, a point 1.5 units from the centre
// stands in, so a face is produced in any case.
Face PlaceFace(const Mesh& parts, Vec3 center)
{
    Face face;
    Vec3 gazeSum(0);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const Vec3 d = glm::normalize(Vec3(side * 0.36f, 0.5f, -0.8f));
        auto hit = CastAt(parts, center + d * 20.0f, -d);
        const SurfaceHit h = hit ? *hit : SurfaceHit{center + d * 1.5f, d};
        // The centre is sunk by 0.3 of the radius, 0.174 units, so about 0.41 of the ball stands
        // out of the surface.
        face.eyes[size_t(i)] = h.point - h.normal * (kEyeRadius * 0.3f);
        gazeSum += h.normal;
    }
    // Both eyes share one gaze, so the lids can close about one axis.
    Vec3 gaze = glm::normalize(glm::normalize(Vec3(0, gazeSum.y, gazeSum.z)) * 0.6f + Vec3(0, 0.2f, -0.4f));
    face.gaze = gaze;
    // The hits can differ on an uneven body. Averaging y and z puts both centres on a line
    // parallel to x, the axis the lids turn about; x stays as found.
    const float y = 0.5f * (face.eyes[0].y + face.eyes[1].y), z = 0.5f * (face.eyes[0].z + face.eyes[1].z);
    face.eyes[0].y = face.eyes[1].y = y;
    face.eyes[0].z = face.eyes[1].z = z;
    const Vec3 mouthDir = glm::normalize(Vec3(0, 0.15f, -1));
    auto mouth = CastAt(parts, Vec3(center.x, y - kEyeRadius * 0.9f, center.z) - mouthDir * 20.0f, mouthDir);
    face.mouth = mouth ? mouth->point : Vec3(0, y - kEyeRadius * 1.2f, z - 0.2f);
    return face;
}

void AddEyes(Mesh& body, const Face& face)
{
    // As many rings as half the sides: the outline is as round seen from the side as from the front.
    const Mesh white = MeshBuilder::Sphere(kEyeRadius, palette::kWhite, 5, 10);
    const Mesh pupil = MeshBuilder::Sphere(kEyeRadius * 0.56f, palette::kCocoa, 4, 8);
    const Mesh shine = MeshBuilder::Sphere(kEyeRadius * 0.2f, palette::kWhite, 2, 5); // a dot of light
    for (const Vec3& eye : face.eyes) {
        body.Append(white, At(eye));
        // The pupil's centre lies 0.348 along the gaze and its radius is 0.325, so it reaches
        // 0.673 and pokes out of the 0.58 white by about 0.09. A smaller step or radius would hide
        // it inside.
        const Vec3 pupilAt = eye + face.gaze * (kEyeRadius * 0.6f);
        body.Append(pupil, At(pupilAt));
        body.Append(shine, At(pupilAt + face.gaze * (kEyeRadius * 0.45f) + Vec3(-0.12f, 0.12f, 0)));
    }
    body.Append(MeshBuilder::Ellipsoid({0.3f, 0.13f, 0.12f}, palette::kCocoa, 3, 8), At(face.mouth, {-15, 0, 0}));
}

Mesh DotMesh(const std::string& shape, float s, Color color)
{
    if (shape == "seed")
        return MeshBuilder::Ellipsoid({s * 0.7f, s * 0.45f, s * 1.3f}, color, 2, 5);
    if (shape == "sprinkle")
        return MeshBuilder::Ellipsoid({s, s * 0.8f, s * 3.2f}, color, 2, 4);
    if (shape == "cube")
        return MeshBuilder::Box(Vec3(s * 1.4f), color);
    if (shape == "disc")
        return MeshBuilder::Cylinder(s, 0.1f, color, 10);
    if (shape == "chip")
        return MeshBuilder::Ellipsoid({s, s * 0.55f, s * 0.9f}, color, 2, 6);
    // Covers "ball" and any name not listed above.
    return MeshBuilder::Sphere(s, color, 3, 6);
}

// Drops points at random on the body from above and keeps those that suit. There are at most
// twelve tries a dot, so a crowded or steep body may end up with fewer dots than asked for, but
// the loop always ends.
void AddDots(Mesh& body, const BodyShape& shape, const NomletFeature& f, Scatter& scatter)
{
    // Half the body's extent, drawn in to 88 percent so that dots stay off the outer edge.
    const Vec3 half = (shape.max - shape.min) * 0.5f * 0.88f;
    int placed = 0;
    for (int attempt = 0; attempt < f.count * 12 && placed < f.count; ++attempt) {
        // The square root spreads the points evenly over the ellipse; a plain random radius would
        // crowd them in the middle.
        const float a = scatter.Range(0, 2 * std::numbers::pi_v<float>), r = std::sqrt(scatter.Next());
        auto hit =
            shape.FromAbove(shape.center.x + std::cos(a) * r * half.x, shape.center.z + std::sin(a) * r * half.z);
        // Skips misses, sides steeper than about 78 degrees (where the normal's y falls below 0.2)
        // and spots that would touch the face.
        if (!hit || hit->normal.y < 0.2f || shape.NearFace(hit->point, f.size + 0.1f))
            continue;
        // Counts placed dots and not tries, so rejected points do not disturb the cycle: with
        // three colours the fourth dot takes the first colour again.
        const Color color = f.colors[size_t(placed) % f.colors.size()];
        // A quarter of the size goes below the surface so that no gap shows under a dot on a
        // curved body; discs are left unsunk.
        const float sink = f.shape == "disc" ? 0.0f : f.size * 0.25f;
        body.Append(DotMesh(f.shape, f.size, color),
                    OnSurface(hit->point - hit->normal * sink, hit->normal, scatter.Range(0, 360)));
        ++placed;
    }
}

void AddLeaf(Mesh& body, const BodyShape& shape, Color green)
{
    // The stalk and both leaves are placed in the frame of the top's normal, so they lean together
    // when the top slopes.
    const SurfaceHit top = shape.Top();
    body.Append(MeshBuilder::Cylinder(0.1f, 0.6f, palette::kCocoa, 8),
                OnSurface(top.point, top.normal) * At({0, 0.2f, 0}));
    body.Append(MeshBuilder::Ellipsoid({0.75f, 0.1f, 0.36f}, green, 4, 10),
                OnSurface(top.point, top.normal) * At({0.55f, 0.35f, 0.1f}, {0, -20, 18}));
    body.Append(MeshBuilder::Ellipsoid({0.55f, 0.09f, 0.28f}, green * Color{0.85f, 0.9f, 0.85f, 1}, 4, 10),
                OnSurface(top.point, top.normal) * At({-0.45f, 0.3f, 0.25f}, {0, 30, -16}));
}

void AddCherry(Mesh& body, const BodyShape& shape, Color red)
{
    const SurfaceHit top = shape.Top();
    const Mat4 base = OnSurface(top.point, top.normal);
    // The radius is 0.5 and the centre is 0.4 up, so the cherry sinks 0.1 into the body instead of
    // touching it at one point.
    body.Append(MeshBuilder::Sphere(0.5f, red, 8, 12), base * At({0, 0.4f, 0}));
    body.Append(MeshBuilder::Sphere(0.12f, palette::kWhite, 4, 6), base * At({-0.2f, 0.65f, -0.25f}));
    body.Append(MeshBuilder::Cylinder(0.05f, 0.8f, palette::kCocoa, 6), base * At({0.15f, 1.1f, 0.1f}, {0, 0, -25}));
}

void AddCheeks(Mesh& body, const BodyShape& shape, Color pink)
{
    for (float side : {-1.0f, 1.0f}) {
        auto hit = shape.Toward({side * 0.75f, 0.25f, -0.75f});
        if (hit)
            body.Append(MeshBuilder::Ellipsoid({0.34f, 0.06f, 0.22f}, pink, 3, 8),
                        OnSurface(hit->point, hit->normal, 0));
    }
}

void AddDrips(Mesh& body, const NomletFeature& f)
{
    for (int i = 0; i < f.count; ++i) {
        // Dividing by count + 1 leaves one place empty: five drips stand at 140, 200, 260, 320 and
        // 380 degrees, with a gap of 120 degrees around 80. Their radius and height come from the
        // table and not from a ray.
        const float a = glm::radians(90.0f + 360.0f * (float(i) + 0.5f) / float(f.count + 1) + 20);
        // Lengths repeat as 0.5, 0.75 and 1. Lowering the centre by half the length keeps the
        // upper ends level at the rim.
        const float len = 0.5f + 0.25f * float(i % 3);
        const Vec3 at(std::cos(a) * f.radius, f.height - len * 0.5f, std::sin(a) * f.radius);
        body.Append(MeshBuilder::Capsule(0.2f, len, f.colors[0], 8, 3), At(at));
    }
}

// Lays ten points from front to back, swinging 0.32 to either side, and joins neighbours with
// capsules. On a body from z = -1.5 to 1.5 they run from -0.9 to 0.9 in steps of 0.2.
void AddZigzag(Mesh& body, const BodyShape& shape, Color color)
{
    std::optional<Vec3> previous;
    for (int i = 0; i <= 9; ++i) {
        const float z = shape.min.z + 0.6f + (shape.max.z - shape.min.z - 1.2f) * float(i) / 9;
        auto hit = shape.FromAbove(i % 2 ? 0.32f : -0.32f, z);
        // A miss keeps the previous point, so the next capsule bridges the hole.
        if (!hit)
            continue;
        const Vec3 p = hit->point + Vec3(0, 0.05f, 0);
        if (previous) {
            const Vec3 d = p - *previous;
            const Quat align = glm::rotation(Vec3(0, 1, 0), glm::normalize(d));
            // The extra 0.24 is twice the capsule's radius, so that neighbouring capsules overlap
            // at the corners and the line has no breaks.
            body.Append(MeshBuilder::Capsule(0.12f, glm::length(d) + 0.24f, color, 6, 2),
                        glm::translate(Mat4(1), (p + *previous) * 0.5f) * glm::mat4_cast(align));
        }
        previous = p;
    }
}

void AddPearls(Mesh& body, Color color)
{
    for (int i = 0; i < 11; ++i) {
        // Six pearls run from 200 to 340 degrees in steps of 28, around the front at 270; the
        // other five are shifted by 14 degrees and sit between them in the upper row.
        const float a = glm::radians(200.0f + 140.0f * float(i % 6) / 5.0f + (i >= 6 ? 14.0f : 0.0f));
        const float y = i < 6 ? 0.35f : 0.85f;
        // No ray is cast here: the radius follows a fixed slope, about 1.29 for the lower row and
        // 1.34 for the upper one, so these numbers must change if the body under them does.
        const float r = (1.35f + 0.35f * (y + 0.0f) / 3.3f) * 0.93f;
        body.Append(MeshBuilder::Sphere(0.27f, color, 5, 8), At({std::cos(a) * r, y + 0.1f, std::sin(a) * r}));
    }
}

void AddSpikes(Mesh& body, const BodyShape& shape, const NomletFeature& f, Scatter& scatter)
{
    int placed = 0;
    for (int attempt = 0; attempt < f.count * 10 && placed < f.count; ++attempt) {
        // A height of -0.1 to 1 against a horizontal length of 1 aims from just below the centre's
        // level up to 45 degrees. Both numbers are drawn on each try, even one that is then
        // rejected.
        const float a = scatter.Range(0, 2 * std::numbers::pi_v<float>), up = scatter.Range(-0.1f, 1.0f);
        auto hit = shape.Toward({std::cos(a), up, std::sin(a)});
        if (!hit || shape.NearFace(hit->point, 0.45f))
            continue;
        // Scaling z by 0.55 flattens the cone into a thorn.
        body.Append(MeshBuilder::Cone(f.size * 0.5f, f.size * 1.5f, f.colors[0], 8),
                    OnSurface(hit->point, hit->normal, 0, {1, 1, 0.55f}) * At({0, f.size * 0.5f, 0}));
        ++placed;
    }
    const SurfaceHit top = shape.Top();
    // A tuft of five larger spikes, 72 degrees apart and each tipped by 25, is added whatever the
    // table's count is.
    for (int i = 0; i < 5; ++i)
        body.Append(MeshBuilder::Cone(0.28f, 1.1f, f.colors[0], 8),
                    OnSurface(top.point, top.normal, float(i) * 72) * At({0, 0.3f, 0}, {25, 0, 0}));
}

void AddCrown(Mesh& body, const BodyShape& shape)
{
    const SurfaceHit top = shape.Top();
    // Uses straight up in place of the surface normal, so the crown stands level on a sloping top.
    const Mat4 base = OnSurface(top.point, {0, 1, 0});
    body.Append(Frustum(0.8f, 0.95f, 0.5f, kGold, 16), base * At({0, 0.2f, 0}));
    for (int i = 0; i < 5; ++i) {
        // The fourth point (i = 3) falls at 270 degrees, the front, right above the red stone.
        const float a = glm::radians(72.0f * float(i) + 54);
        const Vec3 rim(std::cos(a) * 0.8f, 0, std::sin(a) * 0.8f);
        body.Append(MeshBuilder::Cone(0.24f, 0.6f, kGold, 8), base * At(rim + Vec3(0, 0.72f, 0)));
        body.Append(MeshBuilder::Sphere(0.1f, palette::kWhite, 4, 6), base * At(rim * 1.05f + Vec3(0, 1.05f, 0)));
    }
    body.Append(MeshBuilder::Sphere(0.17f, palette::kTomato, 4, 8), base * At({0, 0.25f, -0.92f}));
    body.Append(MeshBuilder::Sphere(0.14f, palette::kSky, 4, 8), base * At({0.62f, 0.25f, -0.65f}));
    body.Append(MeshBuilder::Sphere(0.14f, palette::kSky, 4, 8), base * At({-0.62f, 0.25f, -0.65f}));
}

// Kinds that take one colour use the first of the list; "stem" is a leaf in a fixed green that
// ignores its colour. An unknown kind throws.
void AddFeature(Mesh& body, const BodyShape& shape, const NomletFeature& f, Scatter& scatter)
{
    if (f.kind == "dots")
        AddDots(body, shape, f, scatter);
    else if (f.kind == "leaf")
        AddLeaf(body, shape, f.colors[0]);
    else if (f.kind == "stem")
        AddLeaf(body, shape, Color::Hex(0x3E9A4B));
    else if (f.kind == "cherry")
        AddCherry(body, shape, f.colors[0]);
    else if (f.kind == "cheeks")
        AddCheeks(body, shape, f.colors[0]);
    else if (f.kind == "drips")
        AddDrips(body, f);
    else if (f.kind == "zigzag")
        AddZigzag(body, shape, f.colors[0]);
    else if (f.kind == "pearls")
        AddPearls(body, f.colors[0]);
    else if (f.kind == "spikes")
        AddSpikes(body, shape, f, scatter);
    else
        throw std::invalid_argument("unknown body feature " + f.kind);
}

Mesh Lids(const Face& face, Vec3 lidsAt, Color color)
{
    Mesh lids;
    const Mesh dome = Dome(Vec3(kEyeRadius * 1.14f), color, 4, 10);
    // The domes are placed relative to the eye line. As the eyes share y and z with it, both domes
    // lie on the x axis, and one turn about x moves the two lids in place.
    for (const Vec3& eye : face.eyes)
        lids.Append(dome, At(eye - lidsAt));
    return lids;
}

void AddWheels(Mesh& kart, const NomletLook& look)
{
    const bool gold = look.Has("gold");
    const Mesh tyre = MeshBuilder::Cylinder(0.8f, 0.78f, palette::kCocoa, 10);
    // The hub shows only as a disc on the tyre's outer face; the rest of it would lie inside the tyre.
    const Color trim = gold ? kGold : look.trim;
    const Mesh hub = MeshBuilder::Disc(0.38f, trim, trim, 8);
    for (float x : {-1.95f, 1.95f})
        for (float z : {-1.9f, 1.95f}) {
            // The radius equals the centre's height of 0.8, so the tyre just touches y = 0; the
            // turn by 90 degrees lays its axis along x.
            kart.Append(tyre, At({x, 0.8f, z}, {0, 0, 90}));
            // Turned about z so that the disc's +y faces away from the kart.
            kart.Append(hub, At({x + (x > 0 ? 0.41f : -0.41f), 0.8f, z}, {0, 0, x > 0 ? -90.0f : 90.0f}));
        }
}

void AddKartExtras(Mesh& kart, const NomletLook& look)
{
    // Gold replaces the trim on the bumper and the spoiler, but the stripes keep the look's own
    // trim.
    const Color trim = look.Has("gold") ? kGold : look.trim;
    if (look.Has("stripe"))
        for (float x : {-0.95f, 0.95f})
            kart.Append(MeshBuilder::Box({0.42f, 0.08f, 4.6f}, look.trim), At({x, 1.53f, 0.1f}));
    if (look.Has("bumper")) {
        kart.Append(MeshBuilder::Capsule(0.26f, 3.6f, trim, 8, 2), At({0, 0.75f, 3.05f}, {0, 0, 90}));
        for (float x : {-1.8f, 1.8f})
            kart.Append(MeshBuilder::Box({0.35f, 0.45f, 2.0f}, trim), At({x, 0.85f, 0.05f}));
    }
    if (look.Has("exhaust"))
        for (float x : {-0.75f, 0.75f}) {
            kart.Append(MeshBuilder::Cylinder(0.24f, 1.0f, kSilver, 8), At({x, 0.85f, 3.1f}, {90, 0, 0}));
            // The dark core is 0.02 longer than the pipe, so its end does not coincide with the
            // pipe's end and flicker; it reads as the opening.
            kart.Append(MeshBuilder::Cylinder(0.15f, 1.02f, palette::kCocoa, 6), At({x, 0.85f, 3.1f}, {90, 0, 0}));
        }
    if (look.Has("flames"))
        for (float x : {-0.75f, 0.75f}) {
            kart.Append(MeshBuilder::Cone(0.34f, 0.9f, palette::kTomato, 8), At({x, 0.85f, 3.95f}, {90, 0, 0}));
            kart.Append(MeshBuilder::Cone(0.2f, 0.65f, kGold, 6), At({x, 0.85f, 3.85f}, {90, 0, 0}));
        }
    const bool wing = look.Has("wing");
    // A wing is a wider spoiler and needs no "spoiler" entry. Its end plates at x = 2.3 match half
    // of the 4.6 width.
    if (look.Has("spoiler") || wing) {
        const float width = wing ? 4.6f : 3.6f;
        for (float x : {-1.0f, 1.0f})
            kart.Append(MeshBuilder::Box({0.22f, 1.0f, 0.35f}, palette::kCocoa), At({x, 1.95f, 2.55f}));
        kart.Append(MeshBuilder::RoundedBox({width, 0.22f, wing ? 1.3f : 1.0f}, 0.1f, trim, 1),
                    At({0, 2.5f, 2.65f}, {-8, 0, 0}));
        if (wing)
            for (float x : {-2.3f, 2.3f})
                kart.Append(MeshBuilder::Box({0.16f, 1.0f, 1.5f}, look.kart), At({x, 2.4f, 2.7f}));
    }
    if (wing)
        for (float x : {-0.95f, 0.95f})
            kart.Append(MeshBuilder::Sphere(0.26f, Color::Hex(0xFFF2A8), 4, 8), At({x, 1.05f, -3.15f}));
}

Mesh BuildKart(const NomletLook& look)
{
    Mesh kart;
    AddWheels(kart, look);
    kart.Append(MeshBuilder::RoundedBox({3.5f, 0.95f, 5.4f}, 0.42f, look.kart, 1), At({0, 1.05f, 0.1f}));
    kart.Append(MeshBuilder::RoundedBox({2.7f, 0.7f, 1.5f}, 0.3f, look.kart, 1), At({0, 0.85f, -2.75f}));
    // The rim of the seat shares z = 0.35 with meshes.seat in Build; move the two together.
    kart.Append(MeshBuilder::Torus(1.6f, 0.24f, palette::kCocoa, 16, 4), At({0, 1.55f, 0.35f}));
    kart.Append(MeshBuilder::Capsule(0.26f, 3.2f, look.Has("gold") ? kGold : look.trim, 8, 2),
                At({0, 0.7f, -3.55f}, {0, 0, 90}));
    AddKartExtras(kart, look);
    return kart;
}

NomletMeshes Build(int level)
{
    const NomletLook& look = LookForLevel(level);
    Mesh parts;
    for (const NomletPart& part : look.parts)
        parts.Append(PartMesh(part), At(part.at, part.rot, part.scale));
    Vec3 min, max;
    Bounds(parts, min, max);
    BodyShape shape{parts, min, max, (min + max) * 0.5f, {}};
    shape.face = PlaceFace(parts, shape.center);

    // The decorations go into a copy, because shape still refers to the bare parts for its rays.
    Mesh body = parts;
    // The level as seed gives the same decoration on each run.
    Scatter scatter{uint32_t(level)};
    for (const NomletFeature& feature : look.features)
        AddFeature(body, shape, feature, scatter);
    if (look.Has("crown"))
        AddCrown(body, shape);
    AddEyes(body, shape.face);

    NomletMeshes meshes;
    meshes.seat = {0, 1.5f, 0.35f};
    meshes.lidsAt = 0.5f * (shape.face.eyes[0] + shape.face.eyes[1]);
    meshes.eyes[0] = shape.face.eyes[0];
    meshes.eyes[1] = shape.face.eyes[1];
    // The upward angle of the gaze in degrees. A gaze of (0, 0.5, -0.87) gives 30: the lids are
    // half closed at 30 and open at 120.
    const float tilt = glm::degrees(std::atan2(shape.face.gaze.y, -shape.face.gaze.z));
    meshes.lidsHalfX = tilt;
    meshes.lidsOpenX = tilt + 90;
    // Drops spare capacity before sharing, since the cache keeps these meshes until the program
    // ends.
    const auto kept = [](Mesh mesh) {
        mesh.ShrinkToFit();
        return std::make_shared<Mesh>(std::move(mesh));
    };
    meshes.lids = kept(Lids(shape.face, meshes.lidsAt, look.body * Color{0.88f, 0.85f, 0.85f, 1}));
    meshes.body = kept(std::move(body));
    meshes.kart = kept(BuildKart(look));
    meshes.shadow = kept(MeshBuilder::Disc(3.3f, Color::Hex(0x3A2018, 0.42f), Color::Hex(0x3A2018, 0), 28));
    Vec3 kmin, kmax;
    Bounds(*meshes.kart, kmin, kmax);
    // Taken from the bare parts, so a crown, leaf or cherry rises above this height.
    meshes.bodyTop = max.y;
    // The width is that of the wider of kart and body, the length is the kart's alone. With a body
    // 3 units tall the height is 1.5 + 3 = 4.5.
    meshes.size = {std::max(kmax.x - kmin.x, max.x - min.x), meshes.seat.y + max.y, kmax.z - kmin.z};
    return meshes;
}

} // namespace

const NomletMeshes& MeshesForLevel(int level)
{
    static std::array<std::unique_ptr<NomletMeshes>, kNomletLevels> cache;
    // Has to come before the index below: level 0 would otherwise wrap round to a huge one.
    LookForLevel(level); // checks the level
    auto& slot = cache[size_t(level - 1)];
    // A build that throws leaves the slot empty, so a later call tries again. A filled slot is not
    // replaced, which keeps returned references valid.
    if (!slot)
        slot = std::make_unique<NomletMeshes>(Build(level));
    return *slot;
}

} // namespace zb::art
