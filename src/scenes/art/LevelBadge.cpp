/*
 * Draws level numbers on layered discs as flat quads, either as a badge that turns with the camera
 * or as a set of ghosts lying on a home. Discs, rings and glyphs go into one WorldQuadsRenderer
 * whose material holds the UI atlas, so their texture coordinates must all come from that atlas.
 * Quads are added from back to front, the number last. Badges are built once by CreateLevelBadge
 * and then steered every frame by FacingBadge, while ghosts are placed once and wait inactive.
 */
#include "scenes/art/LevelBadge.h"

#include "engine/render/Camera.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/SpriteFactory.h"
#include "scenes/art/NomletLook.h"
#include "scenes/art/Palette.h"

namespace zb::art {
namespace {

constexpr float kBadgePoints = 64; ///< the badge's size in text points; glyphs are drawn at 2 pixels a point

Rect Centered(float size)
{
    return {-size * 0.5f, -size * 0.5f, size, size};
}

void SetAtlasMaterial(WorldQuadsRenderer& quads)
{
    // Changes the renderer's existing material, which must therefore be set before this call.
    quads.material->texture = TextureAtlas::Ui().GetTexture();
}

/// The level's number, outlined, centred on the origin and `height` units high.
void DrawNumber(WorldQuadsRenderer& quads, int level, float height, Color fill, Color outline)
{
    TextStyle style;
    style.size = kBadgePoints * 0.56f;
    style.color = fill;
    style.outlineWidth = 3;
    style.outlineColor = outline;
    style.wrap = false;
    const Vec2 box(kBadgePoints, kBadgePoints);
    auto layout = TextLayoutCache::Get().Layout(std::to_string(level), style, box, 2);
    // Maps the whole 64-point layout box to `height`, so the type size comes to 0.56 of it: for
    // 2.6 units a point is about 0.041 units and the type about 1.46. Subtracting half the box
    // below moves its middle, point 32, to the origin.
    const float unit = height / kBadgePoints;
    for (const PlacedGlyph& glyph : layout->glyphs) {
        const Rect r{(glyph.rect.x - box.x * 0.5f) * unit, (glyph.rect.y - box.y * 0.5f) * unit, glyph.rect.w * unit,
                     glyph.rect.h * unit};
        quads.AddQuad(r, glyph.region.uv, glyph.color);
    }
}

} // namespace

void DrawLevelBadge(WorldQuadsRenderer& quads, int level, float diameter)
{
    SetAtlasMaterial(quads);
    SpriteFactory& sprites = SpriteFactory::Ui();
    const Sprite disc = sprites.Circle(32);
    // Shrinking discs leave rings of the colour beneath: at diameter 2.6 the dark rim is 0.18 wide
    // and the sunflower ring about 0.21. Nothing is cleared first, so a second call on the same
    // renderer adds to the earlier quads.
    quads.AddQuad(Centered(diameter), disc.region.uv, palette::kCocoa);
    quads.AddQuad(Centered(diameter * 0.86f), disc.region.uv, palette::kSunflower);
    quads.AddQuad(Centered(diameter * 0.7f), disc.region.uv, Color::Hex(0xFFD966));
    DrawNumber(quads, level, diameter, palette::kWhite, palette::kCocoa);
}

// Runs late so that it follows where the parent and camera were moved during the frame's updates.
// It overwrites the inherited rotation and position, and turns `offset` by the camera's rotation:
// {0, 3, 0} means three units up the screen, however the parent is turned. Without a main camera
// or a parent the badge keeps its last pose.
void FacingBadge::LateUpdate()
{
    auto camera = Camera::Main();
    Transform* parent = transform().Parent();
    if (!camera || !parent)
        return;
    const Quat facing = camera->transform().Rotation();
    transform().SetRotation(facing);
    transform().SetPosition(parent->Position() + facing * offset);
}

Ref<SceneObject> CreateLevelBadge(int level, Transform* parent, Vec3 offset, float diameter)
{
    auto badge = SceneObject::Create("Badge", parent);
    // Holds in the parent's axes until the first LateUpdate places the badge in the camera's.
    badge->transform().SetLocalPosition(offset);
    auto quads = badge->AddComponent<WorldQuadsRenderer>();
    DrawLevelBadge(*quads, level, diameter);
    quads->sortingOrder = 10;
    badge->AddComponent<FacingBadge>()->offset = offset;
    return badge;
}

Ref<SceneObject> CreateGhostMarker(Transform* parent)
{
    auto marker = SceneObject::Create("Ghost: 0", parent);
    auto ghosts = SceneObject::Create("Ghosts", &marker->transform());
    const Sprite disc = SpriteFactory::Ui().Circle(32);
    const Sprite ring = SpriteFactory::Ui().Ring(32, 4);
    // Creation order sets the child index, so level n is child n - 1; a lookup by index depends on
    // this loop staying in ascending order.
    for (int level = 1; level <= kNomletLevels; ++level) {
        auto ghost = SceneObject::Create("Ghost " + std::to_string(level), &ghosts->transform());
        // A small lift keeps the ghost from flickering against the surface it lies on.
        ghost->transform().SetLocalPosition({0, 0.08f, 0});
        ghost->transform().SetLocalEulerAngles({90, 0, 0});
        auto quads = ghost->AddComponent<WorldQuadsRenderer>();
        SetAtlasMaterial(*quads);
        const Color tone = LookForLevel(level).body;
        quads->AddQuad(Centered(6.4f), disc.region.uv, tone.WithAlpha(0.35f));
        // The same size as the disc, so the ring outlines its edge.
        quads->AddQuad(Centered(6.4f), ring.region.uv, palette::kWhite.WithAlpha(0.85f));
        DrawNumber(*quads, level, 5.0f, palette::kWhite.WithAlpha(0.95f), palette::kCocoa.WithAlpha(0.6f));
        ghost->SetActive(false);
    }
    return marker;
}

} // namespace zb::art
