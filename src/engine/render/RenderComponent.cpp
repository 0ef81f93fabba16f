/*
 * Keeps the registry's renderer list matched to the components that are currently enabled.
 */
#include "engine/render/RenderComponent.h"

#include "engine/render/RenderRegistry.h"

namespace zb {

void RenderComponent::OnEnable()
{
    RenderRegistry::Add(RenderRegistry::Renderers(), this);
}

void RenderComponent::OnDisable()
{
    RenderRegistry::Remove(RenderRegistry::Renderers(), this);
}

} // namespace zb
