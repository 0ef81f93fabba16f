#pragma once
/// Transform: position, rotation and scale of a scene object relative to its parent, and the
/// hierarchy itself. World values are computed on demand and cached until something above changes.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace zb {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    SceneObject& Owner() const { return _owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    Vec3 LocalEulerAngles() const;
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const;
    /// World scale, ignoring shear.
    Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees);

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;
    Vec3 InverseTransformDirection(Vec3 d) const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));

    Transform* Parent() const;
    /// Moves this object under `parent` (null: to the scene root). With worldPositionStays the world
    /// placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& Child(int index) const;
    /// The direct child with this name, or a path of names separated by '/'; null if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// Grows whenever this transform's world placement may have changed; caches compare it.
    uint64_t Version() const;

private:
    friend class SceneObject;
    void MarkDirty();

    SceneObject& _owner;
    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    mutable Mat4 _world{1};
    mutable bool _worldDirty = true;
    uint64_t _version = 1;
};

} // namespace zb
