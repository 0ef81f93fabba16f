#pragma once
/// The home HUD: wallet pills along the top, the player's chip with the highest level, and round
/// icon buttons with badges at the edges of the table.
#include "engine/core/Ref.h"

namespace zb {

class HUD;
class SceneObject;

struct HomeHudParts {
    Ref<HUD> hud;
    Ref<SceneObject> coinIcon; ///< the coin of the wallet, where a claim's coins land
};

/// Builds the HUD's canvas, wired to a HUD component on its root.
HomeHudParts BuildHomeHud();

} // namespace zb
