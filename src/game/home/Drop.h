#pragma once
/// Drop: the landing of a new runner: its visual root falls from `_height` onto its home and bounces.
#include "engine/scene/Component.h"

namespace zb {

class SceneObject;

class Drop : public Component {
public:
    Ref<SceneObject> _root;
    float _height = 20;

    void DropInAir();
};

} // namespace zb
