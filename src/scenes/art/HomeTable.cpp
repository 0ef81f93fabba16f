/*
 * Builds the home scene's table in code: camera, sun, textures, meshes and the empty objects that
 * mark places on it. Everything is modelled in the table's own space, where y rises from the
 * surface and z runs up the screen; one rotation of the table's root turns that towards the
 * camera. BuildHomeTable fills a HomeTableArt with references to the parts as it makes them, and
 * SetTableNight later recolours the scene through those references. Both tracks come from one
 * resampled path each, which keeps the road, its markings and its points aligned.
 */
#include "scenes/art/HomeTable.h"

#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Texture.h"
#include "scenes/art/ArtShapes.h"
#include "scenes/art/Palette.h"

namespace zb::art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// 136.7 units of table fill the 1280-point height at 40 degrees: the track leaves a column of round
/// buttons free at each side of the screen.
constexpr float kCameraDistance = 187.8f;
constexpr Vec2 kMainTrackSize{40, 62};
constexpr float kMainTrackRadius = 14;
constexpr Vec2 kCombatTrackSize{38, 58};
constexpr float kCombatTrackRadius = 11;
constexpr float kHalfLane = 3.4f;
constexpr Color kAsphalt = Color::Hex(0x55495C);
constexpr Color kNightAsphalt = Color::Hex(0x3A2C52);
constexpr Color kPlate = Color::Hex(0xFFFDF7);
constexpr Color kGold = Color::Hex(0xFFC533);

/// A closed path resampled to `count` points evenly spaced along its length, starting at the
/// point nearest to `start` and keeping the path's direction.
std::vector<Vec3> Resample(const std::vector<Vec3>& path, int count, Vec3 start)
{
    // at[i] is the distance walked to reach point i. The extra entry at[n] includes the step from
    // the last point back to the first, so it is the length of the closed path, which must not be
    // 0.
    const size_t n = path.size();
    std::vector<float> at(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
        at[i + 1] = at[i] + glm::distance(path[i], path[(i + 1) % n]);
    const float total = at[n];
    auto point = [&](float s) {
        // Wraps round the closed path: with a total of 100, 130 becomes 30. The second loop below
        // needs this, as it starts at `best` and runs past the end.
        s = std::fmod(s + total, total);
        size_t i = 0;
        while (i + 1 < n && at[i + 1] < s)
            ++i;
        // The floor on the divisor covers two equal neighbouring points, whose distance is 0.
        const float t = (s - at[i]) / std::max(1e-6f, at[i + 1] - at[i]);
        return glm::mix(path[i], path[(i + 1) % n], t);
    };
    // The start: the nearest place on the path, searched finely.
    float best = 0, bestDistance = 1e30f;
    // Tries 2000 evenly spaced places, so the start is exact to about a 2000th of the path's
    // length.
    for (int k = 0; k < 2000; ++k) {
        const float s = total * float(k) / 2000;
        const float d = glm::distance(point(s), start);
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    std::vector<Vec3> points;
    // Stops one step short of the start, so the closing point isn't repeated.
    for (int k = 0; k < count; ++k)
        points.push_back(point(best + total * float(k) / float(count)));
    return points;
}

// Starts in the middle of the edge at -z, the one nearest the bottom of the screen. Two calls with
// the same size and radius share their first point whatever their counts, which is how the coarse
// track points line up with the dense mesh.
std::vector<Vec3> Stadium(Vec2 size, float radius, int count)
{
    return Resample(MeshBuilder::RoundedRectPath(size, radius, 16), count, {0, 0, -size.y * 0.5f});
}

/// A quad facing up, its uvs in units of `tile`.
Mesh FlatQuad(Vec2 size, float tile, Color color)
{
    Mesh mesh;
    const Vec3 n(0, 1, 0);
    const Vec2 h = size * 0.5f;
    const uint32_t c = color.Packed();
    // The uvs are centred on the quad: a width of 64 with a tile of 8 runs from -4 to 4, eight
    // repeats. The texture must therefore have `repeat` set.
    const uint32_t a = mesh.AddVertex({-h.x, 0, -h.y}, n, c, Vec2(-h.x, -h.y) / tile);
    mesh.AddVertex({h.x, 0, -h.y}, n, c, Vec2(h.x, -h.y) / tile);
    mesh.AddVertex({h.x, 0, h.y}, n, c, Vec2(h.x, h.y) / tile);
    mesh.AddVertex({-h.x, 0, h.y}, n, c, Vec2(-h.x, h.y) / tile);
    // Clockwise seen from above, so the face points up.
    mesh.AddTriangle(a, a + 3, a + 2);
    mesh.AddTriangle(a, a + 2, a + 1);
    return mesh;
}

std::shared_ptr<Texture> Gingham()
{
    const Color light = Color::Lerp(palette::kTomato, palette::kCream, 0.55f);
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Counts the stripes that cover the pixel: where two cross it is full tomato, under
            // one the lighter mix, under none cream. Pixel (10, 40) lies in the vertical stripe
            // alone and gets the mix.
            const int bands = (x < 32 ? 1 : 0) + (y < 32 ? 1 : 0);
            const Color c = bands == 2 ? palette::kTomato : bands == 1 ? light : palette::kCream;
            image.SetPixel(x, y, c.Packed());
        }
    auto texture = std::make_shared<Texture>(std::move(image));
    texture->repeat = true;
    return texture;
}

std::shared_ptr<Texture> WoodPlanks()
{
    Image image(128, 128);
    const Color shades[4] = {Color::Hex(0xB9773F), Color::Hex(0xA86A36), Color::Hex(0xC4844A), Color::Hex(0xAE7040)};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Four planks of 32 rows, so the index stays within the four shades.
            const int plank = y / 32;
            // Between 0 and 1. The plank number shifts the wave, so the grain breaks at each seam
            // instead of running across it.
            const float grain = 0.5f + 0.5f * std::sin(float(x) * 0.09f + float(plank) * 2.1f +
                                                       3.0f * std::sin(float(y) * 0.35f + float(x) * 0.015f));
            Color c = Color::Lerp(shades[plank], Color::Hex(0x8E5528), 0.25f * grain);
            // The first two rows of each plank are the dark gap to its neighbour.
            if (y % 32 < 2)
                c = Color::Hex(0x6E3F1F);
            image.SetPixel(x, y, c.Packed());
        }
    auto texture = std::make_shared<Texture>(std::move(image));
    texture->repeat = true;
    return texture;
}

