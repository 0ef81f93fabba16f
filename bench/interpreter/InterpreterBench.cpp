// The interpreter's loop against the same loop in C++, its allocations per turn, and how compile
// time grows with the number of statements. Then the checked figures: for each kind of long source
// (statements, chains of operators, chains too deep to accept, long dotted names) the time and the
// bytes allocated to compile it, as a ratio between a source and one ten times as long.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "interpreter/CSharpParser.h"
#include "platform/Clock.h"

#include "../support/AllocationCount.h"
#include "../support/Limits.h"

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

std::string Repeat(const std::string& part, long n)
{
    std::string s;
    for (long i = 0; i < n; ++i)
        s += part;
    return s;
}

struct CompileCost {
    double seconds = 0;
    double bytes = 0;
};

/// The fastest of a few compiles of the source, and the bytes one compile allocates; an error of
/// the script counts as a compile.
CompileCost Measure(const std::string& source)
{
    CompileCost cost{1e9, 0};
    for (int round = 0; round < 5; ++round) {
        const uint64_t before = g_allocatedBytes.load();
        const auto start = std::chrono::steady_clock::now();
        try {
            benchmark::DoNotOptimize(Compile(source));
        } catch (const std::exception&) {
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        cost.seconds = std::min(cost.seconds, took.count());
        cost.bytes = double(g_allocatedBytes.load() - before);
    }
    return cost;
}

struct Growth {
    const char* name;
    long n;
    std::function<std::string(long)> source;
};

int CheckGrowth()
{
    const Growth kinds[] = {
        {"statements", 1000,
         [](long n) {
             std::string s = "int x = 0; ";
             for (long k = 0; k < n; ++k)
                 s += "x = x + " + std::to_string(k % 10) + "; ";
             return s + "return x;";
         }},
        {"?: chain", 100,
         [](long n) {
             std::string s = "bool c = false; return ";
             for (long k = 0; k < n; ++k)
                 s += "c ? " + std::to_string(k) + " : ";
             return s + "-1;";
         }},
        {"assignment chain", 100, [](long n) { return "int a = 0; a = " + Repeat("a = ", n) + "1; return a;"; }},
        {"! chain", 100, [](long n) { return "return " + Repeat("!", n) + "true;"; }},
        {"- chain", 100, [](long n) { return "return " + Repeat("- ", n) + "1;"; }},
        {"cast chain", 100, [](long n) { return "return " + Repeat("(int)", n) + "1;"; }},
        {"too deep ! chain", 10000, [](long n) { return Repeat("!", n) + "true"; }},
        {"too deep ?: chain", 10000, [](long n) { return "bool c = true; return " + Repeat("c ? 1 : ", n) + "2;"; }},
        {"too deep assignment chain", 10000, [](long n) { return "int a = 0; a = " + Repeat("a = ", n) + "1;"; }},
        {"dotted unknown name", 1000, [](long n) { return "a" + Repeat(".a", n); }},
    };
    Limits limits;
    for (const Growth& g : kinds) {
        const CompileCost small = Measure(g.source(g.n)), large = Measure(g.source(g.n * 10));
        const std::string name = std::string(g.name) + " " + std::to_string(g.n) + " to " + std::to_string(g.n * 10);
        limits.AtMost(name + ": time x", small.seconds > 0 ? large.seconds / small.seconds : -1, 15);
        limits.AtMost(name + ": bytes x", small.bytes > 0 ? large.bytes / small.bytes : -1, 15);
    }
    return limits.Report();
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return CheckGrowth();
}
