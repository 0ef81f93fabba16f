#pragma once
/// CoroutineMgr: runs routines (see Routine.h) as clients of the update manager.
///
/// Convention: an asynchronous operation is a public method that starts a routine named after it
/// with the prefix Do and returns its handle; the routine reports its result with SetReturnValue and
/// registers clean-ups with RegisterCleanup; the caller yields the handle and reads handle.Result<T>().
///
/// How a routine ends, and what its exception-aware clean-ups get:
///   ends normally, or StopCoroutine           -> null
///   a step after the first throws             -> the exception (it is logged)
///   the first step throws                     -> null (it is logged)
///   a step on a worker thread throws          -> the exception (logged on hand-back)
///   UpdateMgr::StopAllCoroutines              -> no clean-up runs; the handle reports WasDropped()
/// Exception-aware clean-ups run before the plain ones; each runs once, on the main thread.
/// Stopping a parent does not stop the nested routine it waits for. Main thread only, except that a
/// step on a worker may set its result and register or remove its own clean-ups.
#include <any>
#include <exception>
#include <type_traits>

#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "framework/util/Delegate.h"

namespace zb {

using Cleanup = Delegate<void()>;
using CleanupWithException = Delegate<void(const std::exception_ptr&)>;

class CoroutineMgr {
public:
    /// Runs the first step now, inside this call, then registers the routine unless it has ended.
    /// Never throws for a failure of the routine. A null routine gives a finished handle.
    static CoroutineHandle StartCoroutine(Routine routine, float priority = 0);
    /// Stops an unfinished routine: its clean-ups run now (or when a thread switch hands it back).
    static void StopCoroutine(const CoroutineHandle& coro);
    static bool IsDone(const CoroutineHandle& coro) { return coro.IsDone(); }

    /// Sets the result of the routine whose step runs on this thread; nothing outside a routine.
    template <class T>
    static void SetReturnValue(T&& value)
    {
        SetReturnValueAny(std::any(std::forward<T>(value)));
    }
    static void SetReturnValueAny(std::any value);

    /// Joins the running routine's clean-ups; outside a routine (or after its end) runs at once.
    static void RegisterCleanup(Cleanup callback);
    static void RegisterCleanup(CleanupWithException callback);
    static void UnregisterCleanup(const Cleanup& callback);
    static void UnregisterCleanup(const CleanupWithException& callback);

    /// A routine's step runs on this thread and the routine has not finished.
    static bool IsCoroutineRunning();
    /// The routine whose step runs on this thread, or a null handle.
    static CoroutineHandle Current();

    static void PauseCoroutine(const CoroutineHandle& coro);
    /// Registers an unfinished routine again; meant for a paused one.
    static void ResumeCoroutine(const CoroutineHandle& coro);

    /// For an unfinished handle: the callback joins its clean-ups and the handle is returned.
    /// Otherwise a new routine waits one pass (a finished handle) and calls it.
    static CoroutineHandle RunAfter(const CoroutineHandle& handle, Cleanup callback);
    /// A new routine waits `seconds` and then calls the callback.
    static CoroutineHandle RunAfter(float seconds, Cleanup callback);
    static void RunAfter(double, Cleanup) = delete;
    /// Undoes RunAfter and clears the caller's handle.
    static void CancelRunAfter(CoroutineHandle& handle, const Cleanup& callback);

    /// Attaches the host of engine waits to the "CoroutineMgr" module object, once.
    static void Initialize();
    static void Reset();
    /// The host adds the wait and brings the routine back when it is done.
    static void ParkInEngineWait(std::shared_ptr<EngineWait> wait, std::shared_ptr<detail::CoroutineState> state);
};

/// The priority just below `priority` in the list order, at which a nested routine is registered.
float NestedPriority(float priority);

/// Waits until the job and its dependencies are done.
Routine WaitForJob(std::shared_ptr<Job> job);

/// One run at a time: starts a routine only when the last one started here is over (done or
/// dropped). It tests the handle, not whether one is stored, so a routine that ended in its
/// first step never blocks the next start.
class OneRunAtATime {
public:
    bool IsRunning() const { return !_handle.IsOver(); }
    /// The new routine's handle, or the running one's (the routine passed in is then discarded).
    CoroutineHandle Start(Routine routine, float priority = 0)
    {
        if (!IsRunning())
            _handle = CoroutineMgr::StartCoroutine(std::move(routine), priority);
        return _handle;
    }
    const CoroutineHandle& Handle() const { return _handle; }
    void Stop()
    {
        CoroutineMgr::StopCoroutine(_handle);
        _handle = nullptr;
    }

private:
    CoroutineHandle _handle;
};

} // namespace zb
