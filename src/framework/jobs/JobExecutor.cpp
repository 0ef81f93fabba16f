/*
 * Runs a worker thread in one of two modes and stops it within a time limit. Launch starts the
 * thread; its body is either a loop that takes jobs from the owner's queue or a single long job,
 * and both end in Finish, which clears _isRunning and releases EndTermination. _lock covers the
 * current job, _eventLock the wake and stop signals. StartTermination must come before
 * EndTermination, because the deadline counts from it.
 */
#include "framework/jobs/JobExecutor.h"

#include "framework/jobs/JobMgr.h"
#include "framework/threads/ThreadName.h"

namespace zb {
namespace {
constexpr auto TerminationLimit = std::chrono::seconds(2);
}

JobExecutor::JobExecutor(std::string name, std::weak_ptr<JobMgrInstance> owner, bool profile)
    : _profile(profile), _name(std::move(name)), _jobMgr(std::move(owner))
{}

JobExecutor::~JobExecutor()
{
    // The thread's closure may hold the last reference, so this can run on the worker thread
    // itself, where a join would fail. Destroying a std::thread that is still joinable would end
    // the process.
    if (_thread.joinable())
        _thread.detach();
}

void JobExecutor::Launch(std::function<void()> body)
{
    if (_thread.joinable())
        _thread.join(); // the previous long job has returned: its thread is ending
    {
        std::lock_guard lock(_eventLock);
        _signalled = false;
    }
    _terminate = false;
    _isRunning = true;
    _thread = std::thread([self = shared_from_this(), body = std::move(body)] {
        SetCurrentThreadName(self->_name);
        body();
    });
}

void JobExecutor::Start(int priority)
{
    if (_isRunning) {
        L::e("JobMgr", "Thread is already running");
        return;
    }
    // _dbgTypeCheck is 0 until the first start, then 1 for a queue worker or 2 for a long-lasting
    // one; the other kind of start is refused from then on.
    if (_dbgTypeCheck == 2) {
        L::e("JobMgr", "using wrong type Job executor");
        return;
    }
    _dbgTypeCheck = 1;
    _priority = priority;
    Launch([this] { ExecuteJob(); });
}

void JobExecutor::StartLongLastingJob(JobPtr job)
{
    if (!job) {
        L::e("JobMgr", "Job cannot be null");
        return;
    }
    if (_isRunning) {
        L::e("JobMgr", "Thread is already running");
        return;
    }
    if (_dbgTypeCheck == 1) {
        L::e("JobMgr", "using wrong type Job executor");
        return;
    }
    _dbgTypeCheck = 2;
    Launch([this, job = std::move(job)]() mutable { ExecuteLongLastingJob(std::move(job)); });
}

void JobExecutor::Finish()
{
    std::lock_guard lock(_eventLock);
    _isRunning = false;
    _stopped.notify_all();
}

void JobExecutor::ExecuteJob()
{
    while (!_terminate) {
        // Raised before the queue is searched: a job queued just after an empty search finds the
        // flag up, WakeUp sets _signalled, and the wait below returns at once instead of missing
        // it.
        _isWaiting = true;
        std::shared_ptr<JobMgrInstance> owner = _jobMgr.lock();
        JobPtr job = owner ? owner->GetJob(_priority) : nullptr;
        if (!owner)
            break;
        if (!job) {
            // A blocked worker must not hold its owner, or the instance could not be destroyed
            // while workers idle.
            owner.reset();
            std::unique_lock lock(_eventLock);
            _event.wait(lock, [this] { return _signalled; });
            _signalled = false;
            _isWaiting = false;
            continue;
        }
        _isWaiting = false;
        if (_terminate) {
            if (job->IsThereMainThreadExec())
                owner->PutJob(job);
            break;
        }
        {
            std::lock_guard lock(_lock);
            _currentJob = job;
        }
        job->RunBackground();
        if (job->IsThereMainThreadExec())
            owner->PutJob(job);
        owner->WakeWorkersWithWork(); // jobs that waited for this one may be ready now
        std::lock_guard lock(_lock);
        // The local job still holds a reference and outlives the lock, so this reset does not run
        // a job's destructor under _lock.
        _currentJob.reset();
    }
    Finish();
}

void JobExecutor::ExecuteLongLastingJob(JobPtr job)
{
    if (!job) {
        L::e("JobMgr", "Long lasting job is missing");
        Finish();
        return;
    }
    bool terminating = false;
    {
        std::lock_guard lock(_lock);
        _currentJob = job;
        terminating = _terminate;
    }
    if (terminating)
        job->Terminate(); // the shutdown came before this thread took its job
    job->RunBackground();
    {
        std::lock_guard lock(_lock);
        _currentJob.reset();
    }
    if (auto owner = _jobMgr.lock()) {
        if (job->IsThereMainThreadExec())
            owner->PutJob(job);
        owner->WakeWorkersWithWork();
    }
    // Comes last because a cleared _isRunning lets RunLongLastingJobInternal hand this executor
    // another job; _currentJob must be empty by then.
    Finish();
}

void JobExecutor::WakeUp()
{
    if (!_isWaiting)
        return;
    std::lock_guard lock(_eventLock);
    _signalled = true;
    _event.notify_one();
}

void JobExecutor::StartTermination()
{
    _terminationStartTime = std::chrono::steady_clock::now();
    JobPtr current;
    {
        // Under the lock, so that a long-lasting job that starts now sees the flag (ExecuteLongLastingJob).
        std::lock_guard lock(_lock);
        _terminate = true;
        current = _currentJob;
    }
    if (current)
        current->Terminate();
}

void JobExecutor::EndTermination()
{
    {
        std::unique_lock lock(_eventLock);
        if (_isRunning) {
            _signalled = true;
            _event.notify_one();
        }
        // The deadline is absolute: called 1.5 seconds after StartTermination, this waits at most
        // 0.5 seconds more. An executor that was never started passes at once.
        _stopped.wait_until(lock, _terminationStartTime + TerminationLimit, [this] { return !_isRunning; });
    }
    if (!_isRunning) {
        if (_thread.joinable())
            _thread.join();
        return;
    }
    std::string current = "current job null";
    {
        std::lock_guard lock(_lock);
        if (_currentJob)
            current = _currentJob->_name;
    }
    L::e("JobMgr", "failed to termnate job executor: " + current);
    _thread.detach();
}

JobPtr JobExecutor::CurrentJob()
{
    std::lock_guard lock(_lock);
    return _currentJob;
}

// The termination callbacks run outside the executor's lock: they may call the job system.
void JobExecutor::Cancel(const std::string& tag)
{
    JobPtr current = CurrentJob();
    if (current && (tag == JobMgrInstance::CancelAllTag || current->Tag() == tag))
        current->Terminate();
}

void JobExecutor::Update()
{
    if (JobPtr current = CurrentJob())
        current->CheckTimeout();
}

} // namespace zb
