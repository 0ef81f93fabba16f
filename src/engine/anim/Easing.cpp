#include "engine/anim/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

/// A quarter sine up to 1 over the first tenth, then one and a half swings whose amplitude falls
/// with the square of the remaining time.
float Punch(float t)
{
    constexpr float rise = 0.1f;
    if (t < rise)
        return std::sin(0.5f * kPi * t / rise);
    const float u = (t - rise) / (1 - rise);
    return std::cos(3 * kPi * u) * (1 - u) * (1 - u);
}

} // namespace

float Evaluate(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutSine:
        return std::sin(0.5f * kPi * t);
    case Ease::InBack:
        return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::Punch:
        return t >= 1 ? 0.0f : Punch(t);
    }
    return t;
}

} // namespace zb
