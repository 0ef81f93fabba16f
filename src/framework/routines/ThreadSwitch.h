#pragma once
/// Moving a routine between the main thread and the job system's workers.
///
///   co_yield SwitchToBackgroundThread(0, JobMgr::IO);   // the next steps run on an IO worker
///   ... blocking work ...
///   co_yield SwitchToMainThread();                      // back in the update pass
///
/// One job ("CoroBackground") carries the routine and keeps its worker for the whole background
/// stretch, sleeps included. Steps on a worker may yield nullptr, a delay, a switch or a handle,
/// and set their own result and clean-ups; starting routines, engine waits and engine objects
/// belong to the main thread. Clean-ups always run on the main thread; a step that throws on the
/// worker is logged when the routine is handed back, and stops it with that exception.
#include "framework/jobs/JobMgr.h"
#include "framework/routines/ZenthoYieldInstruction.h"

namespace zb {

class SwitchToBackgroundThread : public ZenthoYieldInstruction {
public:
    /// No instance given: the default job manager's at the time of construction.
    explicit SwitchToBackgroundThread(int timeoutInMS = 0, int priority = JobMgr::GameLogic,
                                      std::shared_ptr<JobMgrInstance> jobMgr = nullptr);
    float Yield(CoroutineHandle coro) override;

    /// How long a worker sleeps after a step that yielded `delay` seconds.
    static int SleepMilliseconds(float delay);

private:
    /// The switch's job: the routine's steps on the worker until it yields back, then its return to
    /// the update pass on the main thread.
    static void BackgroundThread(Job& job);
    static void MainThread(Job& job);

    int _timeoutInMS;
    int _priority;
    std::weak_ptr<JobMgrInstance> _jobMgr; ///< weak: the routine's frame holds this instruction
};

class SwitchToMainThread : public ZenthoYieldInstruction {
public:
    float Yield(CoroutineHandle coro) override;
};

} // namespace zb
