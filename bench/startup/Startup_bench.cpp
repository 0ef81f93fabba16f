// How soon a returning player can play: the time from the start of the game's process to the first
// frame in which a drag on a runner at home would take it. The data folder already holds a player who
// played before (the story told, runners at home and on the track) and the local server's database.
// Each start is the game as `zorbenna --data-dir DIR` runs it, in a process of its own, and the figure
// is taken from just before that process is made.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/App.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "framework/routines/CoroutineHandle.h"
#include "game/data/RemoteDataMgr.h"
#include "game/data/RunnerModel.h"
#include "game/home/RunnerHome.h"
#include "game/runners/RunnerCtrl.h"
#include "game/startup/StartUpLoading.h"
#include "platform/KeyValueSettings.h"
#include "screens/tutorial/TutorialMgr.h"

#include "../support/Limits.h"

namespace zb {
namespace {

constexpr int kStarts = 5;
using Steady = std::chrono::steady_clock;

int64_t NowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}

/// Runs the game on `folder` as its command does, watched after each frame by `watch`.
int RunGameOn(const std::filesystem::path& folder, const FrameWatch& watch)
{
    std::string data = folder.string();
    std::array<std::string, 5> words{"zorbenna", "--data-dir", data, "--frames", "20000"};
    std::array<char*, 5> argv{};
    for (size_t i = 0; i < words.size(); ++i)
        argv[i] = words[i].data();
    // Without a display the game draws off screen, which it needs a frame count for.
    return RunApp(int(argv.size()), argv.data(), watch);
}

bool LoggedIn()
{
    const Ref<RemoteDataMgr> data = RemoteDataMgr::_inst();
    const Ref<StartUpLoading> startUp = StartUpLoading::Inst();
    return data && data->IsLoginDone() && !(startUp && startUp->IsActive());
}

/// Whether a drag that starts now on some runner at home reaches it: the runner sits at its home,
/// and the pointer's hit test finds it, not a screen, an overlay or a dialog over it.
bool TablePlayable(Engine& engine)
{
    auto* events = engine.FindSystem<EventSystem>();
    const Ref<Camera> camera = Camera::Main();
    if (!LoggedIn() || !events || !camera)
        return false;
    for (const Ref<RunnerCtrl>& runner : Scene::Active().FindAll<RunnerCtrl>()) {
        if (!runner->_model || runner->_model->is_running || !runner->_home)
            continue;
        const Ref<Collider> collider = runner->Owner().GetComponent<Collider>();
        if (!collider || !collider->IsActiveAndEnabled())
            continue;
        const Vec3 screen = camera->WorldToScreenPoint(runner->transform().TransformPoint(collider->center));
        const Ref<SceneObject> hit = events->ObjectAt(Vec2(screen));
        for (const SceneObject* o = hit.Get(); o; o = o->ParentObject())
            if (o == &runner->Owner())
                return true;
    }
    return false;
}

/// The first session of the player: six runners of level 1 arrive as free drops and three go out on the track;
/// then the game quits and saves. Says whether it got there.
bool Prepare(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    {
        KeyValueSettings settings(folder / "settings.json");
        settings.SetInt(StartUpLoading::FIRST_TIME_SHOW_KEY, 0); // the story was told
        settings.Save();
    }
    int stage = 0, frames = 0;
    std::vector<CoroutineHandle> pending;
    const auto giveUp = Steady::now() + std::chrono::seconds(120);
    auto settled = [&] {
        return std::all_of(pending.begin(), pending.end(), [](const CoroutineHandle& h) { return h.IsDone(); });
    };
    bool done = false;
    RunGameOn(folder, [&](Engine&) {
        if (Steady::now() > giveUp)
            return false;
        const Ref<RemoteDataMgr> data = RemoteDataMgr::_inst();
        switch (stage) {
        case 0:
            if (!LoggedIn())
                return true;
            // The first run's guidance would hold the table; this session plays without it.
            if (const Ref<TutorialMgr> tutorial = TutorialMgr::_inst()) {
                tutorial->HideMessage();
                tutorial->ReEnableEverything();
                Destroy(tutorial->OwnerRef());
            }
            // The server gives free runners only of levels reached.
            for (int i = 0; i < 6; ++i)
                pending.push_back(data->GetFreePlane(1, "free_drop", -1));
            stage = 1;
            return true;
        case 1:
            if (!settled())
                return true;
            pending.clear();
            for (size_t i = 0; i < 3 && i < data->_runners.size(); ++i)
                if (data->_runners[i])
                    pending.push_back(data->StartRunning(data->_runners[i]));
            stage = 2;
            return true;
        case 2:
            if (!settled())
                return true;
            done = data->_runners.size() == 6;
            return ++frames < 60;
        }
        return false;
    });
    return done;
}

/// One start, timed in the game's own process: the steady clock at the end of the first frame, at
/// login and at the first playable frame, written to `out`.
int TimeOneStart(const std::filesystem::path& folder, int out)
{
    std::array<int64_t, 3> at{};
    RunGameOn(folder, [&](Engine& engine) {
        if (!at[0])
            at[0] = NowNanos();
        if (!at[1] && LoggedIn())
            at[1] = NowNanos();
        if (!TablePlayable(engine))
            return true;
        at[2] = NowNanos();
        return false;
    });
    const bool written = write(out, at.data(), sizeof at) == ssize_t(sizeof at);
    return written && at[2] ? 0 : 1;
}

/// Runs this program again with `args` in a process of its own; hands back the `figures` times that
/// it wrote to its pipe, in milliseconds since the process was made, or nothing when it failed.
std::optional<std::vector<double>> Child(const std::vector<std::string>& args, size_t figures)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    std::vector<std::string> words{"/proc/self/exe"};
    words.insert(words.end(), args.begin(), args.end());
    words.push_back(std::to_string(pipeFds[1]));
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int64_t start = NowNanos();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::vector<int64_t> at(figures, 0);
    const ssize_t got = figures ? read(pipeFds[0], at.data(), figures * sizeof(int64_t)) : 0;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != ssize_t(figures * sizeof(int64_t)) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::vector<double> ms;
    for (int64_t t : at)
        ms.push_back(double(t - start) / 1e6);
    return ms;
}

