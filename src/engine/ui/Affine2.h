#pragma once
/// Affine2: a 2D affine map p -> x * p.x + y * p.y + t. Widgets use it to go from their own rect to
/// screen points and back; rotation and scale come from the object's transform.
#include <cmath>

#include "engine/core/Math.h"

namespace zb {

struct Affine2 {
    Vec2 x{1, 0}, y{0, 1}, t{0, 0};

    static Affine2 Translation(Vec2 offset) { return {{1, 0}, {0, 1}, offset}; }
    static Affine2 Scale(float s) { return {{s, 0}, {0, s}, {0, 0}}; }

    Vec2 Apply(Vec2 p) const { return x * p.x + y * p.y + t; }
    Vec2 ApplyVector(Vec2 v) const { return x * v.x + y * v.y; }
    /// This map after `inner`: (a * b)(p) = a(b(p)).
    Affine2 operator*(const Affine2& inner) const
    {
        return {ApplyVector(inner.x), ApplyVector(inner.y), Apply(inner.t)};
    }
    /// True when the map keeps rectangles axis-aligned (no rotation or shear).
    bool IsAxisAligned() const { return x.y == 0 && y.x == 0; }
    /// The inverse map; a degenerate map (a zero scale) inverts to one that sends everything to the origin.
    Affine2 Inverse() const
    {
        const float det = x.x * y.y - y.x * x.y;
        if (std::abs(det) < 1e-12f)
            return {{0, 0}, {0, 0}, {0, 0}};
        const Vec2 ix{y.y / det, -x.y / det}, iy{-y.x / det, x.x / det};
        Affine2 inverse{ix, iy, {0, 0}};
        inverse.t = -inverse.ApplyVector(t);
        return inverse;
    }
    /// The axis-aligned bounds of `r` mapped.
    Rect Bounds(const Rect& r) const
    {
        const Vec2 a = Apply({r.x, r.y}), b = Apply({r.xMax(), r.y}), c = Apply({r.x, r.yMax()}),
                   d = Apply({r.xMax(), r.yMax()});
        const Vec2 lo = glm::min(glm::min(a, b), glm::min(c, d)), hi = glm::max(glm::max(a, b), glm::max(c, d));
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

} // namespace zb
