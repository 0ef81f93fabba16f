// Two figures that must scale, printed and checked after the benchmarks (the program fails on a
// miss): a pass in which every routine ends costs at most twice as much per routine with 100,000
// routines as with 10,000; and a chain of a million jobs, each depending on the one before, is
// finished and released on a thread with a small stack, so any release or check that recursed
// with the chain's length would overflow it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <pthread.h>

#include <benchmark/benchmark.h>

#include "framework/jobs/JobMgr.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/update/UpdateMgr.h"

namespace zb {
namespace {

Routine EndsInItsNextStep()
{
    co_yield nullptr;
}

/// Nanoseconds per routine of the one pass in which all `count` routines end; the least of a few.
double EndingPassNsPerRoutine(int count)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        std::vector<CoroutineHandle> handles;
        handles.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            handles.push_back(CoroutineMgr::StartCoroutine(EndsInItsNextStep()));
        const auto start = std::chrono::steady_clock::now();
        UpdateMgr::RunUpdatePass();
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ns / count);
        UpdateMgr::Reset();
    }
    return best;
}

constexpr int ChainLength = 1'000'000;
constexpr size_t SmallStack = 256 * 1024;

struct ChainFigures {
    double runMs = 0, releaseMs = 0, unrunReleaseMs = 0;
    bool allDone = false;
};

/// Runs a chain of main-thread-only jobs through an instance and pumps it, then lets go of it;
/// then builds a chain that never runs and lets go of that.
void* ChainOnSmallStack(void* out)
{
    auto& figures = *static_cast<ChainFigures*>(out);
    auto jobs = JobMgrInstance::Create("chain");
    {
        const auto start = std::chrono::steady_clock::now();
        JobPtr last;
        for (int i = 0; i < ChainLength; ++i) {
            JobPtr job = Job::Create("link", nullptr, [](Job&) {});
            if (last)
                job->SetDependencies({last});
            jobs->Run({job});
            last = std::move(job);
        }
        jobs->Update();
        figures.allDone = last->IsDone();
        figures.runMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const auto release = std::chrono::steady_clock::now();
        last.reset();
        figures.releaseMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - release).count();
    }
    {
        JobPtr last;
        for (int i = 0; i < ChainLength; ++i) {
            JobPtr job = Job::Create("link", [](Job&) {});
            if (last)
                job->SetDependencies({last});
            last = std::move(job);
        }
        const auto release = std::chrono::steady_clock::now();
        last.reset();
        figures.unrunReleaseMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - release).count();
    }
    jobs->Shutdown();
    return nullptr;
}

bool CheckEndingPasses()
{
    const double small = EndingPassNsPerRoutine(10'000);
    const double large = EndingPassNsPerRoutine(100'000);
    const bool ok = large <= 2 * small;
    std::printf("pass in which every routine ends: %.1f ns a routine of 10,000, %.1f ns of 100,000 (%.2fx, at most "
                "2x): %s\n",
                small, large, large / small, ok ? "ok" : "MISS");
    return ok;
}

bool CheckChainRelease()
{
    ChainFigures figures;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, SmallStack);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attr, &ChainOnSmallStack, &figures) == 0;
    pthread_attr_destroy(&attr);
    if (!started) {
        std::printf("chain of a million jobs: no thread could be started: MISS\n");
        return false;
    }
    pthread_join(thread, nullptr);
    std::printf("chain of a million jobs on a %zu KiB stack: run and pumped in %.0f ms, released in %.1f ms; never "
                "run, released in %.0f ms: %s\n",
                SmallStack / 1024, figures.runMs, figures.releaseMs, figures.unrunReleaseMs,
                figures.allDone ? "ok" : "MISS (not done)");
    return figures.allDone;
}

} // namespace
} // namespace zb

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool passes = zb::CheckEndingPasses();
    const bool chain = zb::CheckChainRelease();
    return passes && chain ? 0 : 1;
}
