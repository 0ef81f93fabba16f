#pragma once
/// A file system in memory that keeps apart what is durable and what is not, for tests of
/// crash safety. File contents become durable by Sync, folder entries (creations, renames,
/// removals) by SyncFolder; PowerCut() drops everything else, as a power failure would.
/// Any operation can be made to fail: FailAt(n) fails the n-th operation from now (counting from
/// 1), either as an error or as a power cut that drops the state and throws PowerCutError; after a
/// cut every operation throws until PowerOn(), as nothing runs on a machine without power.
#include <map>
#include <memory>

#include "platform/files/FileSystem.h"

namespace zb {

class PowerCutError : public FileError {
public:
    PowerCutError() : FileError("power cut") {}
};

class MemoryFileSystem final : public FileSystem {
public:
    enum class Fault { Error, PowerCut };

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

    /// Fails the n-th operation from now, and `count` - 1 operations after it, with `message`.
    void FailAt(int n, Fault fault = Fault::Error, int count = 1, std::string message = "injected failure");
    void ClearFaults() { _failAt = 0; }
    /// While full, every write throws an error that says "disk full"; reads still work.
    void SetDiskFull(bool full) { _full = full; }
    /// Operations run since construction.
    int Operations() const { return _operations; }
    void PowerCut();
    void PowerOn() { _off = false; }
    bool IsOff() const { return _off; }

    /// Direct access for tests: the live content of a file, or nullopt.
    std::optional<std::vector<uint8_t>> Peek(const std::string& path) const;
    void Poke(const std::string& path, std::vector<uint8_t> bytes);
    std::vector<std::string> Files() const;

private:
    struct Inode {
        std::vector<uint8_t> live, durable;
    };
    using Entries = std::map<std::string, std::shared_ptr<Inode>>;

    void Step();
    Inode& Find(const std::string& path);

    Entries _live, _durable;
    std::map<std::string, bool> _folders;
    int _operations = 0;
    bool _off = false;
    bool _full = false;
    int _failAt = 0, _failCount = 0;
    Fault _fault = Fault::Error;
    std::string _message;
};

} // namespace zb
