#pragma once
/// Ribbon: a strip through a row of points, as trails and skid marks draw it.
#include <span>

#include "engine/render/Mesh.h"

namespace zb {

struct RibbonPoint {
    Vec3 position;
    Vec3 normal; ///< the ribbon faces this way at the point
    float halfWidth;
    uint32_t color;
};

/// Appends the strip through `points` (two or more) to `mesh`. Each point's side direction lies in
/// the plane that its normal defines, across the direction of travel.
void AppendRibbon(Mesh& mesh, std::span<const RibbonPoint> points);

} // namespace zb
