#pragma once
/// The settings screen, the developer panel (which removes itself when it wakes) and the listener
/// of the links that open the game.
#include "screens/settings/SettingUI.h"

namespace zb {

Ref<SettingUI> BuildSettingsScreen();
void BuildDebugMenu();

} // namespace zb
