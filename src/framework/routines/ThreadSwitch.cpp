#include "framework/routines/ThreadSwitch.h"

#include <cmath>
#include <thread>

#include "framework/routines/CoroutineState.h"
#include "framework/threads/ThreadMgr.h"
#include "framework/update/UpdateMgr.h"

namespace zb {
namespace {

using detail::CoroutineState;

} // namespace

void SwitchToBackgroundThread::BackgroundThread(Job& job)
{
    auto state = std::any_cast<std::shared_ptr<CoroutineState>>(job._data);
    for (;;) {
        float delay = 0;
        try {
            delay = state->CustomUpdate();
        } catch (...) {
            job._exception = std::current_exception();
            return;
        }
        if (delay >= UpdateMgr::NeverRunAgain)
            return;
        if (delay >= 0) {
            const int ms = int(delay * 1000);
            if (ms > 0)
                job.SleepUnlessTerminated(ms);
            else
                std::this_thread::yield();
        } else {
            job.SleepUnlessTerminated(1);
        }
    }
}

void SwitchToBackgroundThread::MainThread(Job& job)
{
    auto state = std::any_cast<std::shared_ptr<CoroutineState>>(std::exchange(job._data, {}));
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
    if (!ThreadMgr::IsMainThread())
        return 0;
    std::shared_ptr<JobMgrInstance> jobMgr = _jobMgr.lock();
    if (!jobMgr)
        throw std::logic_error("a routine cannot switch to a worker: the job system has shut down");
    coro.State()->SetPostponeStop(true);
    JobPtr job = Job::CreateWithData("CoroBackground", std::any(coro.State()), &BackgroundThread, &MainThread);
    job->_timeoutInMS = _timeoutInMS;
    jobMgr->Run(_priority, {job});
    return UpdateMgr::NeverRunAgain;
}

float SwitchToMainThread::Yield(CoroutineHandle coro)
{
    return ThreadMgr::IsMainThread() ? 0 : UpdateMgr::NeverRunAgain;
}

} // namespace zb
