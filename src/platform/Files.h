#pragma once
/// Whole-file reads and crash-safe writes.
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

} // namespace zb::Files
