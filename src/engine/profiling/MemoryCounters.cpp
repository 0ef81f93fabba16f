/*
 * Reads memory figures from glibc's mallinfo2 and from /proc.
 */
#include "engine/profiling/MemoryCounters.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace zb {

int64_t MemoryCounters::HeapSize()
{
    const struct mallinfo2 info = mallinfo2();
    // Directly mapped blocks (hblkhd) are counted apart from the arenas, so they are added here
    // and in HeapUsed.
    return int64_t(info.arena + info.hblkhd);
}

int64_t MemoryCounters::HeapUsed()
{
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks + info.hblkhd);
}

int64_t MemoryCounters::TotalAllocated()
{
    return HeapUsed();
}

int64_t MemoryCounters::TotalReserved()
{
    // The second field of statm is the resident set in pages.
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    // An unreadable file gives 0, which also makes the unused figure 0.
    if (!(statm >> size >> resident))
        return 0;
    return resident * int64_t(sysconf(_SC_PAGESIZE));
}

int64_t MemoryCounters::TotalUnusedReserved()
{
    // Live allocations can exceed resident memory, as untouched pages are not resident.
    return std::max<int64_t>(0, TotalReserved() - TotalAllocated());
}

} // namespace zb
