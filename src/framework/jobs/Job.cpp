/*
 * Moves a job through its states, guards its queue bookkeeping and decides when its dependencies
 * let it start or count as finished. RunBackground takes it from Waiting to DoneExecuting, and on
 * to Done when nothing is left for the main thread; otherwise it must be queued as WaitingForMain
 * before RunMainThread finishes it. State is atomic and often read without the lock, but it is
 * written under the lock together with the fields that belong to it. Where a queue's lock and a
 * job's lock are both needed, the queue's is taken first.
 */
#include "framework/jobs/Job.h"

#include <chrono>
#include <unordered_set>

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

Job::~Job()
{
    // Dropping the last reference to a dependency destroys it inside this destructor, and so on down
    // a chain. The outermost destructor on a thread collects the dependencies of the inner ones and
    // drops them one by one, so the depth stays one whatever the length of the chain.
    static thread_local std::vector<std::vector<JobPtr>>* collecting = nullptr;
    // An inner destructor only hands its list to the outermost one and returns, so nothing is
    // destroyed at this depth.
    if (collecting) {
        if (!_dependencies.empty())
            collecting->push_back(std::move(_dependencies));
        return;
    }
    std::vector<std::vector<JobPtr>> pending;
    pending.push_back(std::move(_dependencies));
    collecting = &pending;
    while (!pending.empty()) {
        // The batch leaves `pending` before it is cleared, because clearing it can push more. With
        // C depending on B and B on A, dropping C's list destroys B, which pushes the list holding
        // A for the next round.
        std::vector<JobPtr> batch = std::move(pending.back());
        pending.pop_back();
        batch.clear();
    }
    collecting = nullptr;
}

void Job::SetState(State state)
{
    std::lock_guard lock(_lock);
    _state.store(state);
    if (state == State::Executing)
        _startTime = Clock::Current().SteadySeconds();
}

void Job::SetState(State state, QueueNode node)
{
    std::lock_guard lock(_lock);
    _llNode = node;
    _state.store(state);
    if (state == State::Executing)
        _startTime = Clock::Current().SteadySeconds();
}

int Job::Priority() const
{
    std::lock_guard lock(_lock);
    return _priority;
}

std::string Job::Tag() const
{
    std::lock_guard lock(_lock);
    return _tag;
}

Job::QueueNode Job::LLNode() const
{
    std::lock_guard lock(_lock);
    return _llNode;
}

void Job::Enqueued(State state, QueueNode node, int priority, std::string tag)
{
    // One hold of the lock covers all four fields, so a reader under the lock never sees a new
    // node with an old priority or tag.
    std::lock_guard lock(_lock);
    _priority = priority;
    _tag = std::move(tag);
    _llNode = node;
    _state.store(state);
}

void Job::NotifyInQueueForBackground(QueueNode node, int priority, std::string tag)
{
    Enqueued(State::Waiting, node, priority, std::move(tag));
}

void Job::NotifyInQueueForMainThread(QueueNode node, int priority, std::string tag)
{
    Enqueued(State::WaitingForMain, node, priority, std::move(tag));
}

void Job::NotifyInQueueForMainThread(QueueNode node)
{
    SetState(State::WaitingForMain, node);
}

void Job::NotifyDone()
{
    SetState(State::Done);
    // Called for its side effect: it releases the dependencies if they are all done by now.
    IsDone();
}

void Job::ClearNode()
{
    std::lock_guard lock(_lock);
    _llNode = {};
}

void Job::RunJob(const Callback& part)
{
    // An empty part counts as one that returned at once; the callers' state changes still go
    // ahead.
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
    RunJob(_inBackground);
    SetState(State::DoneExecuting);
    // An _onComplete handler alone also counts as main-thread work, so such a job stays at
    // DoneExecuting here and its handler waits for RunMainThread.
    if (!IsThereMainThreadExec()) {
        SetState(State::Done);
        IsDone(); // lets go of finished dependencies
    }
}

void Job::RunMainThread()
{
    if (_state.load() != State::WaitingForMain) {
        L::e("JobMgr", "Job is not in the state to execute...");
        return;
    }
    SetState(State::Postprocessing);
    RunJob(_inMainThread);
    SetState(State::Done);
    IsDone(); // lets go of finished dependencies
    // Handlers already see the state Done, yet IsDone() can still be false while a dependency has
    // its main-thread part ahead.
    _onComplete.Call(*this);
}

void Job::Terminate()
{
    {
        // The flag is set under the lock so that SleepUnlessTerminated cannot check it, miss the
        // notification and then sleep its full time.
        std::lock_guard lock(_lock);
        _terminate.store(true);
    }
    _terminated.notify_all();
    if (!_onTermination)
        return;
    // The callback runs with the lock released, so it may call methods of this job that take it.
    // The job's state is left as it is.
    try {
        _onTermination(*this);
    } catch (...) {
        L::x("JobMgr", std::current_exception());
    }
}

bool Job::SleepUnlessTerminated(int ms)
{
    std::unique_lock lock(_lock);
    // The predicate ignores spurious wake-ups; with zero or a negative `ms` the call only reports
    // the flag.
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
    // Holds the old list until after the lock is released, since dropping the last reference to a
    // job runs its destructor. An empty new list was refused above and leaves the old one in
    // place.
    std::vector<JobPtr> replaced;
    {
        std::lock_guard lock(_lock);
        replaced.swap(_dependencies);
        _dependencies = std::move(dependencies);
        // The new dependencies have not been checked, so IsDone must walk them again.
        _dependenciesReleased.store(false);
    }
    if (!replaced.empty())
        L::e("JobMgr", "You are overwriting job dependencies...");
}

