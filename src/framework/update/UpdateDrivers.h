#pragma once
/// The components on the "UpdateMgr" module object through which the engine runs the passes.
#include "framework/modules/ModuleComponent.h"

namespace zb {

class UpdateHelper : public ModuleComponent {
protected:
    void Update() override;
};
class LateUpdateHelper : public ModuleComponent {
protected:
    void LateUpdate() override;
};
class PhysicsUpdateHelper : public ModuleComponent {
protected:
    void FixedUpdate() override;
};

} // namespace zb
