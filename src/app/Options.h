#pragma once
/// The game's command line.
#include <optional>
#include <string>

namespace zb {

struct Options {
    std::string dataDir;  ///< empty: the XDG data and cache folders
    std::string language; ///< empty: the system's
    std::optional<long> frames;
    std::string screenshot;
    std::string server;         ///< the game server's base URL; empty: a local server inside the game
    bool overlay = false;       ///< shows the performance overlay
    bool lan = false;           ///< the local network link uses the machine's interfaces, not only loopback
    std::string scene = "play"; ///< the first scene: "play" (the game) or "sign-in" (the user pool's test panel)
};

/// Parses the command line. Prints help, the version or one line naming a bad option itself, and
/// then gives the exit status to end with; otherwise fills `options` and gives nothing.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

/// The supported interface languages.
inline constexpr const char* kLanguages[] = {"en", "es", "ar", "zh-Hans", "zh-Hant"};

/// The language of the system's locale variables, as one of kLanguages ("en" when none fits).
std::string SystemLanguage();

} // namespace zb
