#pragma once
/// MemoryCounters: measured memory figures of the process, in bytes. The heap is what the C++
/// allocator holds from the system and how much of it live allocations use; the reserved figure is
/// the process's resident set, which is what the system's own tools show. Each read measures anew.
#include <cstdint>

namespace zb {

class MemoryCounters {
public:
    /// Bytes the allocator holds from the system (its arenas and large blocks).
    static int64_t HeapSize();
    /// Bytes in live allocations.
    static int64_t HeapUsed();
    /// Bytes allocated by the program: the live allocations.
    static int64_t TotalAllocated();
    /// Bytes of memory the process has in use from the system (resident set).
    static int64_t TotalReserved();
    /// Reserved but not allocated: TotalReserved - TotalAllocated, at least 0.
    static int64_t TotalUnusedReserved();
};

} // namespace zb
