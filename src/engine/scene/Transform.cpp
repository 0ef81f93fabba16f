/*
 * Keeps position, rotation and scale relative to the parent and derives world values on demand.
 * Setters change the local values and call MarkDirty, which invalidates this transform and all
 * below it; LocalToWorld rebuilds the cached matrix at the next read. World setters convert into
 * the parent's space and then use the local setters. The links themselves live in SceneObject, so
 * SetParent edits the owners' child lists and then informs the scene.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace zb {
namespace {
uint64_t g_version = 1;

Vec3 ColumnLengths(const Mat4& m)
{
    // Scale is read back as the length of each basis column, so the result is never negative.
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}
} // namespace

Vec3 Transform::LocalEulerAngles() const
{
    return ToEulerDegrees(_localRotation);
}

void Transform::SetLocalPosition(Vec3 p)
{
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q)
{
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s)
{
    _localScale = s;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 degrees)
{
    SetLocalRotation(EulerDegrees(degrees));
}

Vec3 Transform::Position() const
{
    return Vec3(LocalToWorld()[3]);
}

Quat Transform::Rotation() const
{
    Quat q = _localRotation;
    // Each parent is multiplied on the left, giving root * ... * parent * local. Scale plays no
    // part.
    for (Transform* p = Parent(); p; p = p->Parent())
        q = p->_localRotation * q;
    return q;
}

Vec3 Transform::EulerAngles() const
{
    return ToEulerDegrees(Rotation());
}

Vec3 Transform::LossyScale() const
{
    return ColumnLengths(LocalToWorld());
}

void Transform::SetPosition(Vec3 p)
{
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q)
{
    Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetEulerAngles(Vec3 degrees)
{
    SetRotation(EulerDegrees(degrees));
}

const Mat4& Transform::LocalToWorld() const
{
    // A clean matrix needs no look at the ancestors, because MarkDirty on one of them dirties
    // everything below it.
    if (_worldDirty) {
        Mat4 local = glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation);
        local = glm::scale(local, _localScale);
        Transform* parent = Parent();
        _world = parent ? parent->LocalToWorld() * local : local;
        _worldDirty = false;
    }
    return _world;
}

Mat4 Transform::WorldToLocal() const
{
    return glm::inverse(LocalToWorld());
}

Vec3 Transform::TransformPoint(Vec3 p) const
{
    return Vec3(LocalToWorld() * Vec4(p, 1));
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const
{
    return Vec3(WorldToLocal() * Vec4(p, 1));
}

Vec3 Transform::TransformDirection(Vec3 d) const
{
    // Uses the rotation alone, so scale does not change the length of a direction.
    return Rotation() * d;
}

Vec3 Transform::InverseTransformDirection(Vec3 d) const
{
    return glm::inverse(Rotation()) * d;
}

void Transform::Translate(Vec3 delta, Space space)
{
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space)
{
    const Quat q = EulerDegrees(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up)
{
    SetRotation(LookRotation(target - Position(), up));
}

Transform* Transform::Parent() const
{
    SceneObject* p = _owner._parent;
    return p ? &p->_transform : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == Parent())
        return;
    // A cycle would make the upward walks, such as the one in Rotation, run forever.
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw std::invalid_argument("a transform cannot become a child of itself or of its own descendant");
    // World values are read before the links change, since afterwards they would be computed
    // through the new parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    const bool wasActive = _owner.ActiveInHierarchy();

    // Keeps the object alive between leaving the old list and entering the new one.
    std::shared_ptr<SceneObject> self = std::static_pointer_cast<SceneObject>(_owner.shared_from_this());
    SceneObject* const oldParent = _owner._parent;
    if (SceneObject* old = _owner._parent)
        std::erase(old->_children, self);
    else if (_owner._scene)
        _owner._scene->RemoveRoot(_owner);
    _owner._parent = parent ? &parent->Owner() : nullptr;
    if (parent)
        parent->Owner()._children.push_back(self);
    else if (_owner._scene)
        _owner._scene->AddRoot(self);

    if (worldPositionStays) {
        Transform* p = Parent();
        _localPosition = p ? p->InverseTransformPoint(position) : position;
        _localRotation = p ? glm::normalize(glm::inverse(p->Rotation()) * rotation) : rotation;
        const Vec3 parentScale = p ? p->LossyScale() : Vec3(1);
        // World scale 6 under a parent of scale 2 gives local scale 3. The lower bound avoids a
        // division by zero.
        _localScale = scale / glm::max(parentScale, Vec3(1e-12f));
    }
    // Comes before the hooks below, so that they read world values that fit the new parent.
    MarkDirty();
    if (wasActive != _owner.ActiveInHierarchy())
        _owner.PropagateActive(!wasActive);
    if (_owner._scene)
        _owner._scene->HierarchyChanged(_owner, oldParent, _owner._parent);
}

int Transform::ChildCount() const
{
    return int(_owner._children.size());
}

Transform& Transform::Child(int index) const
{
    return _owner._children.at(size_t(index))->_transform;
}

Transform* Transform::Find(std::string_view path) const
{
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : _owner._children) {
        if (child->IsDestroyPending() || child->Name() != head)
            continue;
        if (slash == std::string_view::npos)
            return &child->_transform;
        // For "A/B" the head is "A" and the rest "B". If the first child named A has no B, the
        // search goes on with the next child of that name.
        if (Transform* found = child->_transform.Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* p = this; p; p = p->Parent())
        if (p == &ancestor)
            return true;
    return false;
}

int Transform::SiblingIndex() const
{
    const auto& siblings = _owner._parent ? _owner._parent->_children : _owner._scene->Roots();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &_owner)
            return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index)
{
    if (!_owner._parent)
        return;
    auto& siblings = _owner._parent->_children;
    const int from = SiblingIndex();
    auto self = siblings[size_t(from)];
    siblings.erase(siblings.begin() + from);
    // The index refers to the list without this object: moving A to 2 in A, B, C, D leaves B, C, D
    // and then gives B, C, A, D. Values out of range go to the nearest end.
    const int to = std::clamp(index, 0, int(siblings.size()));
    siblings.insert(siblings.begin() + to, self);
    MarkDirty();
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(1 << 30);
}

uint64_t Transform::Version() const
{
    return _version;
}

void Transform::MarkDirty()
{
    _worldDirty = true;
    // The counter is shared by all transforms, so each change gets a new number. Children are
    // visited even when already dirty, so their versions advance too.
    _version = ++g_version;
    for (const auto& child : _owner._children)
        child->_transform.MarkDirty();
}

} // namespace zb
