/*
 * Keeps the list of enabled colliders and turns each shape into world space whenever a query needs
 * it, so no cached shape can go stale. Overlaps in the header passes the caller's world shape to
 * the other collider, whose OverlapsBox or OverlapsSphere then knows both types.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"

namespace zb {
namespace {

std::vector<Collider*>& Registry()
{
    static std::vector<Collider*> colliders;
    return colliders;
}

} // namespace

int Collider::Layer() const
{
    return Owner().Layer();
}

const std::vector<Collider*>& Collider::Enabled()
{
    return Registry();
}

void Collider::OnEnable()
{
    // The flag keeps a repeated enable from listing the collider twice.
    if (!_registered)
        Registry().push_back(this);
    _registered = true;
}

void Collider::OnDisable()
{
    // The list holds raw pointers, so a collider must leave it before it is destroyed; erasing
    // keeps the order of the rest.
    if (_registered)
        std::erase(Registry(), this);
    _registered = false;
}

OrientedBox BoxCollider::WorldBox() const
{
    const Mat4& m = transform().LocalToWorld();
    OrientedBox box;
    box.center = Vec3(m * Vec4(center, 1));
    for (int i = 0; i < 3; ++i) {
        // A matrix column carries the object's scale: size 2 at scale 3 gives a half extent of 3.
        const Vec3 axis = Vec3(m[i]) * (size[i] * 0.5f);
        box.halfExtents[i] = glm::length(axis);
        // A flat side has length 0 and cannot be divided by, so the column itself is used, not
        // normalised.
        box.axes[i] = box.halfExtents[i] > 0 ? axis / box.halfExtents[i] : Vec3(m[i]);
    }
    return box;
}

std::optional<float> BoxCollider::RayDistance(const Ray& ray, float maxDistance) const
{
    return zb::RayDistance(ray, WorldBox(), maxDistance);
}

bool BoxCollider::OverlapsBox(const OrientedBox& box) const
{
    return zb::Overlaps(WorldBox(), box);
}

bool BoxCollider::OverlapsSphere(const Sphere& sphere) const
{
    return zb::Overlaps(WorldBox(), sphere);
}

Sphere SphereCollider::WorldSphere() const
{
    const Vec3 scale = transform().LossyScale();
    return {transform().TransformPoint(center),
            radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)})};
}

std::optional<float> SphereCollider::RayDistance(const Ray& ray, float maxDistance) const
{
    return zb::RayDistance(ray, WorldSphere(), maxDistance);
}

bool SphereCollider::OverlapsBox(const OrientedBox& box) const
{
    // The box goes first here too, matching the argument order in BoxCollider::OverlapsSphere.
    return zb::Overlaps(box, WorldSphere());
}

bool SphereCollider::OverlapsSphere(const Sphere& sphere) const
{
    return zb::Overlaps(WorldSphere(), sphere);
}

} // namespace zb
