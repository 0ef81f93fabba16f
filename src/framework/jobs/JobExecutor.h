#pragma once
/// JobExecutor: one worker of a job manager instance. A per-priority worker takes ready jobs from
/// the queue of its priority until told to stop, blocking (without using the processor) while there
/// is nothing to do. A long-lasting worker runs one long job on a thread of its own and can be
/// started again for a later one.
///
/// The thread keeps the executor alive and reaches its owner only through a weak reference, so a
/// worker that outlasts the shutdown never touches freed state.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/jobs/Job.h"

namespace zb {

class JobMgrInstance;

class JobExecutor : public std::enable_shared_from_this<JobExecutor> {
public:
    JobExecutor(std::string name, std::weak_ptr<JobMgrInstance> owner, bool profile);
    ~JobExecutor();

    void Start(int priority);
    void StartLongLastingJob(JobPtr job);
    /// Signals the wake event when the worker is looking for work or blocked.
    void WakeUp();
    void StartTermination();
    /// Waits until the thread has stopped, at most 2 seconds after StartTermination; a thread still
    /// running then is logged and left behind.
    void EndTermination();
    void Cancel(const std::string& tag);
    /// Main thread, each frame: the time-out check of the current job.
    void Update();

    bool IsRunning() const { return _isRunning.load(); }
    /// Whether it belongs to the default instance.
    bool Profile() const { return _profile; }
    const std::string& Name() const { return _name; }

private:
    JobPtr CurrentJob();
    void ExecuteJob();
    void ExecuteLongLastingJob(JobPtr job);
    void Launch(std::function<void()> body);
    void Finish();

    const bool _profile;
    const std::string _name;
    std::weak_ptr<JobMgrInstance> _jobMgr;
    std::chrono::steady_clock::time_point _terminationStartTime;
    std::atomic<bool> _isRunning{false};
    std::atomic<bool> _isWaiting{false};
    std::atomic<bool> _terminate{false};
    std::thread _thread;
    std::mutex _eventLock;
    std::condition_variable _event;
    bool _signalled = false;
    std::condition_variable _stopped;
    int _priority = 0;
    std::mutex _lock; ///< guards _currentJob
    JobPtr _currentJob;
    int _dbgTypeCheck = 0;
};

} // namespace zb
