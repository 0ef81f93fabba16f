#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/routines/ThreadSwitch.h"
#include "framework/threads/ThreadMgr.h"
#include "framework/threads/ThreadName.h"
#include "framework/update/UpdateMgr.h"

namespace zb {
namespace {

using ThreadSwitchTest = test::FrameworkTest;

struct Trace {
    std::string worker, back;
    bool workerIsMain = true, backIsMain = false, cleanupOnMain = false;
};

Routine GoesToIOAndBack(std::shared_ptr<Trace> trace)
{
    CoroutineMgr::RegisterCleanup([trace] { trace->cleanupOnMain = ThreadMgr::IsMainThread(); });
    co_yield SwitchToBackgroundThread(0, JobMgr::IO);
    trace->workerIsMain = ThreadMgr::IsMainThread();
    trace->worker = CurrentThreadName();
    co_yield SwitchToBackgroundThread(); // already on a worker: goes on there
    co_yield 0.001f;
    CoroutineMgr::SetReturnValue(42);
    co_yield SwitchToMainThread();
    trace->backIsMain = ThreadMgr::IsMainThread();
    co_yield SwitchToMainThread(); // on the main thread: the next pass
}

TEST_F(ThreadSwitchTest, ARoutineRunsItsMiddleOnAWorkerAndComesBack)
{
    auto trace = std::make_shared<Trace>();
    CoroutineHandle h = CoroutineMgr::StartCoroutine(GoesToIOAndBack(trace));
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return h.IsDone(); }));
    EXPECT_FALSE(trace->workerIsMain);
    EXPECT_EQ(trace->worker, "IO[0]");
    EXPECT_TRUE(trace->backIsMain);
    EXPECT_TRUE(trace->cleanupOnMain);
    EXPECT_EQ(h.Result<int>(), 42);
}

TEST_F(ThreadSwitchTest, AWorkerSleepsTheDelayAStepYields)
{
    struct Case {
        float delay;
        int ms;
    };
    const Case cases[] = {{0.5f, 500},
                          {0, 0},
                          {-1, 1},
                          {std::nanf(""), 1},
                          {1e30f, 2147483647},
                          {std::numeric_limits<float>::infinity(), 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(SwitchToBackgroundThread::SleepMilliseconds(c.delay), c.ms) << c.delay;
}

/// Waits on a worker until its job has been terminated, then sleeps a delay and notes how long.
Routine SleepsAfterItsJobEnds(std::shared_ptr<std::atomic<int>> stage, std::shared_ptr<double> sleptMs)
{
    co_yield SwitchToBackgroundThread(0, JobMgr::GameLogic);
    *stage = 1;
    while (*stage != 2)
        co_yield 0.001f;
    const auto start = std::chrono::steady_clock::now();
    co_yield 0.1f;
    *sleptMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    co_yield SwitchToMainThread();
}

TEST_F(ThreadSwitchTest, ATerminatedSwitchStillSleepsItsDelays)
{
    auto stage = std::make_shared<std::atomic<int>>(0);
    auto sleptMs = std::make_shared<double>(0);
    CoroutineHandle h = CoroutineMgr::StartCoroutine(SleepsAfterItsJobEnds(stage, sleptMs));
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return *stage == 1; }));
    JobMgr::Cancel(JobMgrInstance::CancelAllTag); // terminates the switch's job; its steps go on
    *stage = 2;
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return h.IsDone(); }));
    EXPECT_GE(*sleptMs, 100.0) << "a sleep is never shorter than asked; a cut one returns at once";
}

Routine ThrowsOnAWorker(std::shared_ptr<std::string> got)
{
    CoroutineMgr::RegisterCleanup(CleanupWithException(
        [got](const std::exception_ptr& e) { *got = e && ThreadMgr::IsMainThread() ? "exception on main" : "wrong"; }));
    co_yield SwitchToBackgroundThread(0, JobMgr::GameLogic);
    throw std::runtime_error("worker step failed");
}

TEST_F(ThreadSwitchTest, AWorkerStepThatThrowsIsLoggedOnHandBack)
{
    auto got = std::make_shared<std::string>();
    CoroutineHandle h = CoroutineMgr::StartCoroutine(ThrowsOnAWorker(got));
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return !got->empty(); }));
    EXPECT_EQ(*got, "exception on main");
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(log.Contains("worker step failed"));
    EXPECT_EQ(NewExceptions(), 1);
}

Routine SpinsOnAWorker(std::shared_ptr<std::atomic<bool>> onWorker, std::shared_ptr<std::string> cleanup)
{
    CoroutineMgr::RegisterCleanup([cleanup] { *cleanup = ThreadMgr::IsMainThread() ? "main" : "worker"; });
    co_yield SwitchToBackgroundThread(0, JobMgr::Critical);
    for (;;) {
        *onWorker = true;
        co_yield nullptr;
    }
}

TEST_F(ThreadSwitchTest, StoppedWhileAWorkerRunsIt)
{
    auto onWorker = std::make_shared<std::atomic<bool>>(false);
    auto cleanup = std::make_shared<std::string>();
    CoroutineHandle h = CoroutineMgr::StartCoroutine(SpinsOnAWorker(onWorker, cleanup));
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return onWorker->load(); }));
    CoroutineMgr::StopCoroutine(h);
    EXPECT_TRUE(h.IsDone());
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return !cleanup->empty(); }));
    EXPECT_EQ(*cleanup, "main");
}

struct StressCounters {
    std::atomic<int> cleanups{0}, cleanupsOffMain{0}, finished{0};
};

Routine Wanders(std::shared_ptr<StressCounters> counters, uint32_t seed)
{
    CoroutineMgr::RegisterCleanup([counters] {
        ++counters->cleanups;
        if (!ThreadMgr::IsMainThread())
            ++counters->cleanupsOffMain;
    });
    std::mt19937 random(seed);
    const int moves = 5 + int(random() % 20);
    for (int i = 0; i < moves; ++i) {
        switch (random() % 5) {
        case 0:
            co_yield SwitchToBackgroundThread(0, int(random() % 4));
            break;
        case 1:
            co_yield SwitchToMainThread();
            break;
        case 2:
            co_yield nullptr;
            break;
        case 3:
            co_yield 0.001f;
            break;
        default:
            CoroutineMgr::SetReturnValue(i);
            co_yield -1.0f;
        }
    }
    ++counters->finished;
}

TEST_F(ThreadSwitchTest, SeededStressOfSwitchesStopsAndShutdown)
{
    auto counters = std::make_shared<StressCounters>();
    std::mt19937 random(20260101);
    std::vector<CoroutineHandle> handles;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 8; ++i)
            handles.push_back(CoroutineMgr::StartCoroutine(Wanders(counters, uint32_t(random()))));
        if (!handles.empty() && random() % 2)
            CoroutineMgr::StopCoroutine(handles[random() % handles.size()]);
        if (random() % 7 == 0)
            UpdateMgr::StopAllCoroutines();
        Step(0.01);
        std::this_thread::yield();
    }
    int over = 0;
    for (const CoroutineHandle& h : handles)
        over += h.IsOver();
    EXPECT_LE(counters->cleanups.load(), int(handles.size()));
    engine.reset(); // shuts the job system down with routines still out on workers
    framework::ResetModules();
    EXPECT_EQ(counters->cleanupsOffMain.load(), 0);
    EXPECT_GT(over, 0);
}

} // namespace
} // namespace zb
