#pragma once
/// CatmullRomPath: a uniform Catmull-Rom curve through control points, with places along it
/// measured by length, so that equal steps of the fraction cover equal distances.
///
/// Contract: for controls P0 .. P(m-1) (m >= 4) the curve has m - 3 sections; section k runs from
/// P(k+1) to P(k+2), with P(k) and P(k+3) shaping it. Point(0) is P1 and Point(1) is P(m-2).
#include <vector>

#include "engine/core/Math.h"

namespace zb {

class CatmullRomPath {
public:
    /// `samplesPerSection` sets how finely the length is measured.
    explicit CatmullRomPath(std::vector<Vec3> controls, int samplesPerSection = 400);
    /// A closed loop through `points` in order, back to the first: the controls are the points
    /// with the last one before them and the first two after them.
    static CatmullRomPath Closed(const std::vector<Vec3>& points, int samplesPerSection = 400);
    /// The closed loop's control list for `points` (n points give n + 3 controls).
    static std::vector<Vec3> ClosedControls(const std::vector<Vec3>& points);

    int Sections() const { return int(_controls.size()) - 3; }
    const std::vector<Vec3>& Controls() const { return _controls; }
    /// The curve at parameter t in [0, 1]: section min(floor(t * n), n - 1), evenly by parameter.
    Vec3 AtParameter(float t) const;
    /// The point at `fraction` of the curve's length; the fraction is clamped to [0, 1].
    Vec3 Point(float fraction) const;
    float Length() const { return _cumulative.empty() ? 0.0f : _cumulative.back(); }

private:
    std::vector<Vec3> _controls;
    std::vector<Vec3> _samples;     ///< the curve at evenly spaced parameters
    std::vector<float> _cumulative; ///< length from the start to each sample
};

} // namespace zb
