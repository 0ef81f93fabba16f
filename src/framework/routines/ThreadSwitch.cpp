/*
 * Carries a routine's steps on a job worker and hands it back to the main thread's update pass.
 * Yield on the main thread puts the routine's state into a job; the worker half steps it until a
 * step gives NeverRunAgain or throws, and the main-thread half registers it for updates again or
 * stops it. The postponed stop brackets this stretch: set before the job is queued, cleared before
 * the routine is stopped or registered.
 */
#include "framework/routines/ThreadSwitch.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "framework/routines/CoroutineState.h"
#include "framework/threads/ThreadMgr.h"
#include "framework/update/UpdateMgr.h"

namespace zb {
namespace {

using detail::CoroutineState;

} // namespace

int SwitchToBackgroundThread::SleepMilliseconds(float delay)
{
    if (!(delay >= 0))
        return 1; // negative or not a number
    // The fraction is dropped: 0.25 s gives 250, while 0.0005 s gives 0, for which the worker loop
    // yields its time slice instead of sleeping.
    const double ms = std::trunc(double(delay) * 1000.0);
    // Converting a double beyond the range of int is undefined, so long delays are capped first:
    // 3,000,000 s would be 3,000,000,000 ms and becomes 2,147,483,647.
    constexpr double longest = double(std::numeric_limits<int>::max());
    return ms >= longest ? std::numeric_limits<int>::max() : int(ms);
}

void SwitchToBackgroundThread::BackgroundThread(Job& job)
{
    auto state = std::any_cast<std::shared_ptr<CoroutineState>>(job._data);
    for (;;) {
        float delay = 0;
        try {
            delay = state->CustomUpdate();
        } catch (...) {
            // Kept in the job for MainThread, which logs it and stops the routine with it.
            job._exception = std::current_exception();
            return;
        }
        if (delay >= UpdateMgr::NeverRunAgain)
            return;
        // The whole delay, even once the job has been terminated: the steps do not look at the job.
        const int ms = SleepMilliseconds(delay);
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        else
            std::this_thread::yield();
    }
}

void SwitchToBackgroundThread::MainThread(Job& job)
{
    auto state = std::any_cast<std::shared_ptr<CoroutineState>>(std::exchange(job._data, {}));
    // Must come before the Stop calls below, which would otherwise still be postponed.
    state->SetPostponeStop(false);
    if (job._exception) {
        L::x("coroutine", job._exception);
        state->Stop(std::exchange(job._exception, nullptr));
    } else if (state->IsDone()) {
        state->Stop(nullptr);
    } else {
        UpdateMgr::Register(std::static_pointer_cast<IRegistrableWithUpdateMgr>(state), state->Priority());
    }
}

SwitchToBackgroundThread::SwitchToBackgroundThread(int timeoutInMS, int priority,
                                                   std::shared_ptr<JobMgrInstance> jobMgr)
    : _timeoutInMS(timeoutInMS), _priority(priority), _jobMgr(jobMgr ? std::move(jobMgr) : JobMgr::DefaultInstance())
{}

float SwitchToBackgroundThread::Yield(CoroutineHandle coro)
{
    // Already on a worker: the loop that runs this step simply goes on, without a second job.
    if (!ThreadMgr::IsMainThread())
        return 0;
    std::shared_ptr<JobMgrInstance> jobMgr = _jobMgr.lock();
    if (!jobMgr)
        throw std::logic_error("a routine cannot switch to a worker: the job system has shut down");
    // Set before Run, since a worker may take the job at once.
    coro.State()->SetPostponeStop(true);
    JobPtr job = Job::CreateWithData("CoroBackground", std::any(coro.State()), &BackgroundThread, &MainThread);
    job->_timeoutInMS = _timeoutInMS;
    jobMgr->Run(_priority, {job});
    return UpdateMgr::NeverRunAgain;
}

float SwitchToMainThread::Yield(CoroutineHandle coro)
{
    // On a worker this value ends the BackgroundThread loop, after which the job's main-thread
    // half takes over.
    return ThreadMgr::IsMainThread() ? 0 : UpdateMgr::NeverRunAgain;
}

} // namespace zb
