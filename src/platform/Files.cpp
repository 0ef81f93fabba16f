/*
 * Reads whole files and replaces them so that the target holds the old content or the new, never a
 * part. ReadKept loads what was stored earlier and moves anything unusable away through SetAside,
 * so the caller can start with defaults. For the readers an empty optional means no content; for
 * WriteAtomically it means success, and a string gives the reason for failure.
 */
#include "platform/Files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/Log.h"

namespace zb::Files {
namespace {

// Uses errno, so it must run right after the call that failed.
std::string Failure(const std::string& what, const std::filesystem::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // A write may take only part: if 4 of 10 bytes go, the next round offers the other 6.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace

std::optional<std::string> Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

std::optional<std::string> WriteAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::path temp = path;
    // The temporary file lies beside the target because rename cannot cross file systems. Its name
    // is fixed, so two writers of one path must not overlap.
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failure("cannot create", temp);
    // Syncing before the rename keeps a crash from leaving the final name on unwritten content.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Built before close, which may change errno.
    const std::string error = written ? std::string() : Failure("cannot write", temp);
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = written ? Failure("cannot replace", path) : error;
        ::unlink(temp.c_str());
        return reason;
    }
    // A bare file name has no parent, so the current folder is used. Syncing the folder helps the
    // rename itself survive a power cut.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

std::optional<std::string> ReadKept(const std::filesystem::path& path, uintmax_t maxBytes, std::string_view channel)
{
    std::error_code error;
    // Does not follow links, so a dangling link counts as present and is set aside below as
    // unreadable.
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || status.type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    if (std::filesystem::is_directory(path, error)) {
        SetAside(path, channel, "is a folder");
        return std::nullopt;
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    // Checked before reading, so an oversized file is not loaded. With a bound of 100, 100 bytes
    // pass and 101 do not.
    if (!error && size > maxBytes) {
        SetAside(path, channel, fmt::format("holds {} bytes, more than the {} that it may", size, maxBytes));
        return std::nullopt;
    }
    auto bytes = error ? std::nullopt : Read(path);
    if (!bytes || bytes->size() > maxBytes) { // it may have grown while it was read
        SetAside(path, channel, bytes ? "grew past its bound" : "cannot be read");
        return std::nullopt;
    }
    return bytes;
}

void SetAside(const std::filesystem::path& path, std::string_view channel, std::string_view reason)
{
    std::filesystem::path aside = path;
    aside += ".damaged";
    std::error_code error;
    // Replaces an earlier ".damaged" file, so only the latest is kept.
    std::filesystem::rename(path, aside, error);
    if (error) { // an older one that a rename cannot replace (a folder) goes first
        std::filesystem::remove_all(aside, error);
        std::filesystem::rename(path, aside, error);
    }
    if (error)
        Log::Warn(channel, "{} {}, and it cannot be set aside ({}); starting with defaults", path.string(), reason,
                  error.message());
    else
        Log::Warn(channel, "{} {}; set aside as {}, starting with defaults", path.string(), reason, aside.string());
}

} // namespace zb::Files