struct Starts {
    std::vector<double> firstFrame, login, playable;
    bool prepared = false;
};
Starts g_starts;

void MeasureStarts()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zorbenna-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    g_starts.prepared = Child({"--prepare", folder.string()}, 0).has_value();
    for (int i = 0; g_starts.prepared && i < kStarts; ++i) {
        const auto ms = Child({"--start", folder.string()}, 3);
        if (!ms)
            continue;
        g_starts.firstFrame.push_back((*ms)[0]);
        g_starts.login.push_back((*ms)[1]);
        g_starts.playable.push_back((*ms)[2]);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ReturningPlayersTablePlayable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_starts);
    if (!g_starts.prepared || g_starts.playable.empty()) {
        state.SkipWithError(g_starts.prepared ? "no start reached a playable table" : "the first session failed");
        return;
    }
    state.counters["starts"] = double(g_starts.playable.size());
    state.counters["first_frame_ms"] = Median(g_starts.firstFrame);
    state.counters["logged_in_ms"] = Median(g_starts.login);
    state.counters["playable_ms"] = Median(g_starts.playable);
    state.counters["playable_ms_max"] = *std::max_element(g_starts.playable.begin(), g_starts.playable.end());
}
BENCHMARK(BM_ReturningPlayersTablePlayable)->Iterations(1);

} // namespace
} // namespace zb

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--prepare")
        return zb::Prepare(argv[2]) ? 0 : 1;
    if (argc == 4 && std::string(argv[1]) == "--start")
        return zb::TimeOneStart(argv[2], std::atoi(argv[3]));
    zb::MeasureStarts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Limits limits;
    const std::vector<double>& playable = zb::g_starts.playable;
    limits.AtMost("returning player: ms to a playable table, slowest start",
                  playable.empty() ? -1 : *std::max_element(playable.begin(), playable.end()), 2000);
    return limits.Report();
}
