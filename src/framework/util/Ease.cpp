/*
 * Moves values part of the way to a target on each call and keeps no state between calls. The rate
 * forms turn rate and time step into a blend factor through AdjustRate, then pass it to a linear,
 * normalised linear or spherical blend. Forms without dt hand the frame's delta time to those with
 * it. EaseToward works with the fraction left instead, so it bypasses AdjustRate.
 */
#include "framework/util/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace zb {
namespace {

float Clamp01(float k)
{
    return std::clamp(k, 0.0f, 1.0f);
}

Quat Nlerp(Quat a, Quat b, float t)
{
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter arc.
    if (glm::dot(a, b) < 0)
        b = -b;
    // Blending components shortens the quaternion, so it is brought back to unit length.
    return glm::normalize(
        Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

/// Turns the direction by the fraction t of the angle between them, lengths interpolated linearly.
Vec3 SlerpVectors(Vec3 a, Vec3 b, float t)
{
    const float la = glm::length(a), lb = glm::length(b);
    // A vector this short has no usable direction and would divide by almost zero, so blend
    // linearly.
    if (la < 1e-6f || lb < 1e-6f)
        return a + (b - a) * t;
    const Vec3 da = a / la, db = b / lb;
    // Rounding can push the dot product just past 1, where acos yields NaN.
    const float cosAngle = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    Vec3 direction;
    // The sine of a tiny angle is too close to zero to divide by.
    if (angle < 1e-5f) {
        direction = glm::normalize(da + (db - da) * t);
    } else {
        const float s = std::sin(angle);
        direction = da * (std::sin((1 - t) * angle) / s) + db * (std::sin(t * angle) / s);
    }
    return direction * (la + (lb - la) * t);
}

} // namespace

float Ease::AdjustRate(float rate, float dt)
{
    // Rate 0.5 over dt 2 gives 1 - 0.25 = 0.75. Rate 1 gives 1 for any positive dt, but 0 at dt 0,
    // since pow(0, 0) is 1.
    return 1.0f - std::pow(1.0f - rate, dt);
}

float Ease::AdjustRateFixed(float rate)
{
    return AdjustRate(rate, Time::fixedDeltaTime());
}

float Ease::Towards(float curr, float target, float rate, float dt)
{
    return (target - curr) * AdjustRate(rate, dt) + curr;
}

Vec2 Ease::Towards(Vec2 curr, Vec2 target, float rate, float dt)
{
    return {Towards(curr.x, target.x, rate, dt), Towards(curr.y, target.y, rate, dt)};
}

Vec3 Ease::Towards(Vec3 curr, Vec3 target, float rate, float dt)
{
    return glm::mix(curr, target, Clamp01(AdjustRate(rate, dt)));
}

Vec4 Ease::Towards(Vec4 curr, Vec4 target, float rate, float dt)
{
    return glm::mix(curr, target, Clamp01(AdjustRate(rate, dt)));
}

Color Ease::Towards(Color curr, Color target, float rate, float dt)
{
    return Color::Lerp(curr, target, Clamp01(AdjustRate(rate, dt)));
}

Quat Ease::Towards(Quat curr, Quat target, float rate, float dt)
{
    return Nlerp(curr, target, Clamp01(AdjustRate(rate, dt)));
}

float Ease::Towards(float curr, float target, float rate)
{
    return Towards(curr, target, rate, Time::deltaTime());
}
Vec2 Ease::Towards(Vec2 curr, Vec2 target, float rate)
{
    return Towards(curr, target, rate, Time::deltaTime());
}
Vec3 Ease::Towards(Vec3 curr, Vec3 target, float rate)
{
    return Towards(curr, target, rate, Time::deltaTime());
}
Color Ease::Towards(Color curr, Color target, float rate)
{
    return Towards(curr, target, rate, Time::deltaTime());
}
Quat Ease::Towards(Quat curr, Quat target, float rate)
{
    return Towards(curr, target, rate, Time::deltaTime());
}

void Ease::Towards(Transform& root, const Transform& target, float rate)
{
    root.SetPosition(Towards(root.Position(), target.Position(), rate));
    root.SetRotation(Towards(root.Rotation(), target.Rotation(), rate));
}

float Ease::DegreesTowards(float curr, float target, float rate, float dt)
{
    // fmod keeps the sign, so one correction by 360 is enough. From 350 to 10, -340 becomes 20,
    // and a factor of 0.5 returns 360. A half turn always goes the positive way.
    float delta = std::fmod(target - curr, 360.0f);
    if (delta > 180)
        delta -= 360;
    else if (delta <= -180)
        delta += 360;
    return curr + AdjustRate(rate, dt) * delta;
}

float Ease::DegreesTowards(float curr, float target, float rate)
{
    return DegreesTowards(curr, target, rate, Time::deltaTime());
}

Vec3 Ease::SlerpTowards(Vec3 curr, Vec3 target, float rate, float dt)
{
    const Vec3 d = curr - target;
    // Compares the squared distance, so the snap happens within about 0.003 units.
    if (glm::dot(d, d) < 1e-5f)
        return target;
    const float k = AdjustRate(rate, dt);
    if (k < 1e-5f)
        return curr;
    if (k > 0.99999f)
        return target;
    return SlerpVectors(curr, target, k);
}

Quat Ease::SlerpTowards(Quat curr, Quat target, float rate, float dt)
{
    const float k = AdjustRate(rate, dt);
    if (k < Epsilon)
        return curr;
    if (k > 1 - Epsilon)
        return target;
    return glm::slerp(curr, target, k);
}

Vec3 Ease::SlerpTowards(Vec3 curr, Vec3 target, float rate)
{
    return SlerpTowards(curr, target, rate, Time::deltaTime());
}
Quat Ease::SlerpTowards(Quat curr, Quat target, float rate)
{
    return SlerpTowards(curr, target, rate, Time::deltaTime());
}

float Ease::EaseToward(float curr, float target, float smoothing, float timeScale)
{
    // Without this, smoothing 0 in a frame of zero length would keep curr, since pow(0, 0) is 1.
    if (smoothing <= 0)
        return target;
    // Smoothing 0.25 over half a scaled second leaves 0.25^0.5 = 0.5 of the distance.
    return (curr - target) * std::pow(smoothing, Time::deltaTime() * timeScale) + target;
}

Vec3 Ease::EaseToward(Vec3 curr, Vec3 target, float smoothing, float timeScale)
{
    if (smoothing <= 0)
        return target;
    return target + (curr - target) * std::pow(smoothing, Time::deltaTime() * timeScale);
}

Quat Ease::EaseToward(Quat curr, Quat target, float smoothing, float timeScale)
{
    if (smoothing <= 0)
        return target;
    // The power is the share of curr that remains, hence the blend runs from target to curr.
    return Nlerp(target, curr, Clamp01(std::pow(smoothing, Time::deltaTime() * timeScale)));
}

} // namespace zb
