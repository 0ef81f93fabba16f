/*
 * Guards access to the owner, which Attach sets through a raw pointer, and turns changes of the
 * enabled flag into OnEnable and OnDisable by way of the scene.
 */
#include "engine/scene/Component.h"

#include <stdexcept>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace zb {

Component::Component() = default;

Component::~Component() = default;

SceneObject& Component::Owner() const
{
    if (!_owner)
        throw std::logic_error("component is not attached to a scene object");
    return *_owner;
}

Ref<SceneObject> Component::OwnerRef() const
{
    return _owner ? RefOf(*_owner) : Ref<SceneObject>();
}

Transform& Component::transform() const
{
    return Owner().transform();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // The flag is already stored, so a component not yet awake gets it applied in WakeOrDefer, and
    // one on an inactive object in PropagateActive.
    if (!_awake || !_owner || !_owner->ActiveInHierarchy() || _destroyPending)
        return;
    Scene& scene = *_owner->GetScene();
    if (enabled)
        scene.ActivateComponent(*this);
    else
        scene.DeactivateComponent(*this);
}

bool Component::IsActiveAndEnabled() const
{
    return _enabled && _owner && _owner->ActiveInHierarchy();
}

} // namespace zb
