#include "framework/jobs/Job.h"

#include <chrono>

#include "platform/Clock.h"

namespace zb {

JobPtr Job::Create(std::string name, Callback inBackground, Callback inMainThread, Callback onTermination)
{
    return std::make_shared<Job>(std::move(name), std::any{}, std::move(inBackground), std::move(inMainThread),
                                 std::move(onTermination));
}

JobPtr Job::CreateWithData(std::string name, std::any data, Callback inBackground, Callback inMainThread,
                           Callback onTermination)
{
    return std::make_shared<Job>(std::move(name), std::move(data), std::move(inBackground), std::move(inMainThread),
                                 std::move(onTermination));
}

Job::Job(std::string name, std::any data, Callback inBackground, Callback inMainThread, Callback onTermination)
    : _data(std::move(data)),
      _name(std::move(name)),
      _inBackground(std::move(inBackground)),
      _inMainThread(std::move(inMainThread)),
      _onTermination(std::move(onTermination))
{}

void Job::SetState(State state)
{
    std::lock_guard lock(_lock);
    _state.store(state);
    if (state == State::Executing)
        _startTime = Clock::Current().SteadySeconds();
}

void Job::RunPart(const Callback& part)
{
    if (!part)
        return;
    try {
        part(*this);
    } catch (...) {
        if (!_terminate.load())
            L::x("JobMgr", std::current_exception());
    }
}

void Job::RunBackground()
{
    if (_state.load() != State::Waiting) {
        L::e("JobMgr", "Job is not in the state to execute...");
        return;
    }
    SetState(State::Executing);
    RunPart(_inBackground);
    SetState(State::DoneExecuting);
    if (!HasMainThreadWork())
        SetState(State::Done);
}

void Job::RunMainThread()
{
    if (_state.load() != State::WaitingForMain) {
        L::e("JobMgr", "Job is not in the state to execute...");
        return;
    }
    SetState(State::Postprocessing);
    RunPart(_inMainThread);
    SetState(State::Done);
    _onComplete.Call(*this);
}

void Job::Terminate()
{
    {
        std::lock_guard lock(_lock);
        _terminate.store(true);
    }
    _terminated.notify_all();
    if (!_onTermination)
        return;
    try {
        _onTermination(*this);
    } catch (...) {
        L::x("JobMgr", std::current_exception());
    }
}

bool Job::SleepUnlessTerminated(int ms)
{
    std::unique_lock lock(_lock);
    if (ms > 0)
        _terminated.wait_for(lock, std::chrono::milliseconds(ms), [this] { return _terminate.load(); });
    return !_terminate.load();
}

void Job::SetDependencies(std::vector<JobPtr> dependencies)
{
    if (dependencies.empty()) {
        L::e("JobMgr", "Invalid Job dependencies");
        return;
    }
    if (!_dependencies.empty())
        L::e("JobMgr", "You are overwriting job dependencies...");
    _dependencies = std::move(dependencies);
}

bool Job::CheckCyclicDependencies(const Job& job, const std::vector<JobPtr>& dependencies, int recursionGuard)
{
    if (recursionGuard > 1000) {
        L::e("JobMgr", "!!! infinity recursion !!!");
        return true;
    }
    for (const JobPtr& d : dependencies) {
        if (!d)
            continue;
        if (d.get() == &job || CheckCyclicDependencies(job, d->_dependencies, recursionGuard + 1))
            return true;
    }
    return false;
}

bool Job::IsReadyToRunInBackground() const
{
    if (_state.load() != State::Waiting)
        return false;
    for (const JobPtr& d : _dependencies)
        if (d && int(d->_state.load()) < int(State::DoneExecuting))
            return false;
    return true;
}

bool Job::IsDone() const
{
    for (const JobPtr& d : _dependencies)
        if (d && !d->IsDone())
            return false;
    return _state.load() == State::Done;
}

bool Job::IsError() const
{
    return !_error.empty() || _exception != nullptr;
}

std::string Job::ErrorMessage() const
{
    if (!_error.empty())
        return _error;
    if (_exception) {
        try {
            std::rethrow_exception(_exception);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "unknown exception";
        }
    }
    return {};
}

void Job::CheckTimeout()
{
    const int timeout = _timeoutInMS.load();
    if (timeout == 0 || _state.load() != State::Executing)
        return;
    double start;
    {
        std::lock_guard lock(_lock);
        start = _startTime;
    }
    const double elapsedMs = (Clock::Current().SteadySeconds() - start) * 1000.0;
    if (elapsedMs > double(timeout)) {
        _isTimeouted.store(true);
        Terminate();
    }
}

namespace detail {

void JobAccess::Enqueue(JobQueue& queue, const JobPtr& job, int priority, const std::string& tag, Job::State state)
{
    std::lock_guard queueLock(queue.lock);
    queue.jobs.push_back(job);
    std::lock_guard lock(job->_lock);
    job->_priority = priority;
    job->_tag = tag;
    job->_queue = &queue;
    job->_node = std::prev(queue.jobs.end());
    job->_state.store(state);
}

bool JobAccess::RemoveFromQueueLocked(JobQueue& queue, Job& job)
{
    std::list<JobPtr>::iterator node;
    {
        std::lock_guard lock(job._lock);
        if (job._queue != &queue)
            return false;
        node = job._node;
        job._queue = nullptr;
    }
    queue.jobs.erase(node); // may drop the queue's reference; the caller holds its own
    return true;
}

void JobAccess::ClearNode(Job& job)
{
    std::lock_guard lock(job._lock);
    job._queue = nullptr;
}

bool JobAccess::HasNode(const Job& job)
{
    std::lock_guard lock(job._lock);
    return job._queue != nullptr;
}

void JobAccess::SetPriorityAndTag(Job& job, int priority, const std::string& tag)
{
    std::lock_guard lock(job._lock);
    job._priority = priority;
    job._tag = tag;
}

} // namespace detail
} // namespace zb
