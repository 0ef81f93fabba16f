/*
 * Gives out the installed clock or a system one, and implements both the real clock and the
 * hand-stepped one.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>

namespace zb {
namespace {
std::atomic<Clock*> g_installed{nullptr};
} // namespace

Clock& Clock::Current()
{
    static SystemClock system;
    Clock* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : system;
}

void Clock::Install(Clock* clock)
{
    // Pairs with the acquire in Current, so a thread that sees the pointer also sees the finished
    // clock. The clock must outlive its installation.
    g_installed.store(clock, std::memory_order_release);
}

double SystemClock::SteadySeconds() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UnixMillis() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

VirtualClock::VirtualClock(int64_t startUnixMillis) : _startMillis(startUnixMillis) {}

double VirtualClock::SteadySeconds() const
{
    return std::atomic_ref(const_cast<double&>(_seconds)).load();
}

int64_t VirtualClock::UnixMillis() const
{
    // A start of 1000 advanced by 2.5 seconds gives 3500.
    return _startMillis + int64_t(SteadySeconds() * 1000.0);
}

void VirtualClock::Advance(double seconds)
{
    // Read and store are separate steps, so only one thread may advance.
    std::atomic_ref(_seconds).store(_seconds + seconds);
}

} // namespace zb
