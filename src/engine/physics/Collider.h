#pragma once
/// Collider: the shape of a scene object for ray casts and triggers. Its layer is its object's.
///
/// Contract: a collider takes part while it is enabled and its object is active. A trigger
/// reports overlaps with any other collider through OnTriggerEnter / OnTriggerExit on the
/// components of both objects (see PhysicsSystem); colliders of one object never meet.
/// Shapes follow the object's transform; a rotated parent with a non-uniform scale (shear) is
/// approximated by the scaled, rotated box.
#include <optional>
#include <vector>

#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

namespace zb {

class Collider : public Component {
public:
    /// Centre of the shape in the object's local space.
    Vec3 center{0};
    bool isTrigger = false;

    int Layer() const;
    /// Distance along `ray` (unit direction) to the shape, within maxDistance.
    virtual std::optional<float> RayDistance(const Ray& ray, float maxDistance) const = 0;
    virtual bool Overlaps(const Collider& other) const = 0;
    virtual bool OverlapsBox(const OrientedBox& box) const = 0;
    virtual bool OverlapsSphere(const Sphere& sphere) const = 0;

    /// Colliders taking part now, in the order they were enabled.
    static const std::vector<Collider*>& Enabled();
    bool IsRegistered() const { return _registered; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _registered = false;
};

class BoxCollider final : public Collider {
public:
    /// Size in the object's local space.
    Vec3 size{1};

    OrientedBox WorldBox() const;
    std::optional<float> RayDistance(const Ray& ray, float maxDistance) const override;
    bool Overlaps(const Collider& other) const override { return other.OverlapsBox(WorldBox()); }
    bool OverlapsBox(const OrientedBox& box) const override;
    bool OverlapsSphere(const Sphere& sphere) const override;
};

class SphereCollider final : public Collider {
public:
    /// Radius in the object's local space; the largest axis of the world scale scales it.
    float radius = 0.5f;

    Sphere WorldSphere() const;
    std::optional<float> RayDistance(const Ray& ray, float maxDistance) const override;
    bool Overlaps(const Collider& other) const override { return other.OverlapsSphere(WorldSphere()); }
    bool OverlapsBox(const OrientedBox& box) const override;
    bool OverlapsSphere(const Sphere& sphere) const override;
};

} // namespace zb
