#pragma once
/// Sprite: a picture in an atlas, with the borders (in pixels) that stay unstretched when it is
/// drawn 9-sliced, and how many of its pixels make one canvas point.
#include "engine/render/TextureAtlas.h"

namespace zb {

struct Sprite {
    AtlasRegion region;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0; ///< pixels
    float pixelsPerPoint = 1;

    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
    /// The picture's natural size in points.
    Vec2 Size() const { return Vec2(float(region.w), float(region.h)) / pixelsPerPoint; }
};

} // namespace zb
