#pragma once
/// The narrow file interface under the saved data: whole-file reads and writes, syncing, rename
/// over, removal. Every failure throws FileError; a full disk or quota says "disk full" in its
/// message. One implementation is current; the app installs LocalFileSystem, tests a
/// MemoryFileSystem that can fail any operation or cut the power.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zb {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool Exists(const std::string& path) = 0;
    virtual std::vector<uint8_t> ReadAll(const std::string& path) = 0;
    /// Creates or truncates the file and writes all bytes (not yet durable).
    virtual void WriteAll(const std::string& path, std::span<const uint8_t> bytes) = 0;
    /// Makes the file's content durable.
    virtual void Sync(const std::string& path) = 0;
    /// Renames over an existing target in one step.
    virtual void Rename(const std::string& from, const std::string& to) = 0;
    virtual void Remove(const std::string& path) = 0;
    /// Makes the folder's entries (creations, renames, removals) durable.
    virtual void SyncFolder(const std::string& folder) = 0;
    virtual void CreateFolders(const std::string& folder) = 0;
    virtual bool FolderExists(const std::string& folder) = 0;
    /// The file's size without reading it; nothing when it is missing or the size is not known.
    virtual std::optional<uint64_t> Size(const std::string&) { return std::nullopt; }

    /// The implementation in use; a LocalFileSystem unless one was installed.
    static FileSystem& Current();
    /// Installs `fs` (not owned); null restores the local one.
    static void Install(FileSystem* fs);
};

/// The folder part of a path ("" for none).
std::string FolderOf(const std::string& path);

} // namespace zb
