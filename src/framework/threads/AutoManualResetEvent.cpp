/*
 * Implements the event with two flags under one mutex: setters raise a flag and notify, waiters
 * sleep until TakeSignal finds one.
 */
#include "framework/threads/AutoManualResetEvent.h"

namespace zb::threading {

bool AutoManualResetEvent::AutoResetEnabled() const
{
    std::lock_guard lock(_lock);
    return _autoReset;
}

void AutoManualResetEvent::SetAutoResetEnabled(bool enabled)
{
    // Flags already raised stay as they are, so a signal given in the old mode still counts.
    std::lock_guard lock(_lock);
    _autoReset = enabled;
}

bool AutoManualResetEvent::Set()
{
    std::lock_guard lock(_lock);
    if (_autoReset) {
        _autoSignalled = true;
        _changed.notify_one();
    } else {
        _manualSignalled = true;
        _changed.notify_all();
    }
    return true;
}

bool AutoManualResetEvent::Reset()
{
    std::lock_guard lock(_lock);
    _autoSignalled = _manualSignalled = false;
    return true;
}

// Call with _lock held. The manual flag is tested first and stays raised, so a pending auto signal
// is not used up.
bool AutoManualResetEvent::TakeSignal()
{
    if (_manualSignalled)
        return true;
    if (!_autoSignalled)
        return false;
    _autoSignalled = false;
    return true;
}

bool AutoManualResetEvent::WaitOne()
{
    std::unique_lock lock(_lock);
    // The predicate also catches a signal raised before the wait and sends spurious wake-ups back
    // to sleep.
    _changed.wait(lock, [this] { return TakeSignal(); });
    return true;
}

bool AutoManualResetEvent::WaitOne(int milliseconds)
{
    std::unique_lock lock(_lock);
    return _changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return TakeSignal(); });
}

} // namespace zb::threading
