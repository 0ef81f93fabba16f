/*
 * Carries out each file operation with system calls and reports failures as FileError through
 * Throw(). No descriptor outlives the call that opened it, so operations share no state; a caller
 * that needs durability follows WriteAll() with Sync(), and a creation, rename or removal with
 * SyncFolder(). The process-wide choice of file system is kept here too: Current() hands out the
 * installed one or a local fallback.
 */
#include "platform/files/LocalFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {
namespace {

// Takes the error number as an argument, since building the message may change errno.
[[noreturn]] void Throw(const char* what, const std::string& path, int err)
{
    std::string reason = err == ENOSPC || err == EDQUOT ? "disk full" : std::strerror(err);
    throw FileError(std::string(what) + " " + path + ": " + reason);
}

/// Closes a descriptor on every path.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// fsync covers a file's data whichever descriptor wrote it, so a fresh read-only one is enough
// even after WriteAll() has closed its own.
void SyncPath(const std::string& path, int flags, const char* what)
{
    Fd f{::open(path.c_str(), flags | O_CLOEXEC)};
    if (f.fd < 0)
        Throw(what, path, errno);
    if (::fsync(f.fd) != 0)
        Throw(what, path, errno);
}

} // namespace

bool LocalFileSystem::Exists(const std::string& path)
{
    struct stat st{};
    // A folder gives false, and so does a stat that fails for another reason than absence.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool LocalFileSystem::FolderExists(const std::string& folder)
{
    struct stat st{};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<uint64_t> LocalFileSystem::Size(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return uint64_t(st.st_size);
}

std::vector<uint8_t> LocalFileSystem::ReadAll(const std::string& path)
{
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0)
        Throw("cannot open", path, errno);
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        // A signal came before any data was read, so reading again loses nothing.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Throw("cannot read", path, errno);
        if (n == 0)
            return bytes;
        bytes.insert(bytes.end(), buf, buf + n);
    }
}

void LocalFileSystem::WriteAll(const std::string& path, std::span<const uint8_t> bytes)
{
    // O_TRUNC empties the file at open: a failure after this leaves it empty or cut short.
    Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (f.fd < 0)
        Throw("cannot create", path, errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Throw("cannot write", path, errno);
        // write may take less than offered: if it takes 60 of 100 bytes, the next round offers the
        // 40 from offset 60.
        done += size_t(n);
    }
}

void LocalFileSystem::Sync(const std::string& path)
{
    SyncPath(path, O_RDONLY, "cannot sync");
}

void LocalFileSystem::Rename(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        Throw("cannot rename", from + " => " + to, errno);
}

void LocalFileSystem::Remove(const std::string& path)
{
    // An absent file counts as removed, so removing twice succeeds.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        Throw("cannot delete", path, errno);
}

void LocalFileSystem::SyncFolder(const std::string& folder)
{
    // FolderOf() gives "" for a bare file name, and open refuses an empty path.
    SyncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY, "cannot sync folder");
}

void LocalFileSystem::CreateFolders(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        Throw("cannot create folder", folder, ec.value());
}

namespace {
FileSystem* gInstalled = nullptr;
}

FileSystem& FileSystem::Current()
{
    static LocalFileSystem local;
    return gInstalled ? *gInstalled : local;
}

void FileSystem::Install(FileSystem* fs)
{
    gInstalled = fs;
}

std::string FolderOf(const std::string& path)
{
    // "data/a.bin" gives "data"; "a.bin" gives "".
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace zb
