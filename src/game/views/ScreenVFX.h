#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace zb {

/// ScreenVFX: the speed-boost screen effect, shown while a boost runs and never during a battle.
class ScreenVFX : public Component {
public:
    Ref<SceneObject> _screenVFX;
    bool _initialized = false;
    /// The battle track; the effect hides while it is active.
    Ref<SceneObject> _combatTrack;

protected:
    void Update() override;
};

} // namespace zb