Ref<SceneObject> MeshObject(const std::string& name, Transform* parent, Mesh mesh, std::shared_ptr<Material> material)
{
    auto object = SceneObject::Create(name, parent);
    object->AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(material));
    return object;
}

Vec3 HomePosition(int slot)
{
    // Three to a row, filled from the left and from the top of the screen down. Slot 4 is column 1
    // of row 1, at x 0 and z 6.1.
    const int column = slot % 3, row = slot / 3;
    return {-10.0f + 10.0f * float(column), 0, 18.3f - 12.2f * float(row)};
}

Mesh Plates()
{
    // All the plates go into one mesh, so they are one object with one renderer.
    Mesh mesh;
    // The blue line painted in the well: a flat ring, as thin as it looks from above.
    const std::vector<Vec3> line = MeshBuilder::EllipsePath({3.0f, 3.0f}, 24);
    const Mesh ring = MeshBuilder::TrackStrip(line, -0.06f, 0.06f, Color::Hex(0x8FD6E8), Color::Hex(0x8FD6E8));
    for (int slot = 0; slot < kHomeCount; ++slot) {
        const Vec3 at = HomePosition(slot);
        // Seen from above at some 60 pixels across: 24 sides read as round, and the well of the plate
        // is a flat disc inside the rim (its sides would hide under the rim).
        mesh.Append(MeshBuilder::Cylinder(4.5f, 0.4f, Color::Hex(0xEADFCB), 24), At(at + Vec3(0, 0.2f, 0)));
        mesh.Append(MeshBuilder::Torus(4.05f, 0.3f, kPlate, 24, 5), At(at + Vec3(0, 0.42f, 0)));
        mesh.Append(MeshBuilder::Disc(3.75f, kPlate, kPlate, 24), At(at + Vec3(0, 0.45f, 0)));
        // Lies 0.02 above the well's disc, so the two flat surfaces don't flicker through each
        // other.
        mesh.Append(ring, At(at + Vec3(0, 0.47f, 0)));
    }
    return mesh;
}

