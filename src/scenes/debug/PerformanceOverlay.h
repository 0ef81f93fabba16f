#pragma once
/// The performance overlay laid out for the game: five graphs (frames a second, processor, drawing,
/// heap, memory) with their captions and current values, and the four memory figures, floating in
/// front of the main camera across the top of the screen.
#include "engine/core/Ref.h"

namespace zb {

class PerformanceHUD;

Ref<PerformanceHUD> BuildPerformanceOverlay();

} // namespace zb
