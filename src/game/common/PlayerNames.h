#pragma once
/// The game server names a new player "Nomlet Racer" and a number, in English. Wherever the game
/// shows a player's name, such a name reads in the player's language ("PLAYER_DEFAULT_NAME", with
/// the number as {0}); a name that a player chose is shown as it is. Main thread (it reads the
/// localiser).
#include <string>

namespace zb {

/// True for the server's own names: "Nomlet Racer " followed by digits and nothing else.
bool IsDefaultPlayerName(const std::string& name);
/// `name` as the player sees it.
std::string ShownPlayerName(const std::string& name);

} // namespace zb
