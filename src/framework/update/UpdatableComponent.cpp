/*
 * Enters components in the update lists on wake or enable; the lists hold no share of them, so the
 * matching Unregister must run before the object dies.
 */
#include "framework/update/UpdatableComponent.h"

#include "framework/modules/ModuleComponent.h"
#include "framework/update/UpdateMgr.h"

namespace zb {

void UpdatableComponent::Awake()
{
    UpdateMgr::Register(*this, UpdatePriority());
}
void UpdatableComponent::OnDestroy()
{
    UpdateMgr::Unregister(this);
}
void UpdatableWhileEnabledComponent::OnEnable()
{
    // Queues CustomStart again on each enabling, at the priority read now.
    UpdateMgr::Register(*this, UpdatePriority());
}
void UpdatableWhileEnabledComponent::OnDisable()
{
    UpdateMgr::Unregister(this);
}
void UpdatableModuleComponent::Awake()
{
    UpdateMgr::Register(*this, UpdatePriority());
}
void UpdatableModuleComponent::OnDestroy()
{
    UpdateMgr::Unregister(this);
}

} // namespace zb
