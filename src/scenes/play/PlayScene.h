#pragma once
/// The play scene, scene 0: the services' screens, the play field, the game data manager that logs
/// in, the home HUD, the runner shop, the reward dialogs and the start-up screen over them all.
namespace zb {

void BuildPlayScene();

} // namespace zb