std::vector<JobPtr> Job::Dependencies() const
{
    std::lock_guard lock(_lock);
    return _dependencies;
}

void Job::ReleaseDependencies() const
{
    // Swapped out under the lock and destroyed after it, so no job's destructor runs while this
    // lock is held.
    std::vector<JobPtr> released;
    {
        std::lock_guard lock(_lock);
        released.swap(_dependencies);
        _dependenciesReleased.store(true);
    }
}

// Searches depth first on copies of the lists, so no job's lock is held across the recursion. If
// `job` is A, given B, and B depends on A, the second level finds A and gives true. Past depth
// 1000 the answer is also true, which ends a loop that does not contain `job`.
bool Job::CheckCyclicDependencies(const Job& job, const std::vector<JobPtr>& dependencies, int recursionGuard)
{
    if (recursionGuard > 1000) {
        L::e("JobMgr", "!!! infinity recursion !!!");
        return true;
    }
    for (const JobPtr& d : dependencies) {
        if (!d)
            continue;
        if (d.get() == &job || CheckCyclicDependencies(job, d->Dependencies(), recursionGuard + 1))
            return true;
    }
    return false;
}

bool Job::IsReadyToRunInBackground() const
{
    if (_state.load() != State::Waiting)
        return false;
    std::lock_guard lock(_lock);
    // Only Idle, Waiting and Executing come before DoneExecuting, so a dependency still waiting
    // for the main thread does not block. Its state is read atomically, without taking a second
    // job's lock.
    for (const JobPtr& d : _dependencies)
        if (d && int(d->_state.load()) < int(State::DoneExecuting))
            return false;
    return true;
}

bool Job::IsDone() const
{
    if (_state.load() != State::Done)
        return false;
    if (_dependenciesReleased.load())
        return true;
    // Walks the dependencies not yet let go without recursing; `seen` keeps them alive and visits
    // a shared one once.
    std::vector<JobPtr> pending = Dependencies();
    std::vector<JobPtr> seen;
    std::unordered_set<const Job*> visited;
    while (!pending.empty()) {
        JobPtr d = std::move(pending.back());
        pending.pop_back();
        if (!d || !visited.insert(d.get()).second)
            continue;
        if (d->_state.load() != State::Done)
            return false;
        // A dependency that has released its own list has found all of it done, so the walk stops
        // there. With C on B on A, once B has released A, C checks only B.
        if (!d->_dependenciesReleased.load()) {
            std::vector<JobPtr> more = d->Dependencies();
            pending.insert(pending.end(), more.begin(), more.end());
        }
        // `visited` compares raw addresses; keeping each job alive stops a freed address from
        // being reused by another job during the walk.
        seen.push_back(std::move(d));
    }
    ReleaseDependencies();
    return true;
}

bool Job::IsError() const
{
    return !_error.empty() || _exception != nullptr;
}

std::string Job::ErrorMessage() const
{
    // The text wins over the exception, which has to be rethrown to reach its message.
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
        // SetState writes the state and the start time under this lock, so once Executing was
        // seen, taking the lock waits until the matching start time is there.
        std::lock_guard lock(_lock);
        start = _startTime;
    }
    const double elapsedMs = (Clock::Current().SteadySeconds() - start) * 1000.0;
    // A start at 10.0 s checked at 10.6 s gives 600 ms, which exceeds a time-out of 500; exactly
    // 500 would not.
    if (elapsedMs > double(timeout)) {
        // Set before Terminate so the termination callback can tell a time-out from a
        // cancellation.
        _isTimeouted.store(true);
        Terminate();
    }
}

namespace detail {

void JobAccess::Enqueue(JobQueue& queue, const JobPtr& job, int priority, const std::string& tag, Job::State state)
{
    // Held until the node is recorded, so nobody holding this lock finds the job in the list
    // without its node. List iterators stay valid while other jobs come and go.
    std::lock_guard queueLock(queue.lock);
    queue.jobs.push_back(job);
    const Job::QueueNode node{&queue, std::prev(queue.jobs.end())};
    if (state == Job::State::Waiting)
        job->NotifyInQueueForBackground(node, priority, tag);
    else
        job->NotifyInQueueForMainThread(node, priority, tag);
}

bool JobAccess::RemoveFromQueueLocked(JobQueue& queue, Job& job)
{
    std::list<JobPtr>::iterator node;
    {
        std::lock_guard lock(job._lock);
        // A job in another queue, or in none, is left alone, so removing it a second time does
        // nothing.
        if (job._llNode.queue != &queue)
            return false;
        node = job._llNode.it;
        job._llNode = {};
    }
    queue.jobs.erase(node); // may drop the queue's reference; the caller holds its own
    return true;
}

void JobAccess::ClearNode(Job& job)
{
    job.ClearNode();
}

bool JobAccess::HasNode(const Job& job)
{
    return job.LLNode().queue != nullptr;
}

void JobAccess::SetPriorityAndTag(Job& job, int priority, const std::string& tag)
{
    // Changes only the recorded values; the job keeps its place in its queue.
    std::lock_guard lock(job._lock);
    job._priority = priority;
    job._tag = tag;
}

} // namespace detail
} // namespace zb
