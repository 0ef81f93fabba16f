/*
 * Gives a mark its own materials on waking, then fades and destroys it after release. The fade
 * writes to those materials, so it depends on the copies made in Awake; on shared ones it would
 * dim other marks too.
 */
#include "game/battle/SkidMark.h"

#include "engine/anim/Tween.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace zb {

void SkidMark::Awake()
{
    // Each mark fades on its own, so it takes a copy of the shared material.
    for (const auto& renderer : Owner().GetComponentsInChildren<MeshRenderer>(true))
        if (renderer->material)
            renderer->material = std::make_shared<Material>(*renderer->material);
}

void SkidMark::Release()
{
    Ref<SkidMark> self = RefOf(*this);
    std::vector<std::pair<Ref<MeshRenderer>, float>> renderers;
    for (const auto& renderer : Owner().GetComponentsInChildren<MeshRenderer>(true))
        if (renderer->material)
            renderers.emplace_back(renderer, renderer->material->color.a);
    // The value runs from 1 to 0 and scales each material's starting alpha, so 0.8 is 0.4 halfway
    // through. With the hold first, the object goes about 3 seconds after release.
    Tween::Value(self, 1, 0, kFadeSeconds,
                 [renderers](float v) {
                     for (const auto& [renderer, alpha] : renderers)
                         if (renderer)
                             renderer->material->color.a = alpha * v;
                 })
        .SetDelay(kHoldSeconds)
        .OnComplete([self] {
            if (self)
                Destroy(self->OwnerRef());
        });
}

} // namespace zb
