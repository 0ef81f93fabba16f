#include "platform/InstanceLock.h"

#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zb {

std::optional<InstanceLock> InstanceLock::TryAcquire(const std::filesystem::path& folder)
{
    // flock belongs to the open file, so a second open in this process is refused too; the lock
    // goes with the process, however it ends.
    const int fd = ::open((folder / "zorbenna.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return InstanceLock(fd);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept
{
    if (this != &other) {
        if (_fd >= 0)
            ::close(_fd);
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock()
{
    if (_fd >= 0)
        ::close(_fd);
}

} // namespace zb
