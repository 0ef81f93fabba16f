/*
 * Runs the job manager on real worker threads under the fixture's engine and checks states,
 * dependencies, priorities, cancels, time-outs, worker reuse and shutdown. Callbacks on workers
 * report through atomics, gates and a locked list, each held by shared_ptr and captured by value,
 * so a worker can still use them after a test has let go. The test thread meanwhile steps the
 * engine, mostly through PumpUntil, because main-thread parts and completion listeners need a
 * frame to run. Job time-outs follow the virtual clock those steps advance, while PumpUntil's own
 * limit is real time.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/jobs/JobMgr.h"
#include "framework/threads/ThreadName.h"

namespace zb {
namespace {

using JobsTest = test::FrameworkTest;

/// A gate that background parts wait at until it opens; shared with the jobs by value.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    // The gate stays open once opened, so it doesn't matter whether Open or Wait comes first.
    void Open()
    {
        std::lock_guard lock(m);
        open = true;
        // Notified with the lock held: a waiter can't leave Wait before this call has returned.
        cv.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(m);
        // The predicate covers both a spurious wake-up and a gate that was opened before the wait
        // began.
        cv.wait(lock, [this] { return open; });
    }
};

/// Appends under a lock; jobs record their order and threads here.
struct Record {
    std::mutex m;
    std::vector<std::string> entries;
    void Add(std::string s)
    {
        std::lock_guard lock(m);
        entries.push_back(std::move(s));
    }
    // Gives a copy taken under the lock, so the caller can compare it without holding up jobs that
    // still add.
    std::vector<std::string> Get()
    {
        std::lock_guard lock(m);
        return entries;
    }
};

TEST_F(JobsTest, StatesWithoutBackgroundWork)
{
    JobPtr nothing = Job::Create("nothing", nullptr);
    int completed = 0;
    JobPtr listenerOnly = Job::Create("listener", nullptr);
    // The listener adds 1 only if it is handed its own job, so the total below also checks the
    // argument.
    listenerOnly->_onComplete += Delegate<void(Job&)>([&](Job& j) { completed += j._name == "listener"; });
    JobPtr blocker = Job::Create("never run", [](Job&) {});
    JobPtr mainOnly = Job::Create("main", nullptr, [&](Job&) { ++completed; });
    mainOnly->SetDependencies({blocker}); // dependencies hold back background parts only
    JobMgr::Run(JobMgr::GameLogic, {nothing, listenerOnly, mainOnly});
    // With no part to run and no listener, the job is done as soon as Run returns, before any
    // frame.
    EXPECT_TRUE(nothing->IsDone());
    EXPECT_EQ(completed, 0);
    Step();
    // One from the listener and one from the main part; both waited for the frame although Run was
    // called on this thread.
    EXPECT_EQ(completed, 2);
    // IsDone also looks at the dependencies, whereas JobState, checked next, tells of the job's
    // own parts.
    EXPECT_FALSE(mainOnly->IsDone()); // its dependency never ran
    EXPECT_EQ(mainOnly->JobState(), Job::State::Done);
    JobMgr::Run(JobMgr::IO, {});
    EXPECT_TRUE(log.Contains("adding 0 jobs..."));
}

// The first job holds a worker until "ready" opens the gate, so the priority needs a second
// worker. If "dependent" blocked the queue while it waits for "first", "ready" would not start,
// the gate would stay shut and the pump would run into its limit.
TEST_F(JobsTest, DependenciesLetLaterReadyJobsOvertake)
{
    auto gate = std::make_shared<Gate>();
    auto record = std::make_shared<Record>();
    JobPtr first = Job::Create("first", [gate, record](Job&) {
        gate->Wait();
        record->Add("first");
    });
    JobPtr dependent = Job::Create("dependent", [record](Job&) { record->Add("dependent"); });
    JobPtr ready = Job::Create("ready", [record, gate](Job&) {
        record->Add("ready");
        gate->Open();
    });
    dependent->SetDependencies({first});
    JobMgr::Run(JobMgr::GameLogic, {first});
    JobMgr::Run(JobMgr::GameLogic, {dependent, ready});
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return JobMgr::AreDone({first, dependent, ready}); }));
    const auto order = record->Get();
    ASSERT_EQ(order.size(), 3u);
    // "ready" records before it opens the gate, and "first" records after it, which leaves "first"
    // the middle place.
    EXPECT_EQ(order[0], "ready");
    EXPECT_EQ(order[2], "dependent");
}

TEST_F(JobsTest, AJobRunsOnceItsDependencyOnAnotherPriorityFinishes)
{
    auto gate = std::make_shared<Gate>();
    auto looked = std::make_shared<std::atomic<bool>>(false);
    JobPtr dependency = Job::Create("io", [gate](Job&) { gate->Wait(); });
    JobPtr dependent = Job::Create("logic", [](Job&) {});
    dependent->SetDependencies({dependency});
    JobMgr::Run(JobMgr::IO, {dependency});
    JobMgr::Run(JobMgr::GameLogic, {dependent});
    // A GameLogic job queued behind it proves the pool has looked at the queue and gone idle.
    JobPtr marker = Job::Create("marker", [looked](Job&) { *looked = true; });
    JobMgr::Run(JobMgr::GameLogic, {marker});
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return looked->load(); }));
    Steps(3);
    // The end of the IO job alone has to get the GameLogic queue looked at again; otherwise the
    // dependent job stays there until the five seconds are up.
    gate->Open(); // no GameLogic job is queued after this
    EXPECT_TRUE(test::PumpUntil(*this, [&] { return dependent->IsDone(); }, 5));
}

TEST_F(JobsTest, IOJobsRunInOrderOnTheOneIOWorker)
{
    auto record = std::make_shared<Record>();
    std::vector<JobPtr> jobs;
    for (int i = 0; i < 3; ++i)
        jobs.push_back(Job::Create(std::to_string(i),
                                   [record, i](Job&) { record->Add(std::to_string(i) + "@" + CurrentThreadName()); }));
    JobMgr::Run(JobMgr::IO, jobs);
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return JobMgr::AreDone(jobs); }));
    // Each entry joins the job's number and its thread's name, so one comparison checks both the
    // order and the worker.
    EXPECT_EQ(record->Get(), (std::vector<std::string>{"0@IO[0]", "1@IO[0]", "2@IO[0]"}));
}

TEST_F(JobsTest, ABackgroundPartThatThrowsIsLoggedNotStored)
{
    JobPtr job = Job::Create("thrower", [](Job&) { throw std::runtime_error("background failed"); });
    // A plain bool is enough, as completion listeners run in the engine's step on this thread.
    bool mainRan = false;
    job->_onComplete += Delegate<void(Job&)>([&](Job&) { mainRan = true; });
    JobMgr::Run(JobMgr::Critical, {job});
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return job->IsDone(); }));
    EXPECT_TRUE(mainRan);
    // The exception reaches the log and its counter, but the job still completes, calls its
    // listener and reports no error.
    EXPECT_FALSE(job->IsError());
    EXPECT_EQ(NewExceptions(), 1);
    EXPECT_TRUE(log.Contains("background failed"));
}

TEST_F(JobsTest, CancelAllAndATimeOut)
{
    auto started = std::make_shared<std::atomic<int>>(0);
    // Ends when the terminate flag makes the sleep return false; the count tells how many bodies
    // have started.
    auto waitForTerminate = [started](Job& job) {
        ++*started;
        while (job.SleepUnlessTerminated(60'000)) {
        }
    };
    // The single IO worker runs the first; the second waits in the queue behind it.
    JobPtr running = Job::Create("running", waitForTerminate, [](Job&) {});
    JobPtr queued = Job::Create("queued", waitForTerminate);
    JobMgr::Run(JobMgr::IO, "mine", {running, queued});
    // Cancelling before this point could take the first job out of the queue too, instead of
    // stopping it while it runs.
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return *started == 1; }));
    // Reaches both jobs although they were queued under a tag of their own.
    JobMgr::Cancel(JobMgrInstance::CancelAllTag);
    EXPECT_TRUE(running->_terminate);
    EXPECT_TRUE(queued->_terminate);
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return running->JobState() == Job::State::Done; }));
    EXPECT_FALSE(running->IsTimeouted());
    Steps(3);
    EXPECT_EQ(*started, 1);
    // A job cancelled in the queue doesn't start, so it isn't done even after further frames.
    EXPECT_FALSE(queued->IsDone());

    JobPtr slow = Job::Create("slow", waitForTerminate, [](Job&) {});
    slow->_timeoutInMS = 1000;
    JobMgr::Run(JobMgr::GameLogic, {slow});
    // Only the worker is waited for, so the job's clock stands still until it has started.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         *started < 2 && std::chrono::steady_clock::now() < until;)
        std::this_thread::yield();
    ASSERT_EQ(*started, 2);
    // Uses 500 of the 1000 ms; the next step brings the total to 1100.
    Step(0.5);
    EXPECT_FALSE(slow->IsTimeouted());
    Step(0.6); // more than a second of the job's clock since it started
    EXPECT_TRUE(slow->IsTimeouted());
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return slow->IsDone(); }));
}

TEST_F(JobsTest, TerminationCallbacksMayCallTheJobSystem)
{
    // A termination callback runs a job at the same priority or cancels one, while the job is
    // cancelled from its queue, by its tag while it runs, or by its time-out.
    enum How { CancelQueued, CancelQueuedByTag, CancelRunningByTag, TimeOut };
    for (const How how : {CancelQueued, CancelQueuedByTag, CancelRunningByTag, TimeOut}) {
        auto started = std::make_shared<std::atomic<bool>>(false);
        auto followUpRan = std::make_shared<std::atomic<bool>>(false);
        JobPtr followUp = Job::Create("follow-up", [followUpRan](Job&) { *followUpRan = true; });
        JobPtr other = Job::Create("other", [](Job&) {});
        // Not passed to Run, so jobs that depend on it stay in their queue.
        JobPtr never = Job::Create("never run", [](Job&) {});
        other->SetDependencies({never});
        const bool running = how == CancelRunningByTag || how == TimeOut;
        JobPtr job = Job::Create(
            "cancelled",
            [started](Job& j) {
                *started = true;
                while (j.SleepUnlessTerminated(60'000)) {
                }
            },
            [](Job&) {},
            [followUp, other](Job&) {
                // These calls enter the manager again from within its own cancel or time-out
                // handling. A lock held across the callback could block them and hang the test.
                JobMgr::Run(JobMgr::GameLogic, {followUp});
                JobMgr::Cancel({other});
                JobMgr::Cancel("some other tag");
            });
        if (!running)
            job->SetDependencies({never});
        // Zero leaves the three cancel cases without a time-out, so the callback there can come
        // from the cancel alone.
        job->_timeoutInMS = how == TimeOut ? 1000 : 0;
        // Queued before the job under test, so that the callback finds it waiting when it cancels
        // it.
        JobMgr::Run(JobMgr::GameLogic, {other});
        JobMgr::Run(JobMgr::GameLogic, "mine", {job});
        if (running)
            ASSERT_TRUE(test::PumpUntil(*this, [&] { return started->load(); })) << how;
        if (how == CancelQueued)
            JobMgr::Cancel({job});
        else if (how == TimeOut)
            Step(1.5);
        else
            JobMgr::Cancel("mine");
        // Checked with no pumping in between: the callback must have run by the time the cancel or
        // the step returns.
        EXPECT_TRUE(job->_terminate) << how;
        EXPECT_TRUE(other->_terminate) << how;
        ASSERT_TRUE(test::PumpUntil(*this, [&] { return followUpRan->load(); })) << how;
        // The queued cases are left out, since their job was removed before it could run.
        if (running)
            ASSERT_TRUE(test::PumpUntil(*this, [&] { return job->IsDone(); })) << how;
    }
}

TEST_F(JobsTest, AnIdleLongLastingWorkerIsReusedUnderItsFirstName)
{
    auto record = std::make_shared<Record>();
    auto body = [record](Job&) { record->Add(CurrentThreadName()); };
    JobPtr a = Job::Create("listener", body, [](Job&) {});
    JobMgr::RunLongLastingJob({a});
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return a->IsDone(); }));
    // Created after the first job is done, so that its worker is free; the second entry then shows
    // the old name, not "receiver".
    JobPtr b = Job::Create("receiver", body, [](Job&) {});
    JobMgr::RunLongLastingJob({b});
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return b->IsDone(); }));
    EXPECT_EQ(record->Get(), (std::vector<std::string>{"LongLast [listener]", "LongLast [listener]"}));
}

TEST_F(JobsTest, ShutdownLeavesAStuckWorkerBehindSafely)
{
    // The worker holds its own references to both gates, so they outlast the engine and the
    // modules torn down below.
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<Gate>();
    auto started = std::make_shared<std::atomic<bool>>(false);
    JobPtr stuck = Job::Create(
        "stuck in a call",
        [gate, finished, started](Job&) {
            *started = true;
            gate->Wait(); // ignores the terminate flag
            finished->Open();
        },
        [](Job&) {});
    JobMgr::Run(JobMgr::GameLogic, {stuck});
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return started->load(); }));
    engine->Shutdown(); // about two seconds
    EXPECT_FALSE(JobMgr::DefaultInstance());
    EXPECT_TRUE(log.Contains("failed to termnate job executor: stuck in a call"));
    // The test's references, the engine and the modules all go before the gate opens. TearDown
    // repeats the last two resets, so both must bear a second call.
    stuck.reset();
    engine.reset();
    framework::ResetModules();
    gate->Open(); // the worker now returns into an instance that is gone
    // Keeps the test from ending while the worker is still inside the body.
    finished->Wait();
}

} // namespace
} // namespace zb
