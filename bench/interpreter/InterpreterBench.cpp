// The interpreter's loop against the same loop in C++, its allocations per turn, and how compile
// time grows with the number of statements.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "interpreter/CSharpParser.h"
#include "platform/Clock.h"

#include "../support/AllocationCount.h"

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
    uint64_t before = g_allocations.load();
    shorter();
    const auto half = int64_t(g_allocations.load() - before);
    before = g_allocations.load();
    run();
    const auto whole = int64_t(g_allocations.load() - before);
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
