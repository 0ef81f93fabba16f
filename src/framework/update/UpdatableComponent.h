#pragma once
/// Component bases for objects that take part in the update manager's per-frame pass: CustomStart
/// once before the first CustomUpdate, at UpdatePriority.
#include "engine/scene/Component.h"
#include "framework/update/Updatable.h"

namespace zb {

class UpdatableComponentBase : public Component, public IStartable, public IUpdatable {
public:
    virtual float UpdatePriority() const { return 0; }
};

/// Registered from its wake until it is destroyed.
class UpdatableComponent : public UpdatableComponentBase {
protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Registered while it is enabled.
class UpdatableWhileEnabledComponent : public UpdatableComponentBase {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace zb
