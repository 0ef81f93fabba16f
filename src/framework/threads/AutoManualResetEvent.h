#pragma once
/// AutoManualResetEvent: a wake signal that wakes one waiting thread (auto-reset mode) or, once
/// switched to manual mode, every thread that waits now or later until it is reset.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zb::threading {

class AutoManualResetEvent {
public:
    explicit AutoManualResetEvent(bool autoResetEnabled = true) : _autoReset(autoResetEnabled) {}

    bool AutoResetEnabled() const;
    void SetAutoResetEnabled(bool enabled);
    /// Signals the event of the current mode.
    bool Set();
    /// Clears both events.
    bool Reset();
    /// Waits until either event is signalled (an auto-reset signal is consumed).
    bool WaitOne();
    /// The same with a limit; false when the limit passed first.
    bool WaitOne(int milliseconds);
    bool WaitOne(std::chrono::milliseconds limit) { return WaitOne(int(limit.count())); }
    void Dispose() { _disposed = true; }
    bool IsDisposed() const { return _disposed; }

private:
    bool TakeSignal();

    mutable std::mutex _lock;
    std::condition_variable _changed;
    bool _autoReset;
    bool _autoSignalled = false;
    bool _manualSignalled = false;
    bool _disposed = false;
};

} // namespace zb::threading
