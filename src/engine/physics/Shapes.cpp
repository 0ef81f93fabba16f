/*
 * Tests world-space boxes and spheres against each other and against rays. Box pairs are tested by
 * looking for an axis on which their shadows are apart, the sphere tests compare squared
 * distances, and the ray tests return the entry distance. Ray directions must have unit length,
 * otherwise the distances are not in world units.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zb {
namespace {

/// Half the length of the box's shadow on `axis`.
float Radius(const OrientedBox& box, Vec3 axis)
{
    float r = 0;
    for (int i = 0; i < 3; ++i)
        r += box.halfExtents[i] * std::abs(glm::dot(box.axes[i], axis));
    return r;
}

bool SeparatedOn(const OrientedBox& a, const OrientedBox& b, Vec3 axis)
{
    const float length = glm::length(axis);
    if (length < 1e-6f)
        return false; // parallel edges: the face axes decide
    axis /= length;
    // Strictly greater, so touching is no gap: two boxes of half extent 0.5 with centres 1 apart
    // give 1 > 1, which is false.
    return std::abs(glm::dot(b.center - a.center, axis)) > Radius(a, axis) + Radius(b, axis);
}

} // namespace

bool Overlaps(const OrientedBox& a, const OrientedBox& b)
{
    // The six face axes come first, as one gap ends the test before the nine edge products are
    // needed.
    for (int i = 0; i < 3; ++i)
        if (SeparatedOn(a, b, a.axes[i]) || SeparatedOn(a, b, b.axes[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (SeparatedOn(a, b, glm::cross(a.axes[i], b.axes[j])))
                return false;
    return true;
}

bool Overlaps(const OrientedBox& box, const Sphere& sphere)
{
    const Vec3 d = sphere.center - box.center;
    Vec3 closest = box.center;
    // Clamping the centre's box coordinates gives the nearest point of the box, or the centre
    // itself when it lies inside. Half extents must not be negative, as clamp needs low <= high.
    for (int i = 0; i < 3; ++i)
        closest += box.axes[i] * std::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
    const Vec3 gap = sphere.center - closest;
    return glm::dot(gap, gap) <= sphere.radius * sphere.radius;
}

bool Overlaps(const Sphere& a, const Sphere& b)
{
    const Vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

std::optional<float> RayDistance(const Ray& ray, const OrientedBox& box, float maxDistance)
{
    const Vec3 origin = ray.origin - box.center;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(origin, box.axes[i]);
        const float d = glm::dot(ray.direction, box.axes[i]);
        const float h = box.halfExtents[i];
        // A ray parallel to this pair of faces either misses outright or is not limited by them.
        if (std::abs(d) < 1e-9f) {
            if (std::abs(o) > h)
                return std::nullopt;
            continue;
        }
        float t0 = (-h - o) / d;
        float t1 = (h - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        // The ray is inside the box only while inside all three slabs, so the latest entry and the
        // earliest exit count. From (0, 0, -3) along +z, a box of half extent 0.5 at the origin
        // gives 2.5 and 3.5.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return std::nullopt;
    }
    // A negative entry means that the ray starts inside the box or the box lies behind it.
    if (enter < 0 || enter > maxDistance)
        return std::nullopt;
    return enter;
}

std::optional<float> RayDistance(const Ray& ray, const Sphere& sphere, float maxDistance)
{
    const Vec3 m = ray.origin - sphere.center;
    const float c = glm::dot(m, m) - sphere.radius * sphere.radius;
    if (c <= 0)
        return std::nullopt; // starts inside
    const float b = glm::dot(m, ray.direction);
    const float discriminant = b * b - c;
    if (b > 0 || discriminant < 0)
        return std::nullopt;
    // The smaller root of t² + 2bt + c = 0. From 3 units before the centre of a sphere of radius
    // 1, b = -3 and c = 8, so t = 3 - 1 = 2. As c > 0 here, the root is smaller than -b and t
    // stays positive.
    const float t = -b - std::sqrt(discriminant);
    if (t > maxDistance)
        return std::nullopt;
    return t;
}

} // namespace zb
