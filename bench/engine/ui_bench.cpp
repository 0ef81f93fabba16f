// Screen UI per frame: an unchanged canvas of 200 widgets, and recycling lists of 20 and 10,000 rows.
// Allocations are counted by replacing the global operator new in this executable.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSubmit.h"
#include "platform/Clock.h"

#include "../support/AllocationCount.h"

namespace zb {
namespace {

/// A headless engine with the event system and one canvas.
struct UiWorld {
    VirtualClock clock;
    std::unique_ptr<Engine> engine;
    Ref<Canvas> canvas;

    UiWorld()
    {
        Clock::Install(&clock);
        Screen::Set({1080, 1920}, 1);
        engine = std::make_unique<Engine>();
        engine->AddSystem(std::make_unique<EventSystem>());
        engine->GetScene().Register(0, "bench", [] {});
        engine->Boot(0);
        auto root = SceneObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
    }
    ~UiWorld()
    {
        engine->Shutdown();
        engine.reset();
        Clock::Install(nullptr);
    }
    /// One frame as the game runs it: the engine's step, then what the renderer reads.
    void Frame()
    {
        clock.Advance(1.0 / 30);
        engine->Step();
        benchmark::DoNotOptimize(UiSubmit::Collect().data());
    }
};

void UnchangedCanvas(benchmark::State& state)
{
    UiWorld world;
    SceneObject& root = world.canvas->Owner();
    for (int i = 0; i < 100; ++i) { // 100 buttons with a label each: 200 widgets
        auto rt = CreateUiObject("button", root);
        rt->Place({0, 1}, {float(i % 10) * 70, -float(i / 10) * 120}, {64, 100});
        rt->Owner().AddComponent<ImageView>();
        rt->Owner().AddComponent<Button>();
        auto label = CreateUiObject("label", rt->Owner());
        label->Stretch();
        label->Owner().AddComponent<Text>()->SetText("Buy " + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i)
        world.Frame();
    const uint64_t rebuilds = world.canvas->RebuildCount();
    const uint64_t before = g_allocations.load();
    for (auto _ : state)
        world.Frame();
    const double frames = double(state.iterations());
    state.counters["allocations/frame"] = double(g_allocations.load() - before) / frames;
    state.counters["rebuilds"] = double(world.canvas->RebuildCount() - rebuilds);
}
BENCHMARK(UnchangedCanvas);

/// The canvas's own share of such a frame: checking 200 unchanged widgets for changes.
void UnchangedCanvasRefresh(benchmark::State& state)
{
    UiWorld world;
    for (int i = 0; i < 200; ++i)
        CreateUiObject("image", world.canvas->Owner())->Owner().AddComponent<ImageView>();
    world.Frame();
    const uint64_t before = g_allocations.load();
    for (auto _ : state)
        world.canvas->Refresh();
    state.counters["allocations"] = double(g_allocations.load() - before);
}
BENCHMARK(UnchangedCanvasRefresh);

void ScrollingList(benchmark::State& state)
{
    const int rows = int(state.range(0));
    UiWorld world;
    auto view = CreateUiObject("list", world.canvas->Owner());
    view->Place({0.5f, 0.5f}, {0, 0}, {720, 640}); // ten rows show at a time
    view->Owner().AddComponent<ImageView>();
    auto scroll = view->Owner().AddComponent<ScrollView>();
    auto content = CreateUiObject("content", view->Owner());
    scroll->SetContent(content);
    scroll->SetInertia(false);
    scroll->SetBounds(ScrollView::Bounds::Unrestricted);
    auto list = view->Owner().AddComponent<RecyclingList>();
    list->Setup(
        scroll,
        [](SceneObject& parent) {
            auto row = CreateUiObject("row", parent);
            row->Owner().AddComponent<ImageView>();
            auto label = CreateUiObject("label", row->Owner());
            label->Stretch();
            label->Owner().AddComponent<Text>();
            return row->OwnerRef();
        },
        [](SceneObject& row, int index) {
            row.transform().Child(0).Owner().GetComponent<Text>()->SetText(index % 2 ? "odd row" : "even row");
        });
    list->SetRowHeight(64);
    list->SetCount(rows);
    for (int i = 0; i < 3; ++i)
        world.Frame();
    // Scrolls 16 points a frame back and forth over the first 20 rows, so both lists do the same work.
    float offset = 0, step = 16;
    for (auto _ : state) {
        offset += step;
        if (offset <= 0 || offset >= 640)
            step = -step;
        content->SetAnchoredPosition({0, offset});
        world.Frame();
    }
    state.counters["row objects"] = list->RowObjectCount();
}
BENCHMARK(ScrollingList)->Arg(20)->Arg(10000);

} // namespace
} // namespace zb

BENCHMARK_MAIN();
