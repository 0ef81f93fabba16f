// A frame of 1,000 moving objects: its cost, and that it makes no heap allocation in our code.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "platform/Clock.h"

namespace {
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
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

namespace zb {
namespace {

class Spinner : public Component {
protected:
    void Update() override { transform().Rotate({0, 90 * Time::deltaTime(), 0}); }
};

void BM_FrameOf1000Objects(benchmark::State& state)
{
    VirtualClock clock;
    Clock::Install(&clock);
    {
        Engine engine;
        engine.GetScene().Register(0, "bench", [] {
            for (int i = 0; i < 1000; ++i) {
                auto object = SceneObject::Create("spinner");
                object->transform().SetPosition({float(i % 40), 0, float(i / 40)});
                object->AddComponent<Spinner>();
            }
        });
        engine.Boot(0);
        for (int i = 0; i < 3; ++i) {
            clock.Advance(1.0 / 30);
            engine.Step();
        }
        const long before = g_allocations.load();
        long frames = 0;
        for (auto _ : state) {
            clock.Advance(1.0 / 30);
            engine.Step();
            ++frames;
        }
        state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames);
    }
    Clock::Install(nullptr);
}
BENCHMARK(BM_FrameOf1000Objects);

} // namespace
} // namespace zb

BENCHMARK_MAIN();
