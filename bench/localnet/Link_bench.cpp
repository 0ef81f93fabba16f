// Costs of the local network link: parsing a 1 MiB frame, in one piece and as a stream of socket
// reads, against one copy of its bytes; and a frame of the engine with an idle link against one
// without it.
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "framework/modules/ModuleComponent.h"
#include "framework/modules/Modules.h"
#include "framework/modules/ZenthoModuleManager.h"
#include "localnet/FrameBytes.h"
#include "localnet/LocalNetModules.h"
#include "localnet/NetworkData.h"
#include "localnet/StreamFrameReader.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/net/Socket.h"

namespace zb {
namespace {

constexpr size_t kMiB = 1 << 20;

const std::vector<uint8_t>& OneMiBFrame()
{
    static const std::vector<uint8_t> frame = test::FrameBytes("json", "bytes", "bulk", std::string(kMiB, 'z'));
    return frame;
}

void BM_CopyOneMiB(benchmark::State& state)
{
    const auto& frame = OneMiBFrame();
    for (auto _ : state) {
        auto copy = std::make_shared<std::vector<uint8_t>>(frame.size());
        std::memcpy(copy->data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(copy->data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMiB));
}
BENCHMARK(BM_CopyOneMiB);

void BM_ParseOneMiBFrame(benchmark::State& state)
{
    const auto& frame = OneMiBFrame();
    for (auto _ : state) {
        NetworkData data;
        data.ReceiveData(frame, 0);
        if (!data.IsDone())
            state.SkipWithError("the frame did not finish");
        benchmark::DoNotOptimize(data.Buffer()->data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMiB));
}
BENCHMARK(BM_ParseOneMiBFrame);

/// The stream loop's path: reads of at most 1,500 bytes.
void BM_StreamOneMiBFrame(benchmark::State& state)
{
    const auto& frame = OneMiBFrame();
    for (auto _ : state) {
        StreamFrameReader reader;
        int frames = 0;
        for (size_t i = 0; i < frame.size(); i += 1500)
            reader.Feed(frame.data() + i, int(std::min<size_t>(1500, frame.size() - i)),
                        [&](std::shared_ptr<NetworkData>) { ++frames; });
        if (frames != 1)
            state.SkipWithError("the frame did not finish");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMiB));
}
BENCHMARK(BM_StreamOneMiBFrame);

/// One engine frame with the framework's modules, and with or without an idle link on loopback.
void BM_IdleFrame(benchmark::State& state)
{
    Log::SetLevel(LogLevel::Error);
    VirtualClock clock;
    Clock::Install(&clock);
    {
        Engine engine;
        engine.GetScene().Register(0, "empty", [] {});
        framework::InstallModules(engine);
        if (state.range(0) == 2) {
            // What the link's modules add to the scene, without the link: two objects, one component.
            engine.AddBeforeFirstScene([] {
                ZenthoModuleManager::RegisterModule("LocalNetwork");
                ZenthoModuleManager::RegisterModule("DebugNetwork")->AddComponent<OnApplicationPauseCaller>();
            });
        } else if (state.range(0)) {
            auto probe = net::Socket::Create(net::Socket::Kind::Tcp);
            probe->Bind({net::IPv4Address::Loopback(), 0});
            LocalNetOptions options;
            options.port = options.editorPort = probe->LocalEndPoint()->port;
            probe.reset();
            InstallLocalNetwork(engine, options);
        }
        engine.Boot(0);
        engine.Step();
        for (auto _ : state) {
            clock.Advance(1.0 / 30.0);
            engine.Step();
        }
        engine.Shutdown();
    }
    framework::ResetModules();
    Clock::Install(nullptr);
    const char* labels[] = {"without the link", "with the link", "the link's two objects without the link"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(1)->Arg(2);

} // namespace
} // namespace zb

BENCHMARK_MAIN();
