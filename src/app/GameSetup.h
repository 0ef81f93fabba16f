#pragma once
/// What the game and its whole-game tests set up alike: the framework's modules, the engine's
/// systems, and the scenes. Only the app and the tests choose implementations.
#include <memory>

#include "platform/AudioDevice.h"

namespace zb {

class Engine;
class Window;

/// Every font must be there before the first text is drawn; a missing one throws FontError naming it.
void CheckFonts();
/// Installs the modules and systems; a null window draws nothing, a null device opens the default.
void InstallGame(Engine& engine, Window* window, std::unique_ptr<AudioDevice> audio);
/// Registers every scene builder by index; scene 0 is the first.
/// With `overlay` every scene also shows the performance overlay.
void RegisterScenes(Engine& engine, bool overlay = false);

} // namespace zb
