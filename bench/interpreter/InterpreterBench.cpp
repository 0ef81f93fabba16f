// The interpreter's loop against the same loop in C++, its allocations per turn, and how compile
// time grows with the number of statements.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "interpreter/CSharpParser.h"
#include "platform/Clock.h"

namespace {

std::atomic<long> gAllocations{0};

} // namespace

void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using zb::interpreter::CSharpCompiler::Compile;

std::string LoopScript(long turns)
{
    return "int i = 0; int n = " + std::to_string(turns) +
           "; int s = 0; while (i < n) { s = s + i % 7; i++; } return s;";
}

void ScriptLoop(benchmark::State& state)
{
    const long turns = state.range(0);
    auto run = Compile(LoopScript(turns));
    for (auto _ : state)
        benchmark::DoNotOptimize(run());
    state.SetItemsProcessed(state.iterations() * turns);
    // Allocations of one turn: the difference between two runs of different lengths.
    auto shorter = Compile(LoopScript(turns / 2));
    long before = gAllocations.load();
    shorter();
    long half = gAllocations.load() - before;
    before = gAllocations.load();
    run();
    long whole = gAllocations.load() - before;
    state.counters["allocs_per_turn"] = double(whole - half) / double(turns - turns / 2);
}
BENCHMARK(ScriptLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

void NativeLoop(benchmark::State& state)
{
    const long turns = state.range(0);
    for (auto _ : state) {
        volatile int i = 0, n = int(turns), s = 0;
        while (i < n) {
            s = s + i % 7;
            i = i + 1;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(NativeLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

void CompileStatements(benchmark::State& state)
{
    std::string source = "int x = 0; ";
    for (long k = 0; k < state.range(0); ++k)
        source += "x = x + " + std::to_string(k % 10) + "; ";
    source += "return x;";
    for (auto _ : state)
        benchmark::DoNotOptimize(Compile(source));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CompileStatements)->RangeMultiplier(4)->Range(250, 16000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
