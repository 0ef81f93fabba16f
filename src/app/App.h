#pragma once

namespace zb {

/// Parses the options, chooses the implementations and runs the game loop. Returns the exit status.
int RunApp(int argc, char** argv);

} // namespace zb
