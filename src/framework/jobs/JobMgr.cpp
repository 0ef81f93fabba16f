/*
 * Queues jobs by priority, hands them to worker threads and collects their main-thread parts for
 * the frame pump. Run sorts each job into a background queue or _outQueue; workers pull with
 * GetJob and return jobs through PutJob, and Update drains _outQueue. Workers block when they find
 * nothing ready, so whatever may make a job ready has to be followed by a wake. Shutdown first
 * bars new work, then signals all workers, then waits for them. The static functions at the end
 * forward to one shared default instance and do nothing without it.
 */
#include "framework/jobs/JobMgr.h"

#include "framework/modules/ModuleComponent.h"
#include "framework/modules/ZenthoModuleManager.h"
#include "framework/update/UpdateMgr.h"
#include "platform/Log.h"

namespace zb {
namespace {

const char* PriorityName(int priority)
{
    switch (priority) {
    case JobMgr::Critical:
        return "Critical";
    case JobMgr::GameLogic:
        return "GameLogic";
    case JobMgr::IO:
        return "IO";
    case JobMgr::LocalNetwork:
        return "LocalNetwork";
    }
    return "?";
}

// Priorities index _inQueues and _executors directly, so this count, the Priority enum,
// PriorityName and the Config map have to change together.
constexpr int PriorityCount = 4;

// Guards the g_default pointer, not the instance behind it.
std::mutex g_defaultLock;
std::shared_ptr<JobMgrInstance> g_default;

} // namespace

using detail::JobAccess;

std::shared_ptr<JobMgrInstance> JobMgrInstance::Create(std::string name, bool isDefault)
{
    // The constructor is private, which rules out make_shared. Initialize is a separate step
    // because weak_from_this yields an empty pointer until a shared_ptr owns the object, and the
    // workers need a usable one.
    std::shared_ptr<JobMgrInstance> instance(new JobMgrInstance(std::move(name), isDefault));
    instance->Initialize();
    return instance;
}

JobMgrInstance::JobMgrInstance(std::string name, bool isDefault) : _name(std::move(name)), _isDefault(isDefault) {}

JobMgrInstance::~JobMgrInstance()
{
    // By now the workers' weak references have expired, so a worker that wakes gets no owner and
    // leaves its loop.
    if (!_isTerminated)
        Shutdown();
}

void JobMgrInstance::Initialize()
{
    // The queues must all exist before the first worker starts, since a new thread calls GetJob
    // right away.
    for (int p = 0; p < PriorityCount; ++p)
        _inQueues.push_back(std::make_unique<JobQueue>());
    _executors.resize(PriorityCount);
    for (int p = 0; p < PriorityCount; ++p) {
        // A priority without a Config entry is logged and still gets one worker, so its queue is
        // served.
        int count = 1;
        auto it = JobMgr::Config().find(p);
        if (it == JobMgr::Config().end())
            L::e("JobMgr", std::string("Thread count config for the priority: ") + PriorityName(p) + " does not exit");
        else
            count = it->second;
        for (int i = 0; i < count; ++i) {
            auto executor = std::make_shared<JobExecutor>(std::string(PriorityName(p)) + "[" + std::to_string(i) + "]",
                                                          weak_from_this(), IsDefaultInstance());
            executor->Start(p);
            _executors[size_t(p)].push_back(std::move(executor));
        }
    }
}

void JobMgrInstance::Run(const std::vector<JobPtr>& jobs)
{
    Run(JobMgr::GameLogic, DefaultTag, jobs);
}

void JobMgrInstance::Run(int priority, const std::vector<JobPtr>& jobs)
{
    Run(priority, DefaultTag, jobs);
}

void JobMgrInstance::Run(int priority, const std::string& tag, const std::vector<JobPtr>& jobs)
{
    // After Shutdown has begun, jobs are dropped without a log entry or a callback from here.
    if (_isTerminated)
        return;
    if (jobs.empty()) {
        L::e("JobMgr", "adding 0 jobs...");
        return;
    }
    // Checked before anything is queued, so a bad priority such as 4 or -1 throws with no job of
    // the list taken.
    if (priority < 0 || priority >= PriorityCount)
        throw std::out_of_range("no job queue has the priority " + std::to_string(priority));
    bool queuedBackground = false, finishedBackground = false;
    for (const JobPtr& job : jobs) {
        if (!job)
            continue;
        if (job->HasAnyBackgroundWork()) {
            JobAccess::Enqueue(*_inQueues[size_t(priority)], job, priority, tag, Job::State::Waiting);
            queuedBackground = true;
        } else if (job->IsThereMainThreadExec()) {
            JobAccess::Enqueue(_outQueue, job, priority, tag, Job::State::WaitingForMain);
            finishedBackground = true;
        } else {
            // With neither a background nor a main-thread part there is nothing to queue, so the
            // job is reported done on the calling thread.
            job->NotifyDone();
            finishedBackground = true;
        }
    }
    // Jobs of other priorities may depend on one that needs no background work, so every queue is
    // considered. Example: Run(IO, {A with background work, B with only a main-thread part}) puts
    // A in the IO queue and B in _outQueue, then wakes each pool whose queue holds jobs, IO
    // included. With A alone, only the IO pool is woken.
    if (finishedBackground)
        WakeWorkersWithWork();
    else if (queuedBackground)
        for (const auto& executor : _executors[size_t(priority)])
            executor->WakeUp();
}

void JobMgrInstance::WakeWorkersWithWork()
{
    for (int p = 0; p < PriorityCount; ++p) {
        bool waiting;
        {
            // Held just long enough to read the queue; WakeUp takes the executor's own lock, so it
            // is called after this one is released.
            std::lock_guard lock(_inQueues[size_t(p)]->lock);
            waiting = !_inQueues[size_t(p)]->jobs.empty();
        }
        if (waiting)
            for (const auto& executor : _executors[size_t(p)])
                executor->WakeUp();
    }
}

void JobMgrInstance::RunLongLastingJob(const std::vector<JobPtr>& jobs)
{
    RunLongLastingJob(DefaultTag, jobs);
}

void JobMgrInstance::RunLongLastingJob(const std::string& tag, const std::vector<JobPtr>& jobs)
{
    if (_isTerminated)
        return;
    for (const JobPtr& job : jobs)
        if (job)
            RunLongLastingJobInternal(tag, job);
}

void JobMgrInstance::RunLongLastingJobInternal(const std::string& tag, const JobPtr& job)
{
    // LongLasting lies outside the queue priorities 0 to 3, which is how Cancel knows to skip the
    // queues for such a job.
    JobAccess::SetPriorityAndTag(*job, LongLasting, tag);
    JobAccess::SetState(*job, Job::State::Waiting);
    // Held from the IsRunning test through the start, so two callers cannot pick the same idle
    // executor.
    std::lock_guard lock(_lockObj);
    for (const auto& executor : _longLastExecutors) {
        if (!executor->IsRunning()) {
            executor->StartLongLastingJob(job);
            return;
        }
    }
    // The name is fixed at creation: an executor reused for a later job still carries the name of
    // its first one.
    auto executor =
        std::make_shared<JobExecutor>("LongLast [" + job->_name + "]", weak_from_this(), IsDefaultInstance());
    _longLastExecutors.push_back(executor);
    executor->StartLongLastingJob(job);
}

bool JobMgrInstance::AreDone(const std::vector<JobPtr>& jobs)
{
    // Null entries are skipped, so an empty list, or one with only nulls, counts as done.
    for (const JobPtr& job : jobs)
        if (job && !job->IsDone())
            return false;
    return true;
}

JobPtr JobMgrInstance::GetJob(int priority)
{
    JobQueue& queue = *_inQueues[size_t(priority)];
    std::lock_guard lock(queue.lock);
    // Takes the oldest job that is ready, not simply the oldest. With [A not ready, B ready] it
    // returns B and leaves A at the front for a later search. Null means nothing is ready, even
    // though the queue may hold jobs.
    for (auto it = queue.jobs.begin(); it != queue.jobs.end(); ++it) {
        if (!(*it)->IsReadyToRunInBackground())
            continue;
        JobPtr job = *it;
        if (!JobAccess::HasNode(*job))
            L::e("JobMgr", "missing linked list node");
        JobAccess::ClearNode(*job);
        queue.jobs.erase(it);
        return job;
    }
    return nullptr;
}

void JobMgrInstance::PutJob(const JobPtr& job)
{
    // Priority and tag are carried over, so a cancel by tag still finds the job while it waits for
    // the main thread.
    JobAccess::Enqueue(_outQueue, job, job->Priority(), job->Tag(), Job::State::WaitingForMain);
}

JobPtr JobMgrInstance::GetJobForMainThread()
{
    std::lock_guard lock(_outQueue.lock);
    if (_outQueue.jobs.empty())
        return nullptr;
    JobPtr job = std::move(_outQueue.jobs.front());
    _outQueue.jobs.pop_front();
    JobAccess::ClearNode(*job);
    return job;
}

void JobMgrInstance::Cancel(const std::vector<JobPtr>& jobs)
{
    // Termination callbacks may run or cancel jobs themselves, so they run under no lock.
    for (const JobPtr& job : jobs) {
        if (!job)
            continue;
        const int priority = job->Priority();
        if (priority != LongLasting && priority >= 0 && priority < PriorityCount) {
            JobQueue& queue = *_inQueues[size_t(priority)];
            std::lock_guard lock(queue.lock);
            JobAccess::RemoveFromQueueLocked(queue, *job);
        }
        job->Terminate();
    }
}

void JobMgrInstance::CancelJobsInQueue(JobQueue& queue, const std::string& tag)
{
    std::vector<JobPtr> cancelled;
    {
        std::lock_guard lock(queue.lock);
        for (auto it = queue.jobs.begin(); it != queue.jobs.end();) {
            // Saved first, because removing the job from the list invalidates its iterator.
            auto next = std::next(it);
            // Caught per job, so a failure on one entry does not keep the rest from being
            // cancelled.
            try {
                JobPtr job = *it;
                if (tag == CancelAllTag || job->Tag() == tag) {
                    JobAccess::RemoveFromQueueLocked(queue, *job);
                    cancelled.push_back(std::move(job));
                }
            } catch (...) {
                Log::CurrentException("JobMgr", "cancelling a queued job");
            }
            it = next;
        }
    }
    for (const JobPtr& job : cancelled)
        job->Terminate();
}

std::vector<std::shared_ptr<JobExecutor>> JobMgrInstance::LongLastingCopy()
{
    // Callers walk the copy without _lockObj. A termination callback may start another
    // long-lasting job, which takes this non-recursive mutex and may grow the vector.
    std::lock_guard lock(_lockObj);
    return _longLastExecutors;
}

void JobMgrInstance::Cancel(const std::string& tag)
{
    for (auto& queue : _inQueues)
        CancelJobsInQueue(*queue, tag);
    CancelJobsInQueue(_outQueue, tag);
    for (const auto& pool : _executors)
        for (const auto& executor : pool)
            executor->Cancel(tag);
    for (const auto& executor : LongLastingCopy())
        executor->Cancel(tag);
}

float JobMgrInstance::Update()
{
    // The queue is locked anew for each job, so a main-thread part may queue further work, and
    // what reaches _outQueue before the loop ends runs in the same frame.
    while (JobPtr job = GetJobForMainThread())
        job->RunMainThread();
    for (const auto& pool : _executors)
        for (const auto& executor : pool)
            executor->Update();
    return 0;
}

void JobMgrInstance::Shutdown()
{
    // The exchange lets one caller through; later calls, including the destructor's, return at
    // once.
    if (_isTerminated.exchange(true))
        return;
    const auto longLasting = LongLastingCopy();
    // All workers are told to stop before any is waited for, so their deadlines run side by side.
    // Nine hung pool workers cost about 2 seconds together; stopping them one by one would cost
    // about 18.
    for (const auto& executor : longLasting)
        executor->StartTermination();
    for (const auto& pool : _executors)
        for (const auto& executor : pool)
            executor->StartTermination();
    for (const auto& pool : _executors)
        for (const auto& executor : pool)
            executor->EndTermination();
    for (const auto& executor : longLasting)
        executor->EndTermination();
}

void JobMgrInstance::Check()
{
    for (const auto& pool : _executors)
        for (const auto& executor : pool)
            Log::Error("JobMgr", "??: {}", executor->IsRunning() ? "True" : "False");
}

// JobMgr

const std::map<int, int>& JobMgr::Config()
{
    static const std::map<int, int> config{{Critical, 2}, {GameLogic, 4}, {IO, 1}, {LocalNetwork, 2}};
    return config;
}

std::shared_ptr<JobMgrInstance> JobMgr::DefaultInstance()
{
    std::lock_guard lock(g_defaultLock);
    // The returned copy keeps the instance alive through the caller's operation even if Quit
    // clears the global meanwhile.
    return g_default;
}

void JobMgr::Run(const std::vector<JobPtr>& jobs)
{
    if (auto instance = DefaultInstance())
        instance->Run(jobs);
}

void JobMgr::Run(int priority, const std::vector<JobPtr>& jobs)
{
    if (auto instance = DefaultInstance())
        instance->Run(priority, jobs);
}

void JobMgr::Run(int priority, const std::string& tag, const std::vector<JobPtr>& jobs)
{
    if (auto instance = DefaultInstance())
        instance->Run(priority, tag, jobs);
}

void JobMgr::RunLongLastingJob(const std::vector<JobPtr>& jobs)
{
    if (auto instance = DefaultInstance())
        instance->RunLongLastingJob(jobs);
}

void JobMgr::RunLongLastingJob(const std::string& tag, const std::vector<JobPtr>& jobs)
{
    if (auto instance = DefaultInstance())
        instance->RunLongLastingJob(tag, jobs);
}

void JobMgr::Cancel(const std::vector<JobPtr>& jobs)
{
    if (auto instance = DefaultInstance())
        instance->Cancel(jobs);
}

void JobMgr::Cancel(const std::string& tag)
{
    if (auto instance = DefaultInstance())
        instance->Cancel(tag);
}

float JobMgr::Update()
{
    if (auto instance = DefaultInstance())
        return instance->Update();
    return 0;
}

void JobMgr::Wake()
{
    {
        std::lock_guard lock(g_defaultLock);
        // A repeated call keeps the instance that already exists.
        if (!g_default)
            g_default = JobMgrInstance::Create("deafult", true);
    }
    if (Ref<SceneObject> module = ZenthoModuleManager::GetModuleRoot("JobMgr"))
        module->AddComponent<OnApplicationQuitCaller>()->_onApplicationQuitFunction += &JobMgr::Quit;
}

void JobMgr::StartStep()
{
    UpdateMgr::RegisterStaticUpdate(&JobMgr::Update, 2000);
}

void JobMgr::Quit()
{
    std::shared_ptr<JobMgrInstance> instance;
    {
        std::lock_guard lock(g_defaultLock);
        // The pointer is moved out so that Shutdown runs without g_defaultLock: it can wait for
        // seconds, and termination callbacks may call JobMgr functions, which take that lock. They
        // then find no default instance and do nothing, as does a second Quit.
        instance = std::move(g_default);
    }
    if (instance)
        instance->Shutdown();
}

} // namespace zb