/// Lines across the track of alternating black and white cells at `point`, across the travel
/// direction `along`.
void AddChequer(Mesh& mesh, Vec3 point, Vec3 along, float halfWidth)
{
    const Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), along));
    const int cells = 8;
    // The cells are square and their size follows from the width: a half width of 3.4 gives 0.85.
    const float cell = 2 * halfWidth / float(cells);
    // The turn about the up axis that brings a box's z onto `along`; travel along +x gives 90
    // degrees.
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < 2; ++j) {
            // Offsets count from the middle of a cell, so eight cells span the width exactly and
            // the two rows lie on either side of `point`.
            const Vec3 at =
                point + across * (-halfWidth + cell * (float(i) + 0.5f)) + along * (cell * (float(j) - 0.5f));
            const Color c = (i + j) % 2 ? palette::kCocoa : palette::kWhite;
            mesh.Append(MeshBuilder::Box({cell, 0.06f, cell}, c), At(at + Vec3(0, 0.08f, 0), {0, yaw, 0}));
        }
    // The drop pad: a sunflower frame around the line.
    for (float side : {-1.0f, 1.0f}) {
        // The cells end one `cell` away from the point and the bar is 0.35 deep, so a centre at
        // cell + 0.18 puts it just outside them.
        mesh.Append(MeshBuilder::Box({2 * halfWidth + 0.7f, 0.08f, 0.35f}, kGold),
                    At(point + along * (side * (cell + 0.18f)) + Vec3(0, 0.1f, 0), {0, yaw, 0}));
    }
}

Vec3 Along(const std::vector<Vec3>& path, size_t i)
{
    // Direction from the previous point to the next, which smooths the corners. The size is added
    // before the 1 is taken off because the index is unsigned: at i = 0 it picks the last point.
    return glm::normalize(path[(i + 1) % path.size()] - path[(i + path.size() - 1) % path.size()]);
}

Mesh TrackMesh(const std::vector<Vec3>& path, float inner, float outer, Color asphalt, float divider)
{
    Mesh mesh = MeshBuilder::TrackStrip(path, inner, outer, asphalt);
    // Takes the strip by value and lifts that copy before appending it. The kerbs and the divider
    // need the small lift so as not to share a plane with the asphalt.
    auto add = [&](Mesh strip, float y) {
        for (Vec3& p : strip.positions)
            p.y += y;
        mesh.Append(strip);
    };
    add(MeshBuilder::TrackStrip(path, inner - 0.9f, inner, palette::kTomato, palette::kWhite, 3), 0.02f);
    add(MeshBuilder::TrackStrip(path, outer, outer + 0.9f, palette::kTomato, palette::kWhite, 3), 0.02f);
    // The second colour is the asphalt's own, so the line looks dashed.
    add(MeshBuilder::TrackStrip(path, divider - 0.12f, divider + 0.12f, palette::kCream.WithAlpha(1), asphalt, 3),
        0.03f);
    return mesh;
}

void AddPoints(Ref<SceneObject>& holder, Transform* parent, const std::vector<Vec3>& points)
{
    // Children are made in path order, and their positions are local to the holder, so they follow
    // the track when it moves.
    holder = SceneObject::Create("Points", parent);
    for (size_t i = 0; i < points.size(); ++i)
        SceneObject::Create("Point " + std::to_string(i), &holder->transform())
            ->transform()
            .SetLocalPosition(points[i]);
}

