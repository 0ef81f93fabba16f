#pragma once
/// What screens read of the game data manager before and after login: the configuration (the
/// client defaults until a login reply brings the server's) and the player's highest level (0 while
/// there is no player).
#include "game/data/GameConfigModel.h"

namespace zb {

const GameConfigModel& CurrentConfig();
int HighestLevel();

} // namespace zb
