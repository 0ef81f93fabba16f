#pragma once
/// The real file system through POSIX calls, with fsync of files and folders.
#include "platform/files/FileSystem.h"

namespace zb {

class LocalFileSystem final : public FileSystem {
public:
    bool Exists(const std::string& path) override;
    std::vector<uint8_t> ReadAll(const std::string& path) override;
    void WriteAll(const std::string& path, std::span<const uint8_t> bytes) override;
    void Sync(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;
    void Remove(const std::string& path) override;
    void SyncFolder(const std::string& folder) override;
    void CreateFolders(const std::string& folder) override;
    bool FolderExists(const std::string& folder) override;
    std::optional<uint64_t> Size(const std::string& path) override;
};

} // namespace zb
