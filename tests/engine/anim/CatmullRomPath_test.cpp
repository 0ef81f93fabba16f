/*
 * Checks that a closed path through a square passes its corners at equal shares of its length.
 */
#include "engine/anim/CatmullRomPath.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CatmullRomPath, ClosedSquareIsEvenByLength)
{
    const std::vector<Vec3> corners{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // The list wraps round: the last corner leads in and the first two close it. These neighbours
    // shape the curve: halfway along the first side y is (9 * 0 + 9 * 0 - 10 - 10) / 16 = -1.25.
    const auto controls = CatmullRomPath::ClosedControls(corners);
    EXPECT_EQ(controls,
              (std::vector<Vec3>{corners[3], corners[0], corners[1], corners[2], corners[3], corners[0], corners[1]}));
    const auto path = CatmullRomPath::Closed(corners);
    EXPECT_EQ(path.Sections(), 4);
    EXPECT_EQ(path.Point(0), corners[0]);
    ExpectNear(path.Point(1), corners[0], 1e-4f);
    // A position past the end is clamped to 1.
    EXPECT_EQ(path.Point(1.5f), path.Point(1));
    ExpectNear(path.Point(0.25f), corners[1], 1e-3f);
    ExpectNear(path.Point(0.5f), corners[2], 1e-3f);
    // Halfway along a side the curve bulges outwards.
    ExpectNear(path.AtParameter(0.125f), {5, -1.25f, 0}, 1e-4f);
}

} // namespace
} // namespace zb
