#pragma once
/// Ease: frame-rate independent approach of a value toward a target.
///
/// Rate family (Towards, DegreesTowards, SlerpTowards): `rate` is the fraction of the remaining
/// distance covered per second, k = 1 - (1 - rate)^dt. Two steps of dt 1 equal one of dt 2.
/// Smoothing family (EaseToward): `smoothing` is the fraction left after one second of scaled frame
/// time. The forms without dt use the frame's delta time. Rates are expected in 0..1.
#include "engine/core/Math.h"

namespace zb {

class Transform;

class Ease {
public:
    static constexpr float Epsilon = 1e-5f;

    static float AdjustRate(float rate, float dt);
    static float AdjustRateFixed(float rate);

    static float Towards(float curr, float target, float rate, float dt);
    /// Per component, without clamping.
    static Vec2 Towards(Vec2 curr, Vec2 target, float rate, float dt);
    static Vec3 Towards(Vec3 curr, Vec3 target, float rate, float dt);
    static Vec4 Towards(Vec4 curr, Vec4 target, float rate, float dt);
    static Color Towards(Color curr, Color target, float rate, float dt);
    static Quat Towards(Quat curr, Quat target, float rate, float dt);
    static float Towards(float curr, float target, float rate);
    static Vec2 Towards(Vec2 curr, Vec2 target, float rate);
    static Vec3 Towards(Vec3 curr, Vec3 target, float rate);
    static Color Towards(Color curr, Color target, float rate);
    static Quat Towards(Quat curr, Quat target, float rate);
    /// Moves root's position, then its rotation, toward the target's.
    static void Towards(Transform& root, const Transform& target, float rate);

    /// Along the shortest signed angle; the result is not wrapped into 0..360.
    static float DegreesTowards(float curr, float target, float rate, float dt);
    static float DegreesTowards(float curr, float target, float rate);

    static Vec3 SlerpTowards(Vec3 curr, Vec3 target, float rate, float dt);
    static Quat SlerpTowards(Quat curr, Quat target, float rate, float dt);
    static Vec3 SlerpTowards(Vec3 curr, Vec3 target, float rate);
    static Quat SlerpTowards(Quat curr, Quat target, float rate);

    static float EaseToward(float curr, float target, float smoothing, float timeScale);
    static Vec3 EaseToward(Vec3 curr, Vec3 target, float smoothing, float timeScale);
    static Quat EaseToward(Quat curr, Quat target, float smoothing, float timeScale);
};

} // namespace zb
