/*
 * Models a disk as two name tables, live and durable, over shared inodes that hold live and
 * durable bytes. Operations change the live side, Sync() copies bytes and SyncFolder() copies
 * names to the durable side, and PowerCut() rebuilds the live side from it. Each FileSystem
 * operation first passes Step(), which counts it and may throw before anything has changed;
 * Peek(), Poke() and Files() bypass it.
 */
#include "platform/files/MemoryFileSystem.h"

namespace zb {

void MemoryFileSystem::FailAt(int n, Fault fault, int count, std::string message)
{
    // After 5 operations, FailAt(2, Fault::Error, 3) gives 7 here: operations 7, 8 and 9 fail and
    // the 10th passes.
    _failAt = _operations + n;
    _failCount = count;
    _fault = fault;
    _message = std::move(message);
}

void MemoryFileSystem::Step()
{
    ++_operations;
    if (_off)
        throw PowerCutError();
    if (_failAt == 0 || _operations < _failAt || _operations >= _failAt + _failCount)
        return;
    if (_fault == Fault::PowerCut) {
        // Cleared so that the same cut does not strike again after PowerOn(), even with a count
        // above 1.
        _failAt = 0;
        PowerCut();
        throw PowerCutError();
    }
    throw FileError(_message);
}

void MemoryFileSystem::PowerCut()
{
    _off = true;
    _live.clear();
    // A name made durable without its content comes back as an empty file; synced content whose
    // name was never made durable is lost.
    for (auto& [path, inode] : _durable) {
        inode->live = inode->durable;
        _live[path] = inode;
    }
}

MemoryFileSystem::Inode& MemoryFileSystem::Find(const std::string& path)
{
    auto it = _live.find(path);
    if (it == _live.end())
        throw FileError("no such file: " + path);
    return *it->second;
}

bool MemoryFileSystem::Exists(const std::string& path)
{
    Step();
    return _live.count(path) != 0;
}

std::optional<uint64_t> MemoryFileSystem::Size(const std::string& path)
{
    Step();
    const auto it = _live.find(path);
    return it == _live.end() ? std::nullopt : std::optional<uint64_t>(it->second->live.size());
}

std::vector<uint8_t> MemoryFileSystem::ReadAll(const std::string& path)
{
    Step();
    return Find(path).live;
}

void MemoryFileSystem::WriteAll(const std::string& path, std::span<const uint8_t> bytes)
{
    Step();
    if (_full)
        throw FileError("cannot write " + path + ": disk full");
    // Overwriting keeps the inode, so its durable bytes stay as they were until the next Sync().
    auto& inode = _live[path];
    if (!inode)
        inode = std::make_shared<Inode>();
    inode->live.assign(bytes.begin(), bytes.end());
}

void MemoryFileSystem::Sync(const std::string& path)
{
    Step();
    Inode& inode = Find(path);
    inode.durable = inode.live;
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to)
{
    Step();
    auto it = _live.find(from);
    if (it == _live.end())
        throw FileError("no such file: " + from);
    auto inode = it->second;
    _live.erase(it);
    // The durable table still maps `to` to its former inode, so a cut before SyncFolder() brings
    // the old file back.
    _live[to] = inode;
}

void MemoryFileSystem::Remove(const std::string& path)
{
    Step();
    _live.erase(path);
}

void MemoryFileSystem::SyncFolder(const std::string& folder)
{
    Step();
    // Erasing the folder's names first makes removals and renames durable, not just additions.
    for (auto it = _durable.begin(); it != _durable.end();)
        it = FolderOf(it->first) == folder ? _durable.erase(it) : std::next(it);
    for (auto& [path, inode] : _live)
        if (FolderOf(path) == folder)
            _durable[path] = inode;
}

void MemoryFileSystem::CreateFolders(const std::string& folder)
{
    Step();
    _folders[folder] = true;
}

bool MemoryFileSystem::FolderExists(const std::string& folder)
{
    Step();
    return _folders.count(folder) != 0;
}

std::optional<std::vector<uint8_t>> MemoryFileSystem::Peek(const std::string& path) const
{
    auto it = _live.find(path);
    if (it == _live.end())
        return std::nullopt;
    return it->second->live;
}

void MemoryFileSystem::Poke(const std::string& path, std::vector<uint8_t> bytes)
{
    auto inode = std::make_shared<Inode>();
    inode->live = inode->durable = std::move(bytes);
    _live[path] = inode;
    _durable[path] = inode;
    _folders[FolderOf(path)] = true;
}

std::vector<std::string> MemoryFileSystem::Files() const
{
    std::vector<std::string> names;
    for (auto& [path, inode] : _live)
        names.push_back(path);
    return names;
}

} // namespace zb
