#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/threads/ThreadPool.h"

namespace zb {
namespace {

using ThreadPoolTest = test::FrameworkTest;

TEST(AutoManualResetEvent, ATimedWaitGivesFalseWhenNobodySetsIt)
{
    threading::AutoManualResetEvent event;
    EXPECT_FALSE(event.WaitOne(10));
    event.Set();
    EXPECT_TRUE(event.WaitOne(10));
    EXPECT_FALSE(event.WaitOne(1)); // the auto-reset signal was taken
    event.SetAutoResetEnabled(false);
    event.Set();
    EXPECT_TRUE(event.WaitOne(1));
    EXPECT_TRUE(event.WaitOne(1)); // manual: stays set
    EXPECT_TRUE(event.Reset());
    EXPECT_FALSE(event.WaitOne(1));
}

TEST(PoolJob, OrderByWaitThenLargerPriority)
{
    auto low = threading::Jobs::Create([] {}, 1);
    auto high = threading::Jobs::Create([] {}, 5);
    EXPECT_EQ(low->CompareTo(*high), 1);
    EXPECT_EQ(high->CompareTo(*low), -1);
    auto wrapped = threading::Jobs::Create([]() -> std::any { return 1; }, [](std::any) {}, 3);
    EXPECT_TRUE(wrapped->NeedsPostProcessing());
    EXPECT_EQ(wrapped->priority, 3);
    EXPECT_EQ(wrapped->waitTime, 0);
    EXPECT_THROW(threading::JobProcessor("none", 0), std::invalid_argument);
}

TEST_F(ThreadPoolTest, PoolsRunJobsAndHandResultsToTheMainThread)
{
    threading::JobManager::StartThreadPool("work", 2);
    auto ran = std::make_shared<std::atomic<int>>(0);
    int handedBack = 0;
    EXPECT_TRUE(threading::JobManager::EnqueueToPool("work", threading::Jobs::Create([ran] { ++*ran; })));
    EXPECT_TRUE(threading::JobManager::EnqueueToPool(
        "work", threading::Jobs::Create([]() -> std::any { return 41; },
                                        [&](std::any v) { handedBack = std::any_cast<int>(v) + 1; })));
    EXPECT_TRUE(threading::JobManager::EnqueueToPool(
        "work", threading::Jobs::Create([] { throw std::runtime_error("pool job failed"); },
                                        [] { return std::string("extra info"); })));
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return *ran == 1 && handedBack == 42; }));
    EXPECT_FALSE(threading::JobManager::EnqueueToPool("missing", threading::Jobs::Create([] {})));
    EXPECT_TRUE(log.Contains("Unable to enqueue job because pool \"missing\" doesn't exist!"));
    threading::JobManager::StaticCleanup();

    threading::JobProcessor processor("solo");
    processor.Dispose();
    EXPECT_FALSE(processor.Enqueue(threading::Jobs::Create([] {})));
}

TEST_F(ThreadPoolTest, DisposingWaitsForTheJobsUnderWay)
{
    // Nothing of a pool may still run once it is gone: at the end of the process the log it would
    // write to is gone too.
    threading::JobProcessor processor("busy", 2);
    auto started = std::make_shared<std::atomic<int>>(0);
    auto finished = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 2; ++i)
        processor.Enqueue(threading::Jobs::Create([started, finished] {
            ++*started;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            ++*finished;
        }));
    while (*started < 2)
        std::this_thread::yield();
    processor.Dispose();
    EXPECT_EQ(*finished, 2);
}

TEST_F(ThreadPoolTest, ADelayedJobWaitsForTheTickCount)
{
    threading::JobProcessor processor("delayed");
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto job = threading::Jobs::Create([ran] { *ran = true; });
    job->Wait(500);
    processor.Enqueue(job);
    Steps(3, 0.1); // 300 ms on the installed clock
    EXPECT_FALSE(ran->load());
    clock.Advance(0.3);
    processor.Enqueue(threading::Jobs::Create([] {})); // wakes the waiting thread early
    ASSERT_TRUE(test::PumpUntil(*this, [&] { return ran->load(); }));
}

} // namespace
} // namespace zb
