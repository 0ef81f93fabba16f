#pragma once
/// The home table as a scene of its own: the services' screens, the game data manager that logs in
/// at start, and the play field with its battle screens. The HUD is not part of it.
#include "scenes/home/PlayField.h"

namespace zb {

/// Builds it in the active scene; the play field is handed back for what the play scene adds over it.
PlayField BuildFieldScene();

} // namespace zb
