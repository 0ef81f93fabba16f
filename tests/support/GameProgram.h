#pragma once
/// The game program itself, started headless on a data folder, for the tests of the game as a process.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

/// The environment less the display and the video driver, so that the game draws off screen.
std::vector<std::string> HeadlessEnvironment();
/// The game program of this build (it lies in the build folder, above the tests' own folder).
std::filesystem::path GameProgram();
/// Starts the game headless (no display, off-screen drawing) on `folder` for `frames` frames; its
/// standard error goes to `errors` when one is given. The process id, or -1.
pid_t SpawnGame(const std::filesystem::path& folder, const std::string& frames,
                const std::filesystem::path& errors = {});

struct GameRun {
    int status = -1;    ///< the exit status; -1 when it did not exit by itself
    std::string errors; ///< what it wrote on standard error
};
/// Runs the game headless on `folder` for `frames` frames and waits for it to end.
GameRun RunGame(const std::filesystem::path& folder, int frames);

} // namespace zb::test