void BuildMainTrack(HomeTableArt& art, const std::shared_ptr<Material>& material)
{
    // 180 points make the curves of the road look smooth; the 24 track points further down come
    // from the same shape and begin at the same place.
    const std::vector<Vec3> dense = Stadium(kMainTrackSize, kMainTrackRadius, 180);
    Mesh mesh = TrackMesh(dense, -kHalfLane, kHalfLane, kAsphalt, 0);
    AddChequer(mesh, dense[0], Along(dense, 0), kHalfLane);
    art.mainTrack = MeshObject("MainTrack", &art.display->transform(), std::move(mesh), material);
    art.mainTrack->transform().SetLocalPosition({0, 0.02f, 0});
    art.trackRenderer = art.mainTrack->GetComponent<MeshRenderer>();
    AddPoints(art.trackPoints, &art.mainTrack->transform(), Stadium(kMainTrackSize, kMainTrackRadius, 24));
    art.trackStart = SceneObject::Create("TrackStart", &art.mainTrack->transform());
    art.trackStart->transform().SetLocalPosition(dense[0]);
    art.finishLine = SceneObject::Create("FinishLine", &art.mainTrack->transform());
    art.finishLine->transform().SetLocalPosition(dense[0] + Vec3(0, 1.5f, 0));
}

/// Sunflower chevrons pointing along the track.
void AddChevrons(Mesh& mesh, Vec3 point, Vec3 along, Vec3 across)
{
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    for (int k = -1; k <= 1; ++k) {
        // Three chevrons 1.3 apart along the travel, 2.5 to the side of the path. BuildCombatTrack
        // uses the same 2.5 for its break points; keep them equal.
        const Vec3 tip = point + along * (1.3f * float(k)) + across * 2.5f + Vec3(0, 0.1f, 0);
        // The two arms of one chevron. A box is long in x, so the 90 degrees lay it along the
        // travel and the 62 to either side spread the arms.
        for (float side : {-1.0f, 1.0f})
            mesh.Append(MeshBuilder::Box({2.6f, 0.06f, 0.4f}, kGold),
                        At(tip + across * (side * 1.0f) - along * 0.55f, {0, yaw + side * 62.0f + 90.0f, 0}));
    }
}

void BuildCombatTrack(HomeTableArt& art, const std::shared_ptr<Material>& material)
{
    const std::vector<Vec3> dense = Stadium(kCombatTrackSize, kCombatTrackRadius, 200);
    // The defender runs on the path, the attacker on the path scaled by 1.2: an outer lane.
    Mesh mesh = TrackMesh(dense, -kHalfLane, 8.5f, kNightAsphalt, 2.4f);
    AddChequer(mesh, dense[0], Along(dense, 0), 4.5f);
    std::vector<size_t> marks;
    // Fractions of a lap turned into indices of the dense path: 0.093 of 200 points is 18.6, cut
    // to 18. The chevrons and the break points below both read these indices, so they stay
    // together.
    for (float fraction : {0.093f, 0.407f, 0.592f, 0.907f})
        marks.push_back(size_t(fraction * float(dense.size())));
    for (size_t i : marks) {
        const Vec3 along = Along(dense, i), across = glm::normalize(glm::cross(Vec3(0, 1, 0), along));
        AddChevrons(mesh, dense[i], along, across);
    }
    art.combatTrack = MeshObject("CombatTrack", &art.display->transform(), std::move(mesh), material);
    art.combatTrack->transform().SetLocalPosition({0, 0.03f, 0});
    AddPoints(art.combatPoints, &art.combatTrack->transform(), Stadium(kCombatTrackSize, kCombatTrackRadius, 24));
    auto holder = SceneObject::Create("BreakPoints", &art.combatTrack->transform());
    for (size_t i : marks) {
        auto mark = SceneObject::Create("BreakPoint " + std::to_string(art.breakPoints.size()), &holder->transform());
        const Vec3 along = Along(dense, i), across = glm::normalize(glm::cross(Vec3(0, 1, 0), along));
        mark->transform().SetLocalPosition(dense[i] + across * 2.5f + Vec3(0, 1, 0));
        // Turns the mark's forward axis into the direction of travel, and the glow, its child,
        // turns with it.
        mark->transform().SetLocalRotation(LookRotation(along));
        // The zone where a drift pays: it lights under the chevrons while the boost window is open.
        auto glow =
            MeshObject("Glow", &mark->transform(), MeshBuilder::Box({7, 0.04f, 6}, Color::Hex(0xFFE27A)), material);
        // The mark stands 1 above the path, so this puts the glow at 0.06: over the divider at
        // 0.03 and under the middle of the chevrons at 0.1.
        glow->transform().SetLocalPosition({0, -0.94f, 0});
        glow->SetActive(false);
        art.breakPoints.push_back(mark);
    }
    // The main track is the one that shows at first.
    art.combatTrack->SetActive(false);
}

