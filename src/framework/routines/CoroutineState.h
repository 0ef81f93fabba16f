#pragma once
/// The shared state behind a CoroutineHandle: the frame, the result, the clean-ups and the
/// bookkeeping of waits and thread switches. Used by the coroutine manager and the yield
/// instructions; game code holds CoroutineHandles.
#include <any>
#include <atomic>
#include <exception>
#include <memory>

#include "framework/routines/Routine.h"
#include "framework/update/Updatable.h"
#include "framework/util/SafeAction.h"

namespace zb::detail {

class CoroutineState final : public IUpdatable,
                             public ICatcher,
                             public IDroppableRoutine,
                             public std::enable_shared_from_this<CoroutineState> {
public:
    CoroutineState(Routine::Frame frame, float priority);
    ~CoroutineState() override;
    CoroutineState(const CoroutineState&) = delete;
    CoroutineState& operator=(const CoroutineState&) = delete;

    /// One step; gives the delay before the next one. An exception of the routine is passed on.
    float CustomUpdate() override;
    float Catch(const std::exception_ptr& exception) override;
    void OnDropped() override;
    /// Ends the routine and runs its clean-ups (later, while a thread switch holds it).
    void Stop(const std::exception_ptr& exception);

    bool IsDone() const { return !_running.load(); }
    bool WasDropped() const { return _dropped.load(); }
    float Priority() const { return _priority; }
    void SetPostponeStop(bool postpone) { _postponeStop.store(postpone); }

    std::any _returnValue;
    std::unique_ptr<SafeAction<>> _onCleanup;
    std::unique_ptr<SafeAction<const std::exception_ptr&>> _onCleanupWithExceptionInfo;

    /// The routine whose step runs on this thread, or null.
    static CoroutineState* Current();
    /// Routine frames that exist in the process (running, waiting or not yet destroyed): a figure
    /// that long play must leave level.
    static int LiveFrames();

private:
    float HandleYield(YieldValue& y);
    void DestroyFrame();

    Routine::Frame _function;
    float _priority;
    std::atomic<bool> _running{true};
    std::atomic<bool> _dropped{false};
    std::atomic<bool> _postponeStop{false};
    bool _resuming = false;
    bool _destroyPending = false;
    std::shared_ptr<CoroutineState> _yieldedCoroutine;
    std::function<bool()> _condition;
};

} // namespace zb::detail
