/*
 * Raises the absolute cosine and sine to 2 / n and restores their signs afterwards, because pow of
 * a negative base with a fractional exponent is NaN.
 */
#include "ui_services/layout/SuperEllipse.h"

#include <cmath>

namespace zb {

Vec2 SuperEllipse::GetPoint(float t, float a, float b, float n)
{
    const float theta = t * 6.2831855f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    auto sign = [](float v) { return v >= 0 ? 1.0f : -1.0f; };
    return {std::pow(std::abs(c), 2 / n) * a * sign(c), std::pow(std::abs(s), 2 / n) * b * sign(s)};
}

} // namespace zb