Mesh ChestBox()
{
    Mesh mesh;
    const Color wood = Color::Hex(0xA0612F), dark = Color::Hex(0x7A4522);
    mesh.Append(MeshBuilder::RoundedBox({8.4f, 3.2f, 5.6f}, 0.4f, wood, 2), At({0, 1.6f, 0}));
    mesh.Append(MeshBuilder::Box({7.6f, 0.2f, 4.8f}, dark), At({0, 3.2f, 0}));
    // The bands are 5.75 deep against the box's 5.6, so they stand out a little in front and
    // behind.
    for (float x : {-2.9f, 2.9f})
        mesh.Append(MeshBuilder::Box({0.7f, 3.3f, 5.75f}, kGold), At({x, 1.6f, 0}));
    // Coins heaped inside, seen when the lid opens.
    mesh.Append(MeshBuilder::Ellipsoid({3.5f, 1.1f, 2.2f}, kGold, 6, 16), At({0, 3.1f, 0}));
    // Steps of 0.9 radians take seven coins most of the way round the heap, at three heights in
    // turn: 3.9, 4.05 and 4.2.
    for (int i = 0; i < 7; ++i) {
        const float a = float(i) * 0.9f;
        mesh.Append(
            MeshBuilder::Cylinder(0.7f, 0.2f, Color::Hex(0xFFD966), 14),
            At({std::cos(a) * 2.4f, 3.9f + 0.15f * float(i % 3), std::sin(a) * 1.2f}, {20.0f * std::sin(a), 0, 15}));
    }
    return mesh;
}

Mesh ChestLid()
{
    // In the hinge's space: the hinge runs along x at the back top edge of the chest.
    Mesh mesh;
    const Color wood = Color::Hex(0xB5703A);
    // Centred half its depth in front of the hinge, so its back edge lies on the axis at z 0.
    // Moving this offset would make the lid turn about some other line.
    mesh.Append(MeshBuilder::RoundedBox({8.6f, 1.7f, 5.8f}, 0.6f, wood, 2), At({0, 0.6f, -2.9f}));
    for (float x : {-2.9f, 2.9f})
        mesh.Append(MeshBuilder::Box({0.72f, 1.8f, 5.95f}, kGold), At({x, 0.6f, -2.9f}));
    mesh.Append(MeshBuilder::RoundedBox({1.4f, 1.5f, 0.5f}, 0.2f, kGold, 1), At({0, 0.2f, -5.85f}));
    mesh.Append(MeshBuilder::Sphere(0.25f, palette::kCocoa, 4, 8), At({0, 0.1f, -6.1f}));
    return mesh;
}

void BuildChest(HomeTableArt& art, const std::shared_ptr<Material>& lit)
{
    // The chest's own up is the table's; its front faces the bottom of the screen (table -z).
    art.chest = MeshObject("Chest", &art.menu->transform(), ChestBox(), lit);
    art.chest->transform().SetLocalPosition({0, 0, -42.5f});
    auto lid = MeshObject("Lid", &art.chest->transform(), ChestLid(), lit);
    // The back top edge of the box: 3.2 high, and half of its 5.6 depth behind the middle.
    lid->transform().SetLocalPosition({0, 3.2f, 2.8f});
    auto animator = art.chest->AddComponent<Animator>();
    // The animator's functions keep this Ref and test it, as the lid could be destroyed before the
    // animator.
    Ref<SceneObject> hinge = lid;
    animator->SetRestPose([hinge] {
        if (hinge)
            hinge->transform().SetLocalEulerAngles({0, 0, 0});
    });
    // The sine runs twice in one pass and its negative halves are cut to 0, so the lid twitches
    // twice by up to 3 degrees and rests in between. It is 0 at both ends, so the loop joins
    // without a jump.
    animator->AddState({"lockedIdle", 2.0f, true, [hinge](const AnimatorFrame& f) {
                            if (hinge)
                                hinge->transform().SetLocalEulerAngles(
                                    {-3 * std::max(0.0f, std::sin(2 * kPi * f.normalizedTime * 2)) * f.weight, 0, 0});
                        }});
    animator->AddState({"openIdle", 1.6f, true, [hinge](const AnimatorFrame& f) {
                            if (hinge)
                                hinge->transform().SetLocalEulerAngles(
                                    {(-62 - 4 * std::sin(2 * kPi * f.normalizedTime)) * f.weight, 0, 0});
                        }});
}

