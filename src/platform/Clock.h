#pragma once
/// The one source of time. Everything that needs time reads it from the clock the app (or a test)
/// installed: steady seconds for durations, Unix milliseconds for dates shared with the server.
#include <cstdint>

namespace zb {

class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds on a steady clock; only differences mean anything.
    virtual double SteadySeconds() const = 0;
    /// Milliseconds since 1970-01-01 UTC.
    virtual int64_t UnixMillis() const = 0;

    /// The installed clock; the system clock unless one was installed.
    static Clock& Current();
    /// Installs a clock (not owned) for the whole process; null restores the system clock.
    static void Install(Clock* clock);
};

class SystemClock final : public Clock {
public:
    double SteadySeconds() const override;
    int64_t UnixMillis() const override;
};

/// A clock that moves only when told to; tests and the headless engine step it by hand.
/// Thread-safe: workers may read it while the main thread advances it.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int64_t startUnixMillis = 1'767'225'600'000); // 2026-01-01
    double SteadySeconds() const override;
    int64_t UnixMillis() const override;
    void Advance(double seconds);

private:
    alignas(8) double _seconds = 0;
    int64_t _startMillis;
};

} // namespace zb
