#pragma once
/// World-space shapes of colliders and the tests between them. Boxes are oriented boxes tested
/// with the separating-axis theorem (the 15 axes of two boxes); spheres are exact. Touching counts
/// as overlapping.
#include <optional>

#include "engine/core/Math.h"

namespace zb {

struct OrientedBox {
    Vec3 center{0};
    Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; ///< unit axes
    Vec3 halfExtents{0.5f};
};

struct Sphere {
    Vec3 center{0};
    float radius = 0.5f;
};

bool Overlaps(const OrientedBox& a, const OrientedBox& b);
bool Overlaps(const OrientedBox& box, const Sphere& sphere);
bool Overlaps(const Sphere& a, const Sphere& b);

/// Distance along the ray to where it enters the box, when that is within [0, maxDistance].
/// A ray that starts inside the box does not hit it.
std::optional<float> RayDistance(const Ray& ray, const OrientedBox& box, float maxDistance);
std::optional<float> RayDistance(const Ray& ray, const Sphere& sphere, float maxDistance);

} // namespace zb
