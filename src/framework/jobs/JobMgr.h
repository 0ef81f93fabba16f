#pragma once
/// The job system. JobMgrInstance owns a queue per priority, each served by a fixed pool of worker
/// threads, a main-thread queue that its per-frame pump empties, and long-lasting workers that each
/// run one long job on a thread of their own (an idle one is reused). JobMgr is the facade over the
/// default instance, which the framework's modules start before the first scene and shut down at
/// the quit: every worker is asked to stop and the whole wait stays near 2 seconds however many
/// hang.
///
/// Run, RunLongLastingJob and the cancels may be called from any thread; the pump and Shutdown
/// run on the main thread. No path holds two queue locks, or a queue lock and an executor lock; a
/// job's own lock is innermost. Termination callbacks run under none of these locks, so they may
/// run and cancel jobs themselves.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/jobs/Job.h"
#include "framework/jobs/JobExecutor.h"

namespace zb {

class JobMgrInstance : public std::enable_shared_from_this<JobMgrInstance> {
public:
    static constexpr int LongLasting = 1000;
    static constexpr const char* DefaultTag = "DefaultTag";
    static constexpr const char* CancelAllTag = "__all__";

    /// Builds the queues and starts the per-priority workers.
    static std::shared_ptr<JobMgrInstance> Create(std::string name = "deafult", bool isDefault = false);
    ~JobMgrInstance();

    void Run(const std::vector<JobPtr>& jobs);
    void Run(int priority, const std::vector<JobPtr>& jobs);
    void Run(int priority, const std::string& tag, const std::vector<JobPtr>& jobs);
    void RunLongLastingJob(const std::vector<JobPtr>& jobs);
    void RunLongLastingJob(const std::string& tag, const std::vector<JobPtr>& jobs);
    static bool AreDone(const std::vector<JobPtr>& jobs);
    void Cancel(const std::vector<JobPtr>& jobs);
    void Cancel(const std::string& tag);
    /// The pump: runs due main-thread parts and checks time-outs; gives 0.
    float Update();
    void Shutdown();
    void Check();

    const std::string _name;

    // Used by the workers.
    JobPtr GetJob(int priority);
    void PutJob(const JobPtr& job);
    /// Wakes the idle workers of every queue that holds jobs: a job that finished its background
    /// part, or needs none, may have made a job of another priority ready, and a worker looks at
    /// its queue only when woken.
    void WakeWorkersWithWork();

private:
    JobMgrInstance(std::string name, bool isDefault);
    void Initialize();
    void RunLongLastingJobInternal(const std::string& tag, const JobPtr& job);
    JobPtr GetJobForMainThread();
    void CancelJobsInQueue(JobQueue& queue, const std::string& tag);
    std::vector<std::shared_ptr<JobExecutor>> LongLastingCopy();
    bool IsDefaultInstance() const { return _isDefault; }

    const bool _isDefault;
    std::vector<std::unique_ptr<JobQueue>> _inQueues;
    JobQueue _outQueue;
    std::vector<std::vector<std::shared_ptr<JobExecutor>>> _executors;
    std::vector<std::shared_ptr<JobExecutor>> _longLastExecutors;
    std::mutex _lockObj;
    std::atomic<bool> _isTerminated{false};
};

class JobMgr {
public:
    /// The worker pools: Critical 2 threads, GameLogic 4, IO 1, LocalNetwork 2.
    enum Priority : int { Critical = 0, GameLogic = 1, IO = 2, LocalNetwork = 3 };
    static const std::map<int, int>& Config();

    /// The default instance; null before the wake step and after the quit, when the operations
    /// below do nothing.
    static std::shared_ptr<JobMgrInstance> DefaultInstance();
    static void Run(const std::vector<JobPtr>& jobs);
    static void Run(int priority, const std::vector<JobPtr>& jobs);
    static void Run(int priority, const std::string& tag, const std::vector<JobPtr>& jobs);
    static void RunLongLastingJob(const std::vector<JobPtr>& jobs);
    static void RunLongLastingJob(const std::string& tag, const std::vector<JobPtr>& jobs);
    static bool AreDone(const std::vector<JobPtr>& jobs) { return JobMgrInstance::AreDone(jobs); }
    static void Cancel(const std::vector<JobPtr>& jobs);
    static void Cancel(const std::string& tag);
    static float Update();

    /// Module steps: create the default instance (and the quit hook); register the pump at 2000;
    /// shut down at the quit.
    static void Wake();
    static void StartStep();
    static void Quit();
};

} // namespace zb
