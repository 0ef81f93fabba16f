#pragma once
/// SpriteFactory: draws the theme's plain shapes, anti-aliased and white (an ImageView tints them),
/// into an atlas, once each: rounded rectangles and circles that 9-slice into panels, pills and
/// buttons of any size, rings, soft shadow blobs and a ribbon with notched tails for titles.
/// Sizes are canvas points; `pixelsPerPoint` sets the sharpness (2 suits a 1080-pixel-wide screen).
#include <functional>
#include <vector>

#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"

namespace zb {

class SpriteFactory {
public:
    explicit SpriteFactory(TextureAtlas& atlas) : _atlas(atlas) {}
    /// The factory that draws into the UI atlas.
    static SpriteFactory& Ui();

    /// A rounded rectangle whose corners have `radius`; its borders are the corners, for slicing.
    Sprite RoundedRect(float radius, float pixelsPerPoint = 2);
    /// A disc of `radius`; sliced at its centre it stretches into a pill.
    Sprite Circle(float radius, float pixelsPerPoint = 2);
    /// A ring of outer `radius` and the given line thickness.
    Sprite Ring(float radius, float thickness, float pixelsPerPoint = 2);
    /// A disc that fades out over its outer `softness` points; stretch it flat under objects.
    Sprite ShadowBlob(float radius, float softness, float pixelsPerPoint = 2);
    /// A band `height` high whose ends have V-shaped notches `notch` deep; the tails are its
    /// left and right borders, so it slices to any width.
    Sprite Ribbon(float height, float notch, float pixelsPerPoint = 2);

    /// Coverage of a signed distance in pixels (negative inside): one pixel of anti-aliasing.
    static float Coverage(float distance);

private:
    struct Entry {
        int shape;
        float a, b, pixelsPerPoint;
        Sprite sprite;
    };
    using Alpha = std::function<float(float x, float y)>;

    /// A rounded rectangle or disc of `radius` points, sliced at its corners.
    Sprite RoundPicture(int shape, float radius, float pixelsPerPoint);
    const Sprite* Cached(int shape, float a, float b, float pixelsPerPoint) const;
    Sprite Draw(int shape, float a, float b, float pixelsPerPoint, int w, int h, float borderX, float borderY,
                const Alpha& alpha);

    TextureAtlas& _atlas;
    std::vector<Entry> _cache;
};

} // namespace zb
