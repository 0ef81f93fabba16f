#pragma once
/// Job: a unit of work of the job system (see JobMgr.h). A background part runs on a worker thread,
/// then a main-thread part runs in the job manager's per-frame pump, then the completion event.
/// A job may wait for other jobs' background parts (dependencies), may carry a time-out for its
/// background part, and has a cooperative terminate flag with an optional termination callback.
///
/// A background or main-thread part that throws is logged (unless the job was terminated) and not
/// stored; the job moves on as if the part had returned. A cancelled job never becomes done.
///
/// A finished job lets go of its dependencies once they are finished too, so a chain of jobs each
/// depending on the one before holds only the jobs still under way; releasing a chain, or checking
/// it, never recurses with its length.
/// A coroutine can wait for a job by yielding it.
#include <any>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/util/L.h"
#include "framework/util/SafeAction.h"

namespace zb {

class Job;
using JobPtr = std::shared_ptr<Job>;
struct JobQueue;

class JobMgr;
namespace detail {
class JobAccess;
}

class Job : public IError, public std::enable_shared_from_this<Job> {
public:
    enum class State : int32_t { Idle, Waiting, Executing, DoneExecuting, WaitingForMain, Postprocessing, Done };
    using Callback = std::function<void(Job&)>;
    /// Where a job waits: its queue and its place in it; no queue while it waits nowhere.
    struct QueueNode {
        JobQueue* queue = nullptr;
        std::list<JobPtr>::iterator it{};
    };

    static JobPtr Create(std::string name, Callback inBackground, Callback inMainThread = nullptr,
                         Callback onTermination = nullptr);
    static JobPtr CreateWithData(std::string name, std::any data, Callback inBackground,
                                 Callback inMainThread = nullptr, Callback onTermination = nullptr);
    Job(std::string name, std::any data, Callback inBackground, Callback inMainThread, Callback onTermination);

    /// Called with the job on the main thread after the main-thread part.
    SafeAction<Job&> _onComplete;
    /// The payload; a background part may replace it to hand a result to the main-thread part.
    std::any _data;
    std::atomic<bool> _terminate{false};
    std::string _error;
    std::exception_ptr _exception;
    /// Time-out of the background part in milliseconds; 0 for none. The part may change it.
    std::atomic<int32_t> _timeoutInMS{0};
    std::string _name;

    virtual ~Job();
    virtual void RunBackground();
    virtual void RunMainThread();

    /// Sets the flag, then calls the termination callback on this thread. A running background part
    /// stops only if it watches the flag or the callback unblocks it.
    void Terminate();
    /// The background part starts only after these jobs' background parts have finished.
    void SetDependencies(std::vector<JobPtr> dependencies);
    static bool CheckCyclicDependencies(const Job& job, const std::vector<JobPtr>& dependencies,
                                        int recursionGuard = 0);

    bool IsReadyToRunInBackground() const;
    /// Done, and every dependency done too. Once that holds the job drops its dependencies.
    bool IsDone() const;
    bool IsError() const override;
    std::string ErrorMessage() const override;
    bool IsTimeouted() const { return _isTimeouted.load(); }
    State JobState() const { return _state.load(); }
    bool HasAnyBackgroundWork() const { return bool(_inBackground); }
    bool IsThereBackgroundExec() const { return HasAnyBackgroundWork(); }
    bool IsThereMainThreadExec() const { return bool(_inMainThread) || _onComplete.Count() > 0; }
    /// Read under the job's lock: a worker re-queues the job, and writes them, while others cancel.
    int Priority() const;
    std::string Tag() const;
    QueueNode LLNode() const;

    /// The queue bookkeeping, under the job's own lock (always the innermost): the job waits at
    /// `node` for a worker, or for the main thread; with one argument it keeps priority and tag.
    void NotifyInQueueForBackground(QueueNode node, int priority, std::string tag);
    void NotifyInQueueForMainThread(QueueNode node, int priority, std::string tag);
    void NotifyInQueueForMainThread(QueueNode node);
    void NotifyDone();
    void ClearNode();

    /// For background code: sleeps up to `ms` milliseconds, waking early once terminated. Gives false
    /// when terminated.
    bool SleepUnlessTerminated(int ms);
    /// Main thread: terminates the job when its background part has run longer than its time-out.
    void CheckTimeout();

private:
    friend class detail::JobAccess;
    void RunJob(const Callback& part);
    void SetState(State state);
    void SetState(State state, QueueNode node);
    /// State, node, priority and tag in one step under the job's lock.
    void Enqueued(State state, QueueNode node, int priority, std::string tag);

    std::vector<JobPtr> Dependencies() const;
    /// Drops the dependencies, which are all done, and marks them so.
    void ReleaseDependencies() const;

    mutable std::mutex _lock; ///< innermost lock: state writes, queue node, start time, dependencies
    std::atomic<State> _state{State::Idle};
    mutable std::vector<JobPtr> _dependencies;
    /// Every dependency was done and has been let go.
    mutable std::atomic<bool> _dependenciesReleased{false};
    Callback _inBackground, _inMainThread, _onTermination;
    std::atomic<bool> _isTimeouted{false};
    double _startTime = 0;
    QueueNode _llNode;
    int _priority = 0;
    std::string _tag;
    std::condition_variable _terminated;
};

/// A queue of jobs; its mutex guards it.
struct JobQueue {
    std::mutex lock;
    std::list<JobPtr> jobs;
};

namespace detail {
/// The job manager's access to a job's queue bookkeeping.
class JobAccess {
public:
    /// Appends under the queue's lock and records priority, tag, state and node.
    static void Enqueue(JobQueue& queue, const JobPtr& job, int priority, const std::string& tag, Job::State state);
    /// Removes the job from `queue` when it is in it; the caller holds the queue's lock.
    static bool RemoveFromQueueLocked(JobQueue& queue, Job& job);
    /// Clears the node of a job taken off its queue (the caller holds the queue's lock).
    static void ClearNode(Job& job);
    static bool HasNode(const Job& job);
    static void SetState(Job& job, Job::State state) { job.SetState(state); }
    static void SetPriorityAndTag(Job& job, int priority, const std::string& tag);
};
} // namespace detail

} // namespace zb
