#pragma once
/// The home table as a scene of its own: the services' screens, the game data manager that logs in
/// at start, and the play field. The HUD is not part of it.
namespace zb {

void BuildFieldScene();

} // namespace zb
