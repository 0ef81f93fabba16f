#pragma once
/// Ray casts against the colliders that take part now (enabled, on active objects).
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace zb {

class Collider;

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0};
    float distance = 0;
};

namespace Physics {

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerMask(int layer)
{
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

/// The nearest collider on a layer of `layerMask` that the ray enters within maxDistance; a ray
/// that starts inside a collider does not hit it. Equal distances go to the collider enabled first.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                  uint32_t layerMask = kAllLayers, bool hitTriggers = true);
/// Every such collider, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                   uint32_t layerMask = kAllLayers, bool hitTriggers = true);

} // namespace Physics
} // namespace zb
