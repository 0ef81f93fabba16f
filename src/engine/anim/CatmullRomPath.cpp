/*
 * Samples the curve once at construction and records the running length at each sample. Point then
 * searches those lengths and blends two neighbouring samples, while AtParameter evaluates the
 * cubic directly.
 */
#include "engine/anim/CatmullRomPath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zb {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> controls, int samplesPerSection) : _controls(std::move(controls))
{
    if (_controls.size() < 4)
        throw std::invalid_argument("a Catmull-Rom path needs at least four control points");
    // The extra one is the end point: 5 controls at 400 samples per section give 2 * 400 + 1 =
    // 801.
    const int count = Sections() * std::max(1, samplesPerSection) + 1;
    _samples.reserve(size_t(count));
    _cumulative.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        _samples.push_back(AtParameter(float(i) / float(count - 1)));
        _cumulative.push_back(i == 0 ? 0.0f
                                     : _cumulative.back() + glm::distance(_samples[size_t(i) - 1], _samples.back()));
    }
}

CatmullRomPath CatmullRomPath::Closed(const std::vector<Vec3>& points, int samplesPerSection)
{
    return CatmullRomPath(ClosedControls(points), samplesPerSection);
}

std::vector<Vec3> CatmullRomPath::ClosedControls(const std::vector<Vec3>& points)
{
    const size_t n = points.size();
    if (n < 2)
        throw std::invalid_argument("a closed path needs at least two points");
    std::vector<Vec3> controls;
    controls.reserve(n + 3);
    // Points A, B, C become C A B C A B, whose three sections run A to B, B to C and C to A.
    // Adding n before taking 1 keeps the unsigned index from wrapping at i = 0.
    for (size_t i = 0; i < n + 3; ++i)
        controls.push_back(points[(n + i - 1) % n]);
    return controls;
}

Vec3 CatmullRomPath::AtParameter(float t) const
{
    const int n = Sections();
    const float scaled = std::clamp(t, 0.0f, 1.0f) * float(n);
    // At t = 1 with two sections, scaled is 2; the cap gives k = 1 and u = 1, the end of the last
    // section, and keeps k + 3 inside the controls.
    const int k = std::min(int(std::floor(scaled)), n - 1);
    const float u = scaled - float(k);
    const Vec3& a = _controls[size_t(k)];
    const Vec3& b = _controls[size_t(k) + 1];
    const Vec3& c = _controls[size_t(k) + 2];
    const Vec3& d = _controls[size_t(k) + 3];
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) +
                   (-a + c) * u + 2.0f * b);
}

Vec3 CatmullRomPath::Point(float fraction) const
{
    const float wanted = std::clamp(fraction, 0.0f, 1.0f) * Length();
    // For lengths 0, 2, 5 and fraction 0.7, wanted is 3.5; the search finds index 2 and s = (3.5 -
    // 2) / 3 = 0.5.
    const auto it = std::lower_bound(_cumulative.begin(), _cumulative.end(), wanted);
    if (it == _cumulative.begin())
        return _samples.front();
    if (it == _cumulative.end())
        return _samples.back();
    const size_t i = size_t(it - _cumulative.begin());
    const float span = _cumulative[i] - _cumulative[i - 1];
    const float s = span > 0 ? (wanted - _cumulative[i - 1]) / span : 0.0f;
    return glm::mix(_samples[i - 1], _samples[i], s);
}

} // namespace zb
