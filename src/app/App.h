#pragma once
#include <functional>

namespace zb {

class Engine;

/// Looks at the game after each frame of its loop; returning false ends the run the way closing the
/// window does. Benchmarks use it to time the game as a player starts it.
using FrameWatch = std::function<bool(Engine&)>;

/// Parses the options, chooses the implementations and runs the game loop. Returns the exit status.
int RunApp(int argc, char** argv, const FrameWatch& watch = {});

} // namespace zb
