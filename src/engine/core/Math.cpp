/*
 * Converts between Euler angles, quaternions and look directions, and holds the colour and
 * rectangle arithmetic. EulerDegrees and ToEulerDegrees depend on the same rotation order, so a
 * change to one needs the other changed too.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/euler_angles.hpp>

namespace zb {

Quat EulerDegrees(Vec3 d)
{
    const Vec3 r = glm::radians(d);
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    // The rightmost factor acts first, hence z, x, y.
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(Quat q)
{
    // R = Ry * Rx * Rz; the elements below follow from multiplying those out.
    const Mat4 m = glm::mat4_cast(glm::normalize(q));
    // glm indexes column first, so this is -R[1][2] = sin(x). Rounding can push it just past 1,
    // where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so y takes the whole
        // turn: (90, 30, 10) comes back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
        float w = std::fmod(deg, 360.0f);
        return w < 0 ? w + 360.0f : w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up)
{
    if (glm::length(forward) < 1e-6f)
        return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // An `up` along `forward` gives no cross product, so another axis that is not parallel to it
    // stands in.
    if (glm::length(r) < 1e-6f)
        r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::quat_cast(m);
}

uint32_t Color::Packed() const
{
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

Color Color::Lerp(Color a, Color b, float t)
{
    // `t` is not clamped; values outside 0 to 1 extrapolate.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rect Rect::Intersect(const Rect& o) const
{
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace zb
