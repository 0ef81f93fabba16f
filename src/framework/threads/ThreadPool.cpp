/*
 * Runs queued jobs on named pools of threads and logs what they throw. JobManager looks up a pool
 * by id and passes the job to its JobProcessor, which queues it and signals; a thread in
 * ProcesssorThread takes it, puts it back if its wait is not over, or executes it and sends any
 * follow-up step to the main thread. Processor and threads meet in Shared, which both hold by
 * shared_ptr. Shutdown raises the terminate flag, leaves the wake signal set and waits a limited
 * time for the running count to reach zero.
 */
#include "framework/threads/ThreadPool.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "framework/threads/ThreadName.h"
#include "framework/update/UpdateMgr.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace zb::threading {

// Keeps the low 32 bits, so the count turns negative after about 24.8 days: 2,147,484,000 ms
// becomes -2,147,483,296.
int32_t TickCount()
{
    const auto ms = int64_t(Clock::Current().SteadySeconds() * 1000.0);
    return int32_t(uint32_t(uint64_t(ms) & 0xFFFFFFFFu));
}

Job::Job(int waitTime, int priority) : waitTime(waitTime), priority(priority), lastActive(TickCount()) {}

int Job::WaitTimeRemaining()
{
    if (waitTime <= 0)
        return 0;
    const int32_t now = TickCount();
    // Subtracting unsigned values keeps the difference right across the wrap: from 2,147,483,000
    // to -2,147,483,296 gives 1000 ms.
    const int32_t passed = int32_t(uint32_t(now) - uint32_t(lastActive)); // wraps like the tick count
    // The stored wait may fall below zero, which sorts an overdue job ahead of one at 0; the
    // result stops at 0.
    waitTime -= passed;
    lastActive = now;
    return waitTime > 0 ? waitTime : 0;
}

void Job::Wait(int ms)
{
    waitTime = ms + WaitTimeRemaining();
}

// Compares the stored waits without counting them down. A wait of 0 comes before 50 whatever the
// priorities; at equal waits, priority 5 comes before 2.
int Job::CompareTo(const Job& other) const
{
    if (waitTime != other.waitTime)
        return waitTime < other.waitTime ? -1 : 1;
    if (priority != other.priority)
        return priority > other.priority ? -1 : 1;
    return 0;
}

JobPtr Jobs::Create(std::function<void()> action, int priority)
{
    return std::make_shared<SimpleJob>(std::move(action), priority);
}

JobPtr Jobs::Create(std::function<void()> action, std::function<std::string()> getExceptionInfo, int priority)
{
    // Calling an empty function would throw, so such a job falls back to the kind without extra
    // text.
    if (!getExceptionInfo)
        return Create(std::move(action), priority);
    return std::make_shared<SimpleJobWithExceptionInfo>(std::move(action), std::move(getExceptionInfo), priority);
}

JobPtr Jobs::Create(std::function<std::any()> action, std::function<void(std::any)> onComplete, int priority)
{
    return std::make_shared<AsyncWrapperJob>(std::move(action), std::move(onComplete), 0, priority);
}

struct JobProcessor::Shared {
    AutoManualResetEvent wakeSignal{true};
    std::atomic<bool> terminate{false};
    ThreadSafePriorityQueue<JobPtr> jobQueue;
    std::atomic<bool> disposed{false};
    /// The threads still in their loop; the last to leave says so.
    int running = 0;
    // Guards running, and is the mutex that Dispose waits on with allLeft.
    std::mutex runningLock;
    std::condition_variable allLeft;
};

namespace {

std::string GetExceptionWithExtraInfo(const Job& job)
{
    std::string extra;
    // This is called from the catch handler of the thread loop; an exception escaping from here
    // would leave the thread function and terminate the process.
    try {
        extra = job.GetExtraExceptionInfo();
    } catch (...) {
    }
    const std::string& name = CurrentThreadName();
    return name.empty() ? extra : "On thread \"" + name + "\": " + extra;
}

void ProcesssorThread(const std::shared_ptr<JobProcessor::Shared>& s);

} // namespace

JobProcessor::JobProcessor(const std::string& processorId, int processingThreads, bool debug)
    : _shared(std::make_shared<Shared>())
{
    if (processingThreads <= 0)
        throw std::invalid_argument("Cannot create job processor with less than 1 thread");
    // Set in full before the first thread starts, because each thread counts itself out when it
    // leaves.
    _shared->running = processingThreads;
    for (int i = 0; i < processingThreads; ++i)
        ThreadHelper::StartProcessingThread(processorId + " thread " + std::to_string(i),
                                            [s = _shared] { ProcesssorThread(s); });
}

