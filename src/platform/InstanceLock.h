#pragma once
/// InstanceLock: one copy of the game a data folder. Two copies on the same folder would each
/// rewrite the other's stores, so the second is refused while the first holds the lock file.
#include <filesystem>
#include <optional>

namespace zb {

class InstanceLock {
public:
    /// Takes the lock file in `folder`; gives nothing when another holder (in any process) has it.
    static std::optional<InstanceLock> TryAcquire(const std::filesystem::path& folder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

} // namespace zb
