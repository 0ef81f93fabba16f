#pragma once
// Counts the heap allocations of the whole program by replacing the global operator new. Include it
// in exactly one source of a benchmark executable.
//
// To find what allocates, set g_traceAllocations around the code in question: each allocation then
// writes its call stack to stderr ("binary(+offset)" lines, for addr2line -f -C -e binary).
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

inline std::atomic<uint64_t> g_allocations{0};
inline std::atomic<uint64_t> g_allocatedBytes{0};
inline std::atomic<bool> g_traceAllocations{false};

inline void TraceAllocation(std::size_t size)
{
    thread_local bool inside = false; // the first backtrace loads the unwinder, which allocates
    if (inside)
        return;
    inside = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[48];
    const int length = snprintf(line, sizeof line, "== allocation of %zu bytes\n", size);
    (void)!write(2, line, size_t(length));
    backtrace_symbols_fd(frames, n, 2);
    inside = false;
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (g_traceAllocations.load(std::memory_order_relaxed))
        TraceAllocation(size);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
