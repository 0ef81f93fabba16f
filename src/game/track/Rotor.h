#pragma once
/// Rotor: a decoration that spins about its own axes at `_speed` degrees a second.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace zb {

class Rotor : public Component {
public:
    Vec3 _speed{0};
    Transform* _root = nullptr; ///< its own transform, taken at start

protected:
    void Start() override;
    void Update() override;
};

} // namespace zb
