#pragma once
/// SpriteFillAnimatorHelper: lets an animation drive the fill shader's amount and edge through two
/// plain fields; a change of more than 0.0001 is written to the material.
#include <memory>

#include "engine/render/Material.h"
#include "framework/update/UpdatableComponent.h"

namespace zb {

class SpriteFillAnimatorHelper : public UpdatableComponent {
public:
    std::shared_ptr<Material> _mat;
    float _fillAmount = 0;
    float _fadeAmount = 0;

    void CustomStart() override;
    float CustomUpdate() override;

private:
    float _cachedFillAmount = 0;
    float _cachedFadeAmount = 0;
};

} // namespace zb
