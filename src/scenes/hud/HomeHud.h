#pragma once
/// The home HUD: wallet pills along the top, the player's chip with the highest level, and round
/// icon buttons with badges at the edges of the table.
#include "engine/core/Ref.h"

namespace zb {

class HUD;

/// Builds the HUD's canvas, wired to a HUD component on its root.
Ref<HUD> BuildHomeHud();

} // namespace zb
