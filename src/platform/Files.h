#pragma once
/// Whole-file reads and crash-safe writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zb::Files {

/// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> Read(const std::filesystem::path& path);
/// Replaces the file so that a crash leaves either the old or the new content: writes a temporary
/// file beside it, syncs it, renames it over the file and syncs the folder. On failure the old file
/// stays, and the error is returned as text.
std::optional<std::string> WriteAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Reads a file that the game keeps between runs, so that none can stop it. A missing file gives
/// nothing; one that is larger than `maxBytes` (a bound no real file reaches), a folder in its place
/// or one that cannot be read is set aside unread, as SetAside does, and gives nothing too.
std::optional<std::string> ReadKept(const std::filesystem::path& path, uintmax_t maxBytes, std::string_view channel);
/// Moves a kept file (or whatever stands in its place) to "<file>.damaged", replacing an older one,
/// and warns on `channel` with the file, the reason and where it went. The caller starts on defaults.
void SetAside(const std::filesystem::path& path, std::string_view channel, std::string_view reason);

} // namespace zb::Files
