// Saving N records through the object store (the queued save and its step: the copy into the cache,
// encoding, scrambling, the durable write) against printing the same JSON with the JSON library plus
// one durable write of it. The store should cost at most three
// times the baseline and grow linearly with N.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "datastore/DatastoreTypes.h"
#include "datastore/GamePrefs.h"
#include "datastore/StoreJsonWriter.h"
#include "datastore/sync/SyncDataNamespace.h"
#include "datastore/sync/SyncDictData.h"
#include "datastore/sync/SyncIntData.h"
#include "datastore/sync/SyncPrimitiveData.h"
#include "framework/reflection/Registration.h"
#include "platform/Log.h"
#include "platform/files/DurableWrite.h"

namespace zb {
namespace {

// A ledger holds one dictionary of entries, which Describe names for the reflection layer.
// Benchmarks get theirs from MakeLedger, which registers the type before the first one is built.
struct Ledger final : SyncDataPlayerNamespace {
    static constexpr const char* kTypeName = "Ledger";
    using Base = SyncDataPlayerNamespace;
    template <class V>
    static void Describe(V& v)
    {
        v("entries", &Ledger::entries);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Ledger>(); }
    std::shared_ptr<SyncDictData> entries = std::make_shared<SyncDictData>();
};

// The initialiser of the static runs on the first call, so the directory is created once and later
// calls return the same path.
std::filesystem::path Folder()
{
    static std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / "zb-bench-store";
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

std::shared_ptr<Ledger> MakeLedger(int n)
{
    // Registration, the log level and the save folder are process-wide, so a static initialiser
    // sets them once, however many benchmarks and sizes call this function.
    static bool registered = [] {
        Log::SetLevel(LogLevel::Error);
        RegisterDatastoreTypes();
        TypeRegistration::Record<Ledger>();
        GamePrefs::SetFolder(Folder().string());
        return true;
    }();
    (void)registered;
    auto ledger = std::make_shared<Ledger>();
    for (int i = 0; i < n; ++i) {
        // Gives each record a distinct text: i = 3 stores "order-23757" under "transaction_3". The
        // product is an int, which holds for i up to 271181, far above the 4000 records used here.
        auto amount = std::make_shared<SyncPrimitiveData<std::string>>("order-" + std::to_string(i * 7919));
        ledger->entries->Add("transaction_" + std::to_string(i), amount);
    }
    return ledger;
}

std::string SaveText(const std::shared_ptr<Ledger>& ledger)
{
    return StoreJson::GetSaveString(RegisteredType<Ledger>(), Value(std::shared_ptr<Reflected>(ledger)));
}

void BM_StoreSave(benchmark::State& state)
{
    // Built before the loop, so making the records is not timed; each iteration saves the same
    // ledger again.
    auto ledger = MakeLedger(int(state.range(0)));
    bool ok = false;
    for (auto _ : state) {
        GamePrefs::Save(ledger, true, [&ok](bool success, const std::string&) { ok = success; });
        GamePrefs::RunDeferredWork(); // applies the save, writes it, then reports
        if (!ok)
            state.SkipWithError("the save was not written");
    }
    state.SetComplexityN(state.range(0));
}

void BM_LibraryPrintAndWrite(benchmark::State& state)
{
    auto ledger = MakeLedger(int(state.range(0)));
    // Parsing the store's own text gives the baseline the same content to print. This happens
    // outside the loop, which leaves only the printing and the write to be timed.
    nlohmann::json doc = nlohmann::json::parse(SaveText(ledger));
    std::string temp = (Folder() / "baseline_temp.bin").string(), target = (Folder() / "baseline.bin").string();
    for (auto _ : state) {
        std::string text = doc.dump();
        // The span only views the characters of text, so text must outlive the write that reads
        // them.
        auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        auto result = WriteDurably(temp, target, bytes, 1);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}

/// Both in turn in each iteration, so that the disk's changing pace weighs on both alike; reports
/// the mean of each and their ratio.
void BM_StoreAgainstBaseline(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    auto ledger = MakeLedger(int(state.range(0)));
    nlohmann::json doc = nlohmann::json::parse(SaveText(ledger));
    std::string temp = (Folder() / "baseline_temp.bin").string(), target = (Folder() / "baseline.bin").string();
    std::chrono::duration<double, std::milli> store{}, baseline{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        GamePrefs::Save(ledger, true);
        // Save only queues the work. Running it before t1 is read is what charges the encoding and
        // the write to the store rather than to the baseline.
        GamePrefs::RunDeferredWork();
        auto t1 = Clock::now();
        // Printing lies between t1 and t2, since the baseline stands for encoding as well as
        // writing.
        std::string text = doc.dump();
        auto result =
            WriteDurably(temp, target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 1);
        benchmark::DoNotOptimize(result);
        auto t2 = Clock::now();
        store += t1 - t0;
        baseline += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["store_ms"] = store.count() / n;
    state.counters["baseline_ms"] = baseline.count() / n;
    // Both sums cover the same iterations, so their ratio equals that of the means: 30 ms against
    // 12 ms over 10 iterations reports 3, 1.2 and 2.5.
    state.counters["ratio"] = store.count() / baseline.count();
}

BENCHMARK(BM_StoreAgainstBaseline)->Arg(1000)->Unit(benchmark::kMillisecond);
// Each size doubles the one before, and the linear fit uses the N that the benchmark sets through
// SetComplexityN.
BENCHMARK(BM_StoreSave)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryPrintAndWrite)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zb

BENCHMARK_MAIN();
