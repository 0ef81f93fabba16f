#pragma once
/// The start-up screen of the play scene: the three story slides of the first run and the loading
/// screen with its bar, wired to StartUpLoading.
#include "engine/core/Ref.h"

namespace zb {

class StartUpLoading;

/// Builds both screens over everything else (below the loading overlay and the dialog), with the
/// restart after long pauses; the story plays only on the first run.
Ref<StartUpLoading> BuildStartUpScreen();

} // namespace zb
