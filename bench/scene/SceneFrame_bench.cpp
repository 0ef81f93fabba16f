// A frame of 1,000 moving objects: its cost, and that it makes no heap allocation in our code.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiLayerRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "platform/Clock.h"

#include "../support/AllocationCount.h"

namespace zb {
namespace {

class Spinner : public Component {
protected:
    // The turn is scaled by the frame's time, 90 a second, so a step of 1/30 s turns each object
    // by 3 and no transform stays still between frames.
    void Update() override { transform().Rotate({0, 90 * Time::deltaTime(), 0}); }
};

/// 100 rounded buttons with a label each: 200 widgets that do not change.
void BuildCanvas()
{
    auto root = SceneObject::Create("canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    const Sprite rounded = SpriteFactory::Ui().RoundedRect(20);
    for (int i = 0; i < 100; ++i) {
        auto button = CreateUiObject("button", *root);
        // Five columns, filled row by row; i / 5 divides as integers before the cast, so button 57
        // is in column 2, row 11, at x = 20 + 280 = 300 and y = 20 + 682 = 702.
        button->Place({0, 0}, {20 + float(i % 5) * 140, 20 + float(i / 5) * 62}, {130, 56});
        auto image = button->Owner().AddComponent<ImageView>();
        image->SetSprite(rounded);
        image->SetType(ImageView::Type::Sliced);
        auto label = CreateUiObject("label", button->Owner());
        label->Stretch();
        label->Owner().AddComponent<Text>()->SetText("Buy " + std::to_string(i));
    }
}

// Sums the commands that the registered layers' lists hold at the moment of the call, so it has to
// follow a Step and run while the engine still exists.
uint32_t UiDrawCalls()
{
    uint32_t calls = 0;
    for (const auto& layer : UiLayerRegistry::Layers())
        calls += uint32_t(layer.list->Commands().size());
    return calls;
}

void BM_FrameOf1000ObjectsAnd200Widgets(benchmark::State& state)
{
    VirtualClock clock;
    // The engine lives in the inner block so that it is destroyed before the clock is uninstalled,
    // and the clock, a local, outlives both.
    Clock::Install(&clock);
    {
        Engine engine;
        engine.AddSystem(std::make_unique<EventSystem>());
        engine.AddSystem(std::make_unique<Renderer>());
        engine.SetRendering(true);
        engine.GetScene().Register(0, "bench", [] {
            for (int i = 0; i < 1000; ++i) {
                auto object = SceneObject::Create("spinner");
                // A grid 40 wide and 25 deep: object 999 stands at x = 39, z = 24.
                object->transform().SetPosition({float(i % 40), 0, float(i / 40)});
                object->AddComponent<Spinner>();
            }
            BuildCanvas();
        });
        engine.Boot(0);
        // Three frames run before the counter is read, which keeps the allocations of booting and
        // of the first frames out of the figure.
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
        // Divided as doubles, so even rare allocations show: 5 in 1,000 frames give 0.005, not 0.
        state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames);
        state.counters["ui_draw_calls"] = UiDrawCalls();
    }
    Clock::Install(nullptr);
}
BENCHMARK(BM_FrameOf1000ObjectsAnd200Widgets);

} // namespace
} // namespace zb

BENCHMARK_MAIN();
