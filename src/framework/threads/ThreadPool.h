#pragma once
/// A small thread-pool toolkit beside the job system: named pools of processing threads that take
/// jobs in order of remaining wait time, then priority (larger first), and can hand a
/// post-processing step to the main thread. A running job always completes; jobs still queued when
/// a pool is disposed never run.
#include <any>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "framework/threads/AutoManualResetEvent.h"
#include "framework/util/PriorityQueue.h"

namespace zb::threading {

/// The system's millisecond tick count (32 bits, wrapping), from the installed clock.
int32_t TickCount();

class Job {
public:
    explicit Job(int waitTime = 0, int priority = 0);
    virtual ~Job() = default;

    virtual bool NeedsPostProcessing() const { return false; }
    virtual void Execute() {}
    virtual void PostProcessOnMainThread() {}
    virtual std::string GetExtraExceptionInfo() const { return {}; }

    /// Milliseconds still to wait (0 when ready); counts down on the tick count.
    int WaitTimeRemaining();
    /// Adds `ms` to the remaining wait.
    void Wait(int ms);
    /// Takes effect in a queue at the next RePrioritize.
    void SetPriority(int priority) { this->priority = priority; }
    /// Sooner first; among equal waits, the larger priority first.
    int CompareTo(const Job& other) const;

    int waitTime;
    int priority;
    int32_t lastActive;
};

using JobPtr = std::shared_ptr<Job>;
inline int CompareTo(const JobPtr& a, const JobPtr& b)
{
    return a->CompareTo(*b);
}

class SimpleJob : public Job {
public:
    SimpleJob(std::function<void()> action, int priority = 0) : Job(0, priority), action(std::move(action)) {}
    void Execute() override { action(); } // an empty action throws, and is reported
    std::function<void()> action;
};

class SimpleJobWithExceptionInfo : public SimpleJob {
public:
    SimpleJobWithExceptionInfo(std::function<void()> action, std::function<std::string()> info, int priority = 0)
        : SimpleJob(std::move(action), priority), getExceptionInfo(std::move(info))
    {}
    std::string GetExtraExceptionInfo() const override { return getExceptionInfo(); }
    std::function<std::string()> getExceptionInfo;
};

template <class T>
class TypedDataJob : public Job {
public:
    TypedDataJob(std::function<void(T)> action, T userData, int priority = 0)
        : Job(0, priority), action(std::move(action)), userData(std::move(userData))
    {}
    void Execute() override { action(userData); }
    std::function<void(T)> action;
    T userData;
};

template <class T>
class TypedDataJobWithExceptionInfo : public TypedDataJob<T> {
public:
    TypedDataJobWithExceptionInfo(std::function<void(T)> action, T userData, std::function<std::string()> info,
                                  int priority = 0)
        : TypedDataJob<T>(std::move(action), std::move(userData), priority), getExceptionInfo(std::move(info))
    {}
    std::string GetExtraExceptionInfo() const override { return getExceptionInfo(); }
    std::function<std::string()> getExceptionInfo;
};

/// Runs a background task, then hands its result to onComplete on the main thread.
class AsyncWrapperJob : public Job {
public:
    AsyncWrapperJob(std::function<std::any()> backgroundTask, std::function<void(std::any)> onComplete,
                    int waitTime = 0, int priority = 0)
        : Job(waitTime, priority), backgroundTask(std::move(backgroundTask)), onComplete(std::move(onComplete))
    {}
    bool NeedsPostProcessing() const override { return true; }
    void Execute() override
    {
        if (backgroundTask)
            result = backgroundTask();
    }
    void PostProcessOnMainThread() override
    {
        if (onComplete)
            onComplete(result);
    }
    std::function<std::any()> backgroundTask;
    std::function<void(std::any)> onComplete;
    std::any result;
};

/// Factory of the pool jobs; every job made here is ready at once.
struct Jobs {
    static JobPtr Create(std::function<void()> action, int priority = 0);
    static JobPtr Create(std::function<void()> action, std::function<std::string()> getExceptionInfo, int priority = 0);
    static JobPtr Create(std::function<std::any()> action, std::function<void(std::any)> onComplete, int priority = 0);
    template <class T>
    static JobPtr Create(std::function<void(T)> action, T userData, int priority = 0)
    {
        return std::make_shared<TypedDataJob<T>>(std::move(action), std::move(userData), priority);
    }
    template <class T>
    static JobPtr Create(std::function<void(T)> action, T userData, std::function<std::string()> getExceptionInfo,
                         int priority = 0)
    {
        if (!getExceptionInfo)
            return Create(std::move(action), std::move(userData), priority);
        return std::make_shared<TypedDataJobWithExceptionInfo<T>>(std::move(action), std::move(userData),
                                                                  std::move(getExceptionInfo), priority);
    }
};

class JobProcessor {
public:
    /// Starts `processingThreads` threads named processorId + " thread " + i; throws for fewer than 1.
    explicit JobProcessor(const std::string& processorId, int processingThreads = 1, bool debug = false);
    ~JobProcessor();
    JobProcessor(const JobProcessor&) = delete;
    JobProcessor& operator=(const JobProcessor&) = delete;

    /// False once disposed.
    bool Enqueue(JobPtr job);
    void RePrioritize(const JobPtr& job);
    /// Once: every thread leaves after its current job, which it waits for (a second at the most).
    void Dispose();

    /// What the processing threads share; they keep it alive after the processor is gone.
    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

/// The registry of pools by id; main thread only.
class JobManager {
public:
    static void StartThreadPool(const std::string& poolId, int threads);
    static void StopThreadPool(const std::string& poolId);
    static bool EnqueueToPool(const std::string& poolId, JobPtr job);
    static void StaticCleanup();

private:
    static std::map<std::string, std::unique_ptr<JobProcessor>>& Pools();
};

struct ThreadHelper {
    /// Starts a named thread; a background thread is detached, so the result is then not joinable.
    static std::thread StartProcessingThread(const std::string& name, std::function<void()> entry,
                                             bool isBackground = true);
};

} // namespace zb::threading