Mesh QuickBuyPad()
{
    Mesh mesh;
    // The lower disc fills 0 to 0.5, the upper one 0.35 to 0.85, and the ring lies at 0.86, on
    // top.
    mesh.Append(MeshBuilder::Cylinder(5.0f, 0.5f, Color::Hex(0x2E9C7A), 36), At({0, 0.25f, 0}));
    mesh.Append(MeshBuilder::Cylinder(4.6f, 0.5f, palette::kMint, 36), At({0, 0.6f, 0}));
    mesh.Append(MeshBuilder::Torus(4.0f, 0.12f, palette::kCream, 36, 4), At({0, 0.86f, 0}));
    return mesh;
}

Mesh Bin()
{
    // An open bin: seen from above, its dark inside and the crumpled paper in it say what it is for.
    Mesh mesh;
    const Color body = Color::Hex(0x8FA3B8), dark = Color::Hex(0x6A7E94);
    mesh.Append(Frustum(3.0f, 3.5f, 4.4f, body, 28), At({0, 2.2f, 0}));
    // Ten ribs at radius 3.25, halfway between the bottom's 3.0 and the top's 3.5.
    for (int i = 0; i < 10; ++i) {
        const float a = 2 * kPi * float(i) / 10;
        mesh.Append(MeshBuilder::Box({0.3f, 4.0f, 0.3f}, dark), At({std::cos(a) * 3.25f, 2.2f, std::sin(a) * 3.25f}));
    }
    mesh.Append(MeshBuilder::Torus(3.3f, 0.22f, palette::kTomato, 28, 4), At({0, 2.0f, 0}));
    mesh.Append(MeshBuilder::Torus(3.5f, 0.4f, dark, 28, 6), At({0, 4.45f, 0}));
    // The body is capped at 4.4 and not hollow; this dark disc just above the cap gives the look
    // of depth.
    mesh.Append(MeshBuilder::Disc(3.3f, Color::Hex(0x1C1F26), Color::Hex(0x3A4454), 28), At({0, 4.46f, 0}));
    // Few facets make the balls look crumpled.
    mesh.Append(MeshBuilder::Sphere(1.2f, palette::kWhite, 3, 6), At({-1.0f, 4.55f, 0.6f}, {20, 40, 10}));
    mesh.Append(MeshBuilder::Sphere(1.0f, Color::Hex(0xD8ECFA), 3, 5), At({1.2f, 4.5f, -0.4f}, {-30, 10, 25}));
    mesh.Append(MeshBuilder::Sphere(0.9f, palette::kWhite, 3, 5), At({0.1f, 4.45f, -1.5f}, {10, 70, 0}));
    return mesh;
}

/// Lace dots along the cloth's top and bottom hems.
Mesh Hems(Vec2 cloth)
{
    Mesh mesh;
    // On a cloth 64 wide x runs from -32 to 32 in steps of 2, 33 dots a hem. Their radius of 1.1
    // is more than half a step, so neighbours overlap into one scalloped edge.
    for (float z : {-cloth.y * 0.5f, cloth.y * 0.5f})
        for (float x = -cloth.x * 0.5f; x <= cloth.x * 0.5f; x += 2.0f)
            mesh.Append(MeshBuilder::Disc(1.1f, palette::kCream, palette::kCream, 12), At({x, 0.05f, z}));
    return mesh;
}

void BuildCameraAndLight(HomeTableArt& art)
{
    auto camera = SceneObject::Create("MainCamera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 0, -kCameraDistance});
    art.camera = camera->AddComponent<Camera>();
    art.camera->fieldOfView = 40;
    art.camera->nearClip = 5;
    art.camera->farClip = 400;
    auto sun = SceneObject::Create("Sun");
    // The sun's forward axis points into the screen, down and to the right.
    sun->transform().SetRotation(LookRotation(glm::normalize(Vec3(0.45f, -0.6f, 1.0f))));
    art.light = sun->AddComponent<Light>();
}

} // namespace

