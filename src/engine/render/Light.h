#pragma once
/// Light: the directional light of the scene, shining along its object's forward axis, with the
/// ambient light that fills the shade. The renderer uses the first enabled light whose layer the
/// camera sees; with none, a soft light from above the left shoulder.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace zb {

class Light : public Component {
public:
    Color color{1, 1, 1, 1};
    float intensity = 1;
    /// Lifts the shade: 0 leaves it as the material's shade colour, 1 makes it as bright as the light.
    Color ambient = Color::Hex(0x30283A);

    Vec3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace zb
