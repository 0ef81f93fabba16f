// Costs of the routine runtime: a step against a bare coroutine resume, sleeping routines, and
// idle workers. Allocations are counted by replacing the global operator new.
#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "framework/jobs/JobMgr.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/update/UpdateMgr.h"

#include "../support/AllocationCount.h"

namespace zb {
namespace {

/// The least coroutine there is: resumes to its next suspension, forever.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // A new frame stops before its body, so creating one runs none of the loop; the first
        // resume enters it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int) noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // A plain handle with no destructor behind it: copying a Bare copies the handle, not the
    // frame, and whoever holds it must destroy the frame exactly once.
    std::coroutine_handle<promise_type> handle;
};

Bare BareLoop()
{
    for (;;)
        co_yield 0;
}

// Yielding nullptr asks for no delay, which keeps each of these routines due in every pass that is
// measured.
Routine Live()
{
    for (;;)
        co_yield nullptr;
}

Routine Asleep()
{
    for (;;)
        co_yield 1000.0f;
}

constexpr int Count = 10'000;

/// Nanoseconds per bare resume over `count` frames.
double BareResumeNs(int count, int rounds)
{
    std::vector<Bare> frames;
    // Growth of the vector moves handles only; the coroutine frames stay where they were
    // allocated. The clock starts after this loop and is read again before the frames are
    // destroyed.
    for (int i = 0; i < count; ++i)
        frames.push_back(BareLoop());
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        for (Bare& b : frames)
            b.handle.resume();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    for (Bare& b : frames)
        b.handle.destroy();
    // The product is taken as a double. With 10,000 frames and 50 rounds, 1 ms in all is 1,000,000
    // ns over 500,000 resumes, or 2 ns each.
    return ns / (double(count) * rounds);
}

void RoutineStepAgainstBareResume(benchmark::State& state)
{
    std::vector<CoroutineHandle> handles;
    for (int i = 0; i < Count; ++i)
        handles.push_back(CoroutineMgr::StartCoroutine(Live()));
    // An untimed pass, so that the cost of the routines' first one stays out of the averages.
    UpdateMgr::RunUpdatePass();
    long allocations = 0;
    double stepNs = 0;
    int passes = 0;
    for (auto _ : state) {
        // The counter is read outside the timed span, and only the differences around each pass
        // are summed, so allocations made elsewhere do not count.
        const long before = g_allocations.load();
        const auto start = std::chrono::steady_clock::now();
        UpdateMgr::RunUpdatePass();
        stepNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        allocations += g_allocations.load() - before;
        ++passes;
    }
    const double bare = BareResumeNs(Count, 50);
    state.counters["step_ns"] = stepNs / (double(Count) * passes);
    state.counters["bare_resume_ns"] = bare;
    // If 10 passes take 2,000,000 ns, a step costs 20 ns; against a bare resume of 2 ns the ratio
    // is 10.
    state.counters["ratio"] = stepNs / (double(Count) * passes) / bare;
    state.counters["allocations_per_pass"] = double(allocations) / passes;
    // Stops the endless routines, which would otherwise never finish by themselves.
    for (const CoroutineHandle& h : handles)
        CoroutineMgr::StopCoroutine(h);
    UpdateMgr::Reset();
}
BENCHMARK(RoutineStepAgainstBareResume)->Unit(benchmark::kMicrosecond);

void PassWithSleepers(benchmark::State& state)
{
    const int sleepers = int(state.range(0));
    std::vector<CoroutineHandle> handles;
    for (int i = 0; i < sleepers; ++i)
        handles.push_back(CoroutineMgr::StartCoroutine(Asleep()));
    for (auto _ : state)
        UpdateMgr::RunUpdatePass();
    for (const CoroutineHandle& h : handles)
        CoroutineMgr::StopCoroutine(h);
    UpdateMgr::Reset();
}
// The same pass with 10 and with 10,000 sleepers: the gap between the two times shows what
// sleeping routines cost.
BENCHMARK(PassWithSleepers)->Arg(10)->Arg(Count)->Unit(benchmark::kNanosecond);

// User plus system time of the whole process, summed over its threads, so the workers' time is
// included while the calling thread sleeps.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void IdleWorkers(benchmark::State& state)
{
    auto jobs = JobMgrInstance::Create("bench");
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the workers reach their waits
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The elapsed time is measured because a sleep may last longer than the 500 ms asked for.
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ProcessCpuSeconds() - before;
    }
    // CPU seconds per wall second, in thousandths: 0.002 s used over 1 s reports 2.
    state.counters["cpu_ms_per_s"] = cpu / wall * 1000;
    jobs->Shutdown();
}
// The count is fixed because the library otherwise repeats until enough CPU time has built up,
// which a sleeping benchmark hardly uses.
BENCHMARK(IdleWorkers)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zb
