#pragma once
#include "engine/core/Math.h"

namespace zb {

/// A point on a super-ellipse (Lamé curve): t from 0 to 1 runs once around it, a and b are the
/// half-widths along x and y, n = 2 is an ellipse and larger n squarer shapes.
struct SuperEllipse {
    static Vec2 GetPoint(float t, float a, float b, float n);
};

} // namespace zb