HomeTableArt BuildHomeTable()
{
    HomeTableArt art;
    BuildCameraAndLight(art);
    art.table = SceneObject::Create("Table");
    // Turns the table's up axis to world -z, where the camera stands, and the table's z to world
    // up.
    art.table->transform().SetLocalEulerAngles({-90, 0, 0});
    Transform* table = &art.table->transform();
    auto lit = Material::Make(ShaderKind::Lit);

    // Wood and cloth get materials of their own, because SetTableNight tints them; `lit` is shared
    // by the plates, chest and other parts, so a tint on it would colour them all.
    art.woodMaterial = Material::Make(ShaderKind::Lit, {}, WoodPlanks());
    // Larger than the cloth on every side and 0.4 below it, so the wood shows as a border.
    MeshObject("Wood", table, FlatQuad({110, 150}, 16, {}), art.woodMaterial)
        ->transform()
        .SetLocalPosition({0, -0.4f, 0});
    const Vec2 cloth(64, 100);
    art.clothMaterial = Material::Make(ShaderKind::Lit, {}, Gingham());
    art.cloth = MeshObject("Cloth", table, FlatQuad(cloth, 8, {}), art.clothMaterial);
    MeshObject("Hems", table, Hems(cloth), lit);

    art.display = SceneObject::Create("Display", table);
    MeshObject("Plates", &art.display->transform(), Plates(), lit);
    auto homes = SceneObject::Create("Homes", &art.display->transform());
    for (int slot = 0; slot < kHomeCount; ++slot) {
        art.homes[size_t(slot)] = SceneObject::Create("Home " + std::to_string(slot), &homes->transform());
        // Just above the painted ring of the plate, which lies at 0.47.
        art.homes[size_t(slot)]->transform().SetLocalPosition(HomePosition(slot) + Vec3(0, 0.5f, 0));
    }
    art.homeTrackMaterial = lit;
    art.nightTrackMaterial = Material::Make(ShaderKind::Lit, Color::Hex(0xB9A0E0));
    BuildMainTrack(art, lit);
    BuildCombatTrack(art, lit);

    art.menu = SceneObject::Create("Menu", table);
    BuildChest(art, lit);
    art.quickBuy = MeshObject("QuickBuy", &art.menu->transform(), QuickBuyPad(), lit);
    art.quickBuy->transform().SetLocalPosition({-19.5f, 0, -42});
    // A child of the table itself, so hiding the display or the menu leaves it in view.
    art.trash = MeshObject("Trash", table, Bin(), lit);
    art.trash->transform().SetLocalPosition({19.5f, 0, -42});
    // Comes last: it skips whatever isn't there yet, so a part made after this call would miss its
    // day colours.
    SetTableNight(art, false);
    return art;
}

// Sets every value for both cases, so it can be called again at any time and in any order.
void SetTableNight(HomeTableArt& art, bool night)
{
    if (art.camera)
        art.camera->backgroundColor = night ? Color::Hex(0x24183A) : Color::Hex(0x7A4A2A);
    if (art.light) {
        art.light->color = night ? Color::Hex(0xC9B2FF) : Color::Hex(0xFFF6E8);
        art.light->intensity = night ? 0.85f : 1.0f;
        art.light->ambient = night ? Color::Hex(0x4A2F78) : Color::Hex(0x3A2C34);
    }
    // White leaves the texture's colours as they are.
    const Color tint = night ? Color::Hex(0x9D86C9) : Color{1, 1, 1, 1};
    if (art.clothMaterial)
        art.clothMaterial->color = tint;
    if (art.woodMaterial)
        art.woodMaterial->color = tint;
    // Swaps the material instead of tinting it, since by day the main track uses the shared one.
    // The combat track isn't touched here; its mesh is already built in the night colour.
    if (art.trackRenderer)
        art.trackRenderer->material = night ? art.nightTrackMaterial : art.homeTrackMaterial;
}

} // namespace zb::art
