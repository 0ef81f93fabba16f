/*
 * Lists the light in the render registry from OnEnable until OnDisable, so a disabled light drops
 * out.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/SceneObject.h"

namespace zb {

Vec3 Light::Direction() const
{
    return transform().Forward();
}

void Light::OnEnable()
{
    RenderRegistry::Add(RenderRegistry::Lights(), this);
}

void Light::OnDisable()
{
    RenderRegistry::Remove(RenderRegistry::Lights(), this);
}

} // namespace zb
