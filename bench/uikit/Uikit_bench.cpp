// The batch renderer with 500 moving parts drawn for real (one draw call, no rebuild), and what the
// performance overlay adds to a frame outside GL.
#include <cmath>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "framework/modules/Modules.h"
#include "platform/Clock.h"
#include "platform/sdl/SdlWindow.h"
#include "scenes/debug/PerformanceOverlay.h"
#include "uikit/batch/BatchComponent.h"
#include "uikit/batch/BatchRenderer.h"

namespace zb {
namespace {

/// An engine with the framework's modules on a virtual clock; a window and renderer when asked.
struct Bench {
    explicit Bench(bool gl)
    {
        // The virtual clock is in place before the engine and its modules are built, so they never
        // start on another one.
        Clock::Install(&clock);
        if (gl) {
            // SDL reads this variable when its video starts, so it must be set before the window
            // is made. It replaces any value from the environment.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            window = std::make_unique<SdlWindow>(SdlWindowOptions{"bench", false, glm::ivec2{360, 640}, false});
        }
        engine = std::make_unique<Engine>();
        if (gl) {
            // The engine owns the renderer; the bench keeps a plain pointer, which stays null
            // without GL.
            renderer = &engine->AddSystem(std::make_unique<Renderer>(window.get()));
            engine->SetWindow(window.get());
            engine->SetRendering(true);
        }
        engine->GetScene().Register(0, "bench", [] {});
        framework::InstallModules(*engine);
        engine->Boot(0);
        Step();
        auto camera = SceneObject::Create("camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -30});
        camera->AddComponent<Camera>();
    }
    // The order matters: the engine shuts down and is destroyed while the window and the clock
    // still exist, then the modules are reset. The clock is uninstalled last, before the member it
    // points to dies.
    ~Bench()
    {
        engine->Shutdown();
        engine.reset();
        framework::ResetModules();
        Clock::Install(nullptr);
    }
    void Step()
    {
        // Each frame advances time by a fixed sixtieth of a second, however long it really took.
        clock.Advance(1.0 / 60.0);
        engine->Step();
    }

    VirtualClock clock;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

void BM_BatchOf500MovingParts(benchmark::State& state)
{
    Bench bench(true);
    auto root = SceneObject::Create("batch");
    root->AddComponent<SkinnedMeshRenderer>();
    auto batch = root->AddComponent<BatchRenderer>();
    std::vector<Ref<SceneObject>> parts;
    for (int i = 0; i < 500; ++i) {
        auto part = SceneObject::Create("part", &root->transform());
        // A grid of 25 columns and 20 rows around the origin: part 27 is in column 2, row 1, at
        // (-10, -9).
        part->transform().SetLocalPosition({float(i % 25) - 12, float(i / 25) - 10, 0});
        part->transform().SetLocalScale(Vec3(0.8f));
        part->AddComponent<BatchQuad>();
        parts.push_back(part);
    }
    // Two untimed frames let the batch be built before its rebuild count is taken as the baseline.
    bench.Step();
    bench.Step();
    const int rebuilds = batch->RegenerateCount();
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        // Each part sways up to 0.3 about its column, with its index as phase, so neighbours move
        // differently. Setting the positions is part of the timed work.
        for (size_t i = 0; i < parts.size(); ++i)
            parts[i]->transform().SetLocalPosition(
                {float(i % 25) - 12 + std::sin(t + float(i)) * 0.3f, float(i / 25) - 10, 0});
        bench.Step();
    }
    // Taken from the renderer after the last frame, not summed over the run.
    state.counters["drawCalls"] = double(bench.renderer->Stats().drawCalls);
    state.counters["rebuilds"] = double(batch->RegenerateCount() - rebuilds);
    state.counters["parts"] = double(batch->_batchComps.size());
}
BENCHMARK(BM_BatchOf500MovingParts)->Unit(benchmark::kMillisecond);

/// A frame of an empty scene, with the overlay (1) or without (0); no GL.
void BM_FrameOutsideGl(benchmark::State& state)
{
    Bench bench(false);
    // The overlay is built after the bench, since it needs a running engine.
    if (state.range(0))
        BuildPerformanceOverlay();
    for (int i = 0; i < 10; ++i)
        bench.Step();
    for (auto _ : state)
        bench.Step();
}
// The overlay's cost is the time for argument 1 less the time for argument 0.
BENCHMARK(BM_FrameOutsideGl)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zb

BENCHMARK_MAIN();
