#pragma once
/// The speed-boost screen effect: pale streaks rushing down both edges of the screen, over the
/// table and under the HUD. It is shown while a boost runs.
#include "engine/scene/SceneObject.h"

namespace zb {

/// The effect's root, inactive; the caller hands it to the game's ScreenVFX.
Ref<SceneObject> BuildSpeedLines();

} // namespace zb
