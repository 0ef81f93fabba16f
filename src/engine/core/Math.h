#pragma once
/// Shared maths types. Space is left-handed: x right, y up, z forward. Euler angles are degrees,
/// applied about z, then x, then y. Screen points start at the bottom left.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Rotation from Euler angles in degrees: about z first, then x, then y.
Quat EulerDegrees(Vec3 degrees);
/// The Euler angles in degrees (each in [0, 360)) that EulerDegrees turns back into `q`.
Vec3 ToEulerDegrees(Quat q);
/// Rotation that turns +z to `forward` with `up` as near as possible to +y.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

/// Linear RGBA colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    /// From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f)
    {
        return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
                alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    /// Packed as 0xAABBGGRR, the byte order of an RGBA8 vertex attribute.
    uint32_t Packed() const;
    static Color Lerp(Color a, Color b, float t);
};

/// Axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    /// The overlap of two rectangles; empty (w or h 0) when they do not meet.
    Rect Intersect(const Rect& o) const;
    constexpr bool operator==(const Rect&) const = default;
};

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 At(float distance) const { return origin + direction * distance; }
};

} // namespace zb
