/*
 * Casts rays against the enabled colliders. Both queries share one loop that normalises the ray,
 * filters by trigger flag and layer, and hands each hit to a callback. One callback keeps the
 * nearest hit, the other collects them all for sorting.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace zb::Physics {
namespace {

Ray Normalised(const Ray& ray)
{
    const float length = glm::length(ray.direction);
    // Shape tests need a unit direction; a zero one becomes +z instead of dividing by zero.
    return {ray.origin, length > 0 ? ray.direction / length : Vec3(0, 0, 1)};
}

template <class F>
void ForHits(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers, F&& hit)
{
    const Ray unit = Normalised(ray);
    // Walks a copy, so a change to the enabled set cannot invalidate the loop.
    for (Collider* c : std::vector(Collider::Enabled())) {
        if ((!hitTriggers && c->isTrigger) || !(layerMask & LayerMask(c->Layer())))
            continue;
        if (const auto distance = c->RayDistance(unit, maxDistance))
            hit(RaycastHit{RefOf(*c), unit.At(*distance), *distance});
    }
}

} // namespace

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers)
{
    std::optional<RaycastHit> nearest;
    ForHits(ray, maxDistance, layerMask, hitTriggers, [&nearest](RaycastHit h) {
        // Strictly less, so on a tie the earlier collider stays.
        if (!nearest || h.distance < nearest->distance)
            nearest = std::move(h);
    });
    return nearest;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask, bool hitTriggers)
{
    std::vector<RaycastHit> hits;
    ForHits(ray, maxDistance, layerMask, hitTriggers, [&hits](RaycastHit h) { hits.push_back(std::move(h)); });
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

} // namespace zb::Physics