JobProcessor::~JobProcessor()
{
    Dispose();
}

bool JobProcessor::Enqueue(JobPtr job)
{
    // A null job is refused because the thread loop takes null from the queue to mean that it is
    // empty.
    if (_shared->terminate || !job)
        return false;
    _shared->jobQueue.Enqueue(std::move(job));
    // Signalled after queueing, so that a woken thread finds the job.
    _shared->wakeSignal.Set();
    return true;
}

void JobProcessor::RePrioritize(const JobPtr& job)
{
    // Taken out and queued anew so that its changed values decide its place. Once the processor is
    // disposed, Enqueue refuses and the job is simply dropped.
    _shared->jobQueue.Remove(job);
    Enqueue(job);
}

namespace {

/// Every thread, waiting now or later, wakes at once and leaves its loop after its current job;
/// jobs still queued never run.
void TerminateThreads(JobProcessor::Shared& s)
{
    // The flag goes first, so that a woken thread sees it. Manual mode then makes Set raise the
    // signal that waiting does not consume.
    s.terminate = true;
    s.wakeSignal.SetAutoResetEnabled(false);
    s.wakeSignal.Set();
}

} // namespace

void JobProcessor::Dispose()
{
    // Lets one call through, as the destructor may follow an explicit Dispose.
    if (_shared->disposed.exchange(true))
        return;
    TerminateThreads(*_shared);
    // The threads are detached: one still finishing its job when the process ends would log into a
    // logger already gone. A job of its own that disposes the processor waits no longer than this.
    std::unique_lock lock(_shared->runningLock);
    _shared->allLeft.wait_for(lock, std::chrono::seconds(1), [&] { return _shared->running == 0; });
}

namespace {

void ProcesssorThread(const std::shared_ptr<JobProcessor::Shared>& s)
{
    while (!s->terminate) {
        JobPtr job = s->jobQueue.Dequeue();
        if (!job) {
            s->wakeSignal.WaitOne();
            continue;
        }
        if (const int remaining = job->WaitTimeRemaining(); remaining > 0) {
            // Put back before sleeping, so that another thread can take it. With 40 ms left, this
            // thread sleeps for 40 ms at most, or less if a signal arrives.
            s->jobQueue.Enqueue(job);
            s->wakeSignal.WaitOne(remaining);
            continue;
        }
        try {
            job->Execute();
            // Reached only if Execute did not throw; the captured pointer keeps the job alive
            // until the main thread has run the step.
            if (job->NeedsPostProcessing())
                UpdateMgr::RunOnMainThread([job] { job->PostProcessOnMainThread(); });
        } catch (...) {
            Log::CurrentException("threading", GetExceptionWithExtraInfo(*job));
        }
    }
    // Counting down under the lock keeps the notification from slipping between Dispose's check
    // and its sleep.
    std::lock_guard lock(s->runningLock);
    if (--s->running == 0)
        s->allLeft.notify_all();
}

} // namespace

std::map<std::string, std::unique_ptr<JobProcessor>>& JobManager::Pools()
{
    static std::map<std::string, std::unique_ptr<JobProcessor>> pools;
    return pools;
}

void JobManager::StartThreadPool(const std::string& poolId, int threads)
{
    // A second start with the same id keeps the existing pool and its number of threads.
    if (Pools().contains(poolId))
        return;
    Log::Info("threading", "Starting thread pool: {}", poolId);
    Pools().emplace(poolId, std::make_unique<JobProcessor>(poolId, threads));
}

void JobManager::StopThreadPool(const std::string& poolId)
{
    auto it = Pools().find(poolId);
    if (it == Pools().end())
        return;
    Log::Info("threading", "Stopping thread pool: {}", poolId);
    // Destroys the processor, whose Dispose can hold up the caller for up to a second while a job
    // finishes.
    Pools().erase(it);
}

bool JobManager::EnqueueToPool(const std::string& poolId, JobPtr job)
{
    auto it = Pools().find(poolId);
    if (it == Pools().end()) {
        Log::Warn("threading", "Unable to enqueue job because pool \"{}\" doesn't exist!", poolId);
        return false;
    }
    return it->second->Enqueue(std::move(job));
}

void JobManager::StaticCleanup()
{
    Pools().clear();
}

std::thread ThreadHelper::StartProcessingThread(const std::string& name, std::function<void()> entry, bool isBackground)
{
    // Name and entry are owned by the lambda, since a detached thread can outlive the caller's
    // arguments.
    std::thread thread([name, entry = std::move(entry)] {
        SetCurrentThreadName(name);
        entry();
    });
    if (isBackground)
        thread.detach();
    return thread;
}

} // namespace zb::threading
