// What a game-server request costs beyond the exchange itself: a bare libcurl exchange with a
// loopback server on the calling thread, against the same exchange as a typed request through the
// network manager, the IO worker and the hand-back, with the engine running frames at 30 a second.
// Counters of the request: "frames" from the frame that issued it to the frame that saw it done,
// "main_ms" the main thread's CPU time in those frames beyond what idle frames take.
#include <httplib.h>
#include <time.h>

#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

#include "datastore/DeviceID.h"
#include "engine/Engine.h"
#include "framework/modules/Modules.h"
#include "net/AwsNetworkRequest.h"
#include "net/NetworkMgr.h"
#include "platform/Log.h"
#include "platform/http/HttpClient.h"

namespace {

using namespace zb;

struct PlayerModel {
    static constexpr const char* kTypeName = "PlayerModel";
    int64_t sc_bank = 0;
    int64_t gems = 0;

    template <class V>
    static void Describe(V& v)
    {
        v("sc_bank", &PlayerModel::sc_bank);
        v("gems", &PlayerModel::gems);
    }
};

constexpr const char* kReply = R"({"sc_bank":123456789,"gems":42})";

/// A loopback server that answers every GET under /zipquell/ with a small player.
class Loopback {
public:
    Loopback()
    {
        _server.set_tcp_nodelay(true);
        _server.set_keep_alive_max_count(1'000'000);
        _server.Get("/zipquell/(.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kReply, "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::yield();
    }
    ~Loopback()
    {
        _server.stop();
        _thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port) + "/zipquell/"; }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BareCurlExchange(benchmark::State& state)
{
    Log::SetLevel(LogLevel::Warning);
    Loopback loopback;
    auto client = MakeCurlHttpClient();
    HttpRequest request;
    request.url = loopback.Base() + "ping?userId=bench&gameId=nomlet";
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer "}};
    for (auto _ : state) {
        HttpResult result = client->Send(request);
        if (result.status != 200)
            state.SkipWithError("the exchange failed");
    }
}
BENCHMARK(BareCurlExchange)->Unit(benchmark::kMillisecond);

/// The engine with the framework booted, frames paced at 30 a second on the system clock.
class Game {
public:
    explicit Game(const std::string& base) : _folder(std::filesystem::temp_directory_path() / "zb-bench-net")
    {
        DeviceID::Configure(_folder);
        NetworkConfig config;
        config._prodBaseUrl = base;
        NetworkMgr::SetDefaultConfiguration(config);
        _engine.GetScene().Register(0, "bench", [] {});
        framework::InstallModules(_engine);
        _engine.Boot(0);
        NetworkMgr::Startup();
        _next = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i)
            Frame();
        const double before = ThreadCpuMs();
        for (int i = 0; i < 30; ++i)
            Frame();
        idleFrameMs = (ThreadCpuMs() - before) / 30;
    }
    ~Game()
    {
        _engine.Shutdown();
        framework::ResetModules();
        NetworkMgr::SetDefaultConfiguration({});
        DeviceID::Configure({});
        std::filesystem::remove_all(_folder);
    }
    /// Waits for the next frame's turn and runs it; the wait does not count as main-thread time.
    void Frame()
    {
        _next += std::chrono::microseconds(33'333);
        std::this_thread::sleep_until(_next);
        _engine.Step();
    }

    double idleFrameMs = 0;

private:
    std::filesystem::path _folder;
    Engine _engine;
    std::chrono::steady_clock::time_point _next;
};

void RequestThroughTheFramework(benchmark::State& state)
{
    Log::SetLevel(LogLevel::Warning);
    Loopback loopback;
    Game game(loopback.Base());
    double frames = 0, mainMs = 0;
    for (auto _ : state) {
        const double before = ThreadCpuMs();
        auto handle = AwsNetworkRequest<PlayerModel>::Get("ping");
        int count = 0;
        while (!handle.IsDone()) {
            game.Frame();
            ++count;
        }
        mainMs += ThreadCpuMs() - before - count * game.idleFrameMs;
        frames += count;
        auto response = ResponseOf<PlayerModel>(handle);
        if (!response || !response->Success() || response->result->gems != 42)
            state.SkipWithError("the request failed");
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["main_ms"] = benchmark::Counter(mainMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(RequestThroughTheFramework)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

BENCHMARK_MAIN();
