/*
 * Computes each shape's alpha from a distance formula at every pixel centre, stores the white
 * picture in the atlas and remembers the resulting sprite. The public methods turn points into
 * pixels and build the formula; Draw looks in the cache first and runs the formula only on a miss.
 * Rounded rectangles and circles go through RoundPicture, which lets large radii share pictures.
 * The cache only grows, and its sprites refer to regions of the atlas.
 */
#include "engine/ui/SpriteFactory.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Log.h"

namespace zb {

namespace {

// Part of the cache key, which keeps shapes with equal measures apart.
enum Shape { kRoundedRect, kCircle, kRing, kShadow, kRibbon };

// Distance from `p` to the segment from `a` to `b`. The clamp picks the nearer end when `p` lies
// beyond the segment; the ends must differ, or the division is by zero.
float Distance(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

/// Signed distance to a closed polygon: negative inside (even-odd rule).
template <size_t N>
float PolygonDistance(Vec2 p, const std::array<Vec2, N>& v)
{
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = N - 1; i < N; j = i++) {
        d = std::min(d, Distance(p, v[j], v[i]));
        // Counts the edges crossed by a ray towards positive x. The first test drops horizontal
        // edges, so the division after it never has a zero divisor.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

int Pixels(float points, float pixelsPerPoint)
{
    return std::max(1, int(std::ceil(points * pixelsPerPoint)));
}

/// Round shapes of a radius over this many pixels are drawn on a scale of radii (see RoundPicture).
constexpr int kExactRadiusPixels = 16;

/// The pixel radius on that scale at or above `pixels`: its steps are at most a quarter apart.
int ScaledRadius(int pixels)
{
    // Climbs 16, 20, 24, 28, 32, 40, 48, 60, 72 and so on; a wanted radius of 50 gives 60.
    int step = kExactRadiusPixels;
    while (step < pixels)
        step += std::max(4, step / 16 * 4);
    return step;
}

} // namespace

SpriteFactory& SpriteFactory::Ui()
{
    static SpriteFactory factory(TextureAtlas::Ui());
    return factory;
}

float SpriteFactory::Coverage(float distance)
{
    // A pixel centre half a pixel inside the edge is fully covered, one on the edge is half
    // covered, and one half a pixel outside is clear.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Compares the floats exactly, so only the same arguments share a picture. The pointer is into
// `_cache` and lasts until the next entry is added.
const Sprite* SpriteFactory::Cached(int shape, float a, float b, float pixelsPerPoint) const
{
    for (const Entry& e : _cache)
        if (e.shape == shape && e.a == a && e.b == b && e.pixelsPerPoint == pixelsPerPoint)
            return &e.sprite;
    return nullptr;
}

// The size, borders and formula are not part of the key, so a caller must derive them from the
// shape, `a`, `b` and the density alone.
Sprite SpriteFactory::Draw(int shape, float a, float b, float pixelsPerPoint, int w, int h, float borderX,
                           float borderY, const Alpha& alpha)
{
    if (const Sprite* cached = Cached(shape, a, b, pixelsPerPoint))
        return *cached;
    Image image(w, h, Color{1, 1, 1, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float coverage = std::clamp(alpha(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
            // Only alpha is written; the colour stays white for the tint.
            image.Row(y)[x * 4 + 3] = uint8_t(std::lround(coverage * 255));
        }
    Sprite sprite;
    sprite.pixelsPerPoint = pixelsPerPoint;
    sprite.borderLeft = sprite.borderRight = borderX;
    sprite.borderBottom = sprite.borderTop = borderY;
    if (auto region = _atlas.Add(image))
        sprite.region = *region;
    else {
        Log::Error("ui", "the UI atlas is full; a {} x {} shape falls back to a plain square", w, h);
        sprite.region = _atlas.White();
        sprite.borderLeft = sprite.borderRight = sprite.borderBottom = sprite.borderTop = 0;
    }
    // The fallback square is cached too, so a full atlas is reported once for each key and that
    // shape is not tried again.
    _cache.push_back({shape, a, b, pixelsPerPoint, sprite});
    return sprite;
}

Sprite SpriteFactory::RoundPicture(int shape, float radius, float ppp)
{
    // A round shape drawn a little larger and shown a little smaller stays as smooth, so the many
    // radii of panels, pills and buttons share a few pictures in the atlas.
    const int wanted = Pixels(radius, ppp);
    const bool exact = wanted <= kExactRadiusPixels;
    // The two extra pixels remain between the borders as the part that stretches. In a disc they
    // also leave a pixel of margin on each side.
    const int r = exact ? wanted : ScaledRadius(wanted), size = 2 * r + 2;
    const float rp = exact ? radius * ppp : float(r), half = float(size) * 0.5f;
    const auto rounded = [=](float x, float y) {
        // The rectangle fills the image up to its edges, so only its corners are anti-aliased.
        const Vec2 q = glm::abs(Vec2(x, y) - Vec2(half)) - Vec2(half - rp);
        return Coverage(glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - rp);
    };
    const auto disc = [=](float x, float y) { return Coverage(glm::length(Vec2(x, y) - Vec2(half)) - rp); };
    const Alpha alpha = shape == kRoundedRect ? Alpha(rounded) : Alpha(disc);
    if (exact)
        return Draw(shape, radius, 0, ppp, size, size, float(r), float(r), alpha);
    Sprite sprite = Draw(shape, rp, 0, -1, size, size, rp, rp, alpha); // keyed by its pixels alone
    // Brings the larger picture back to the wanted size. A radius of 25 at density 2 wants 50
    // pixels and gets the 60-pixel picture; 60 / 25 = 2.4 pixels per point makes its corners 25
    // points again.
    sprite.pixelsPerPoint = rp / radius;
    return sprite;
}

Sprite SpriteFactory::RoundedRect(float radius, float ppp)
{
    return RoundPicture(kRoundedRect, radius, ppp);
}

Sprite SpriteFactory::Circle(float radius, float ppp)
{
    return RoundPicture(kCircle, radius, ppp);
}

Sprite SpriteFactory::Ring(float radius, float thickness, float ppp)
{
    const int r = Pixels(radius, ppp), size = 2 * r + 2;
    const float rp = radius * ppp, tp = thickness * ppp, half = float(size) * 0.5f;
    return Draw(kRing, radius, thickness, ppp, size, size, 0, 0, [=](float x, float y) {
        // The distance to the line's middle, less half its thickness. Radius 20 and thickness 4 at
        // density 2 cover from 32 to 40 pixels from the centre.
        return Coverage(std::abs(glm::length(Vec2(x, y) - Vec2(half)) - (rp - tp * 0.5f)) - tp * 0.5f);
    });
}

Sprite SpriteFactory::ShadowBlob(float radius, float softness, float ppp)
{
    const int r = Pixels(radius, ppp), size = 2 * r + 2;
    // At least one pixel of fade keeps the division below valid. A softness greater than the
    // radius leaves even the centre partly clear.
    const float rp = radius * ppp, soft = std::max(1.0f, softness * ppp), half = float(size) * 0.5f;
    return Draw(kShadow, radius, softness, ppp, size, size, 0, 0, [=](float x, float y) {
        const float t = std::clamp((glm::length(Vec2(x, y) - Vec2(half)) - (rp - soft)) / soft, 0.0f, 1.0f);
        // A smooth step from 1 to 0. With radius 30 and softness 10 at density 2 the blob is full
        // up to 40 pixels, half at 50 and clear at 60.
        return 1 - t * t * (3 - 2 * t);
    });
}

Sprite SpriteFactory::Ribbon(float height, float notch, float ppp)
{
    // Each tail is twice as wide as its notch is deep, so the notch stays wholly inside the
    // unstretched border. A notch of 10 at density 2 gives tails of 40 pixels and a picture 82
    // wide.
    const int h = Pixels(height, ppp), tail = Pixels(notch, ppp) * 2, w = 2 * tail + 2;
    const float n = notch * ppp, fw = float(w), fh = float(h);
    // The image's y runs downwards, which a shape symmetric top to bottom does not notice.
    const std::array<Vec2, 6> outline = {
        Vec2(0.5f, 0.5f),           Vec2(fw - 0.5f, 0.5f), Vec2(fw - 0.5f - n, fh * 0.5f),
        Vec2(fw - 0.5f, fh - 0.5f), Vec2(0.5f, fh - 0.5f), Vec2(0.5f + n, fh * 0.5f)};
    return Draw(kRibbon, height, notch, ppp, w, h, float(tail), 0,
                [=](float x, float y) { return Coverage(PolygonDistance(Vec2(x, y), outline)); });
}

} // namespace zb
