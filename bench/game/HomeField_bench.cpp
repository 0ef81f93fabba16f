// The home table with twelve runners lapping: the cost of a frame outside GL, that a frame in which
// nothing happens allocates nothing, the draw calls and triangles of a frame, a software-rendered
// frame at 720 x 1280 against one full-screen fill, and the peak memory against a bare GL window;
// both anchors come from bench_anchors, a process that carries nothing of the game.
// A race on the night table, three defenders seated and three attackers at the start, keeps the
// same frame budget.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <thread>

#include <GLES3/gl3.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "datastore/SavedData.h"
#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "framework/modules/Modules.h"
#include "framework/update/UpdateMgr.h"
#include "game/battle/SkidMark.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerConfig.h"
#include "game/home/UFOCtrl.h"
#include "game/runners/RunnerCtrl.h"
#include "game/startup/StartUpLoading.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"
#include "platform/sdl/SdlWindow.h"
#include "server/GameServer.h"

#include "../support/AllocationCount.h"
#include "../support/Limits.h"
#include "../support/PeakMemory.h"

namespace zb {
namespace {

constexpr double kFrame = 1.0 / 30.0;

/// With ZB_TRACE_ALLOCATIONS set, the measured frames write the call stack of each allocation and
/// then whether the frame counted as quiet.
const bool g_trace = std::getenv("ZB_TRACE_ALLOCATIONS") != nullptr;

void TracedStep(const std::function<void()>& step)
{
    g_traceAllocations = g_trace;
    step();
    g_traceAllocations = false;
}

/// With ZB_BENCH_PICTURES set to a folder, the software-rendered home table and race are saved there
/// as PNG files, to compare what changes to the drawing do.
void SavePicture(Engine& engine, const char* name)
{
    const char* folder = std::getenv("ZB_BENCH_PICTURES");
    if (!folder)
        return;
    engine.FindSystem<Renderer>()->CaptureNextFrame((std::filesystem::path(folder) / name).string());
}

void EndTracedFrame(bool quiet)
{
    if (g_trace)
        std::fprintf(stderr, "== frame end, %s\n", quiet ? "quiet" : "event");
}

std::unique_ptr<SdlWindow> OpenWindow()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindowOptions options;
    options.size = glm::ivec2(720, 1280);
    options.vsync = false;
    return std::make_unique<SdlWindow>(options);
}

/// The game on the local server in this process: a returning player (the story told, a runner of
/// level 1 lapping when the game started), with runners of levels 2 to 12 added to the other homes,
/// all lapping on the track.
class Field {
public:
    explicit Field(bool withWindow, bool racing = false)
    {
        Clock::Install(&_clock);
        Random::Seed(1);
        _folder = std::filesystem::temp_directory_path() / ("zorbenna-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(_folder);
        KeyValueSettings::Install(&_settings);
        _settings.SetInt(StartUpLoading::FIRST_TIME_SHOW_KEY, 0);
        server::Options options;
        options.dbPath = (_folder / "server.db").string();
        options.clock = &_clock;
        _server = server::GameServer::Start(options);
        _services = std::make_unique<GameServices>(_folder, &_settings, _server->BaseUrl());
        if (withWindow)
            _window = OpenWindow();
        _engine = std::make_unique<Engine>();
        Time::Mutable().startSeconds = _clock.SteadySeconds();
        InstallGame(*_engine, _window.get(), AudioDevice::Silent());
        _engine->SetRendering(false); // nothing to see while logging in
        RegisterScenes(*_engine);
        _engine->Boot(kPlayScene);
        InstallSavedGameData(_folder, _folder / "pictures", &_settings);
        if (StepUntilServed([this] { return LoggedIn(); }) && SendOutAFirstRunner()) {
            Scene::Active().Load(kReloadScene); // the game starts again, as after a long pause
            Step();
            StepUntilServed([this] { return LoggedIn(); });
        }
        _engine->SetRendering(true); // the renderer counts what it would draw even without GL
        if (racing)
            SeatRacers();
        else
            PlaceRunners();
        for (int i = 0; i < 60; ++i)
            Step();
        const auto ufos = Scene::Active().FindAll<UFOCtrl>();
        if (!ufos.empty())
            _ufo = ufos[0];
    }
    ~Field()
    {
        UpdateMgr::StopAllCoroutines(); // as the game does when it quits
        UninstallSavedData();
        _engine->Shutdown();
        _engine.reset();
        _services.reset();
        _window.reset();
        _server.reset();
        framework::ResetModules();
        KeyValueSettings::Install(nullptr);
        Clock::Install(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    void Step()
    {
        _clock.Advance(kFrame);
        _engine->Step();
    }
    Engine& engine() { return *_engine; }
    bool LoggedIn() const
    {
        const auto startUp = StartUpLoading::Inst();
        return RemoteDataMgr::_inst() && RemoteDataMgr::_inst()->IsLoginDone() && !(startUp && startUp->IsActive());
    }
    /// Steps until `done` holds or 30 s of the machine's time pass; says which. The game's time runs
    /// no faster than real time, so that requests, whose time-outs the game's clock measures, are
    /// answered in time on a busy machine.
    bool StepUntilServed(const std::function<bool()>& done)
    {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now - start > std::chrono::seconds(30))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            _clock.Advance(std::min(kFrame, std::chrono::duration<double>(now - last).count()));
            last = now;
            _engine->Step();
        }
        return true;
    }

    /// The runners out on the track now.
    int RunnersLapping() const
    {
        int lapping = 0;
        for (const Ref<RunnerCtrl>& runner : Scene::Active().FindAll<RunnerCtrl>())
            lapping += Running(runner) ? 1 : 0;
        return lapping;
    }
    /// Whether the bonus UFO shows: its coming and going is an event.
    bool UfoShown() const { return _ufo && _ufo->_state == UFOCtrl::State::Show; }

    static bool Running(const Ref<RunnerCtrl>& racer) { return racer->_model && racer->_model->is_running; }
    /// The first attacker and defender race three laps; once both have stopped they start again.
    /// Says whether this frame started a race.
    bool KeepRacing()
    {
        if (_attackers.empty() || _defenders.empty() || !_attackers[0] || !_defenders[0])
            return false;
        const bool stopped = !Running(_attackers[0]) && !Running(_defenders[0]) && _attackers[0]->_speed == 0 &&
                             _defenders[0]->_speed == 0;
        if (!stopped)
            return false;
        _attackers[0]->StartRacing();
        _defenders[0]->StartRacing();
        return true;
    }
    /// What an event of a race changes: a lap, a boost window, an overlap, a skid mark laid, left or gone.
    int RaceState() const
    {
        int state = 0;
        for (const auto& racer : {_attackers.empty() ? Ref<RunnerCtrl>() : _attackers[0],
                                  _defenders.empty() ? Ref<RunnerCtrl>() : _defenders[0]})
            if (racer)
                state = state * 256 + racer->_laps * 32 + int(racer->_canBoost) * 16 + int(racer->_canBump) * 8 +
                        int(Running(racer)) * 4 + int(racer->Owner().GetComponentsInChildren<SkidMark>(true).size());
        // Marks left behind fade and go.
        return state * 64 + int(Scene::Active().FindAll<SkidMark>().size());
    }

private:
    /// The battle view as a battle shows it: the night table, three defenders on their homes and
    /// three attackers at the start.
    void SeatRacers()
    {
        auto field = MainUICtrl::_inst();
        auto db = RunnerConfigDB::_inst();
        if (!field || !db)
            return;
        // A battle holds free drops while it runs.
        if (auto rdm = RemoteDataMgr::_inst())
            rdm->PauseFreeSpawning();
        field->ShowAsCombatTrack();
        if (auto homes = HomeMgr::_inst())
            homes->SetToBattleMode(true);
        for (int i = 0; i < 3; ++i) {
            auto defender = std::make_shared<RunnerModel>(10 + i);
            defender->slot = field->_enemySlots[size_t(i)];
            if (auto racer = db->InstantiateFromModel(defender)) {
                racer->Initialize(RunnerCtrl::Mode::DEFENDER, defender, false);
                _defenders.push_back(racer);
            }
            auto attacker = std::make_shared<RunnerModel>(12 - i);
            if (auto racer = db->InstantiateFromModel(attacker)) {
                racer->Initialize(RunnerCtrl::Mode::ATTACKER, attacker, false);
                _attackers.push_back(racer);
            }
        }
        for (int i = 0; i < 30; ++i)
            Step();
        for (const auto& racer : {_attackers[0], _defenders[0]})
            racer->GoToStartPosition();
    }

    /// A free runner of level 1 in the first home, sent out on the track; says whether the server took both.
    bool SendOutAFirstRunner()
    {
        auto rdm = RemoteDataMgr::_inst();
        if (!rdm)
            return false;
        CoroutineHandle gift = rdm->GetFreePlane(1, "free_drop", 0);
        if (!StepUntilServed([&] { return gift.IsDone(); }) || rdm->_runners.size() != 1)
            return false;
        // As a runner dropped on the track does: it runs at once, and the server is told.
        rdm->_runners[0]->is_running = true;
        CoroutineHandle run = rdm->StartRunning(rdm->_runners[0]);
        return StepUntilServed([&] { return run.IsDone(); });
    }

    void PlaceRunners()
    {
        auto rdm = RemoteDataMgr::_inst();
        auto db = RunnerConfigDB::_inst();
        if (!rdm || !db)
            return;
        for (int slot = 1; slot < 12; ++slot) {
            auto model = std::make_shared<RunnerModel>(slot + 1);
            model->slot = slot;
            model->is_running = true;
            model->running_seconds = 0.7 * slot;
            if (auto runner = db->InstantiateFromModel(model)) {
                runner->Initialize(RunnerCtrl::Mode::HOME, model, true);
                rdm->_runners.push_back(model);
            }
        }
    }

    VirtualClock _clock;
    KeyValueSettings _settings;
    std::filesystem::path _folder;
    std::unique_ptr<server::GameServer> _server;
    std::unique_ptr<GameServices> _services;
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<Engine> _engine;
    std::vector<Ref<RunnerCtrl>> _attackers, _defenders;
    Ref<UFOCtrl> _ufo;
};

/// The home table without GL: ms a frame, quiet frames, allocations in them.
std::array<double, 3> g_home{-1, 0, -1};

void BM_TwelveRunnersLappingOutsideGl(benchmark::State& state)
{
    Field field(false);
    if (!field.LoggedIn()) {
        state.SkipWithError("no login");
        return;
    }
    // A lap payment or the UFO's coming or going is an event: its frame and the next (which lays
    // the new pot text out) may allocate; every other frame must not.
    long quietFrames = 0, quietAllocations = 0;
    double ms = 0;
    bool paidLastFrame = true;
    for (auto _ : state) {
        const int64_t pot = MainUICtrl::_inst()->Pot();
        const bool ufo = field.UfoShown();
        const uint64_t before = g_allocations.load();
        const auto start = std::chrono::steady_clock::now();
        TracedStep([&] { field.Step(); });
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const bool paid = MainUICtrl::_inst()->Pot() != pot || field.UfoShown() != ufo;
        EndTracedFrame(!paid && !paidLastFrame);
        if (!paid && !paidLastFrame) {
            ++quietFrames;
            quietAllocations += long(g_allocations.load() - before);
        }
        paidLastFrame = paid;
    }
    state.counters["quiet_frames"] = double(quietFrames);
    state.counters["allocs_in_quiet_frames"] = double(quietAllocations);
    state.counters["runners_lapping"] = double(field.RunnersLapping());
    g_home = {ms / double(state.iterations()), double(quietFrames), double(quietAllocations)};
}
BENCHMARK(BM_TwelveRunnersLappingOutsideGl)->Unit(benchmark::kMillisecond)->Iterations(900);

/// Milliseconds of a frame drawn and finished.
template <class F>
double TimeFrames(int frames, F&& step)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        step();
        glFinish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

/// Runs `work` in a forked child and hands back the N figures it wrote; a figure that it did not
/// write, or all of them when it failed, is -1.
template <size_t N, class F>
std::array<double, N> FromChild(F&& work)
{
    std::array<double, N> figures;
    figures.fill(-1);
    const std::array<double, N> failed = figures;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return figures;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        work(figures);
        const ssize_t written = write(pipeFds[1], figures.data(), sizeof figures);
        _exit(written == ssize_t(sizeof figures) ? 0 : 1);
    }
    close(pipeFds[1]);
    const ssize_t got = read(pipeFds[0], figures.data(), sizeof figures);
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return got == ssize_t(sizeof figures) ? figures : failed;
}

/// The peak memory of a child process that runs `work`, in MiB.
template <class F>
double PeakOfChild(F&& work)
{
    return FromChild<1>([&](std::array<double, 1>& out) {
        work();
        out[0] = PeakMiB();
    })[0];
}

/// The anchors, measured by bench_anchors in a process that carries nothing of the game: the peak
/// memory of a bare GL window of the game's size and attributes, and the ms of a frame that draws one
/// opaque quad over the whole of it (the unit of fill). Each is -1 when it could not be measured.
struct Anchors {
    double bareWindowMiB = -1, fillMs = -1;
};
Anchors g_anchors;

/// Starts bench_anchors, which lies beside this executable, and reads its figures.
Anchors MeasureAnchors()
{
    Anchors anchors;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return anchors;
    const std::string command = "'" + (self.parent_path() / "bench_anchors").string() + "'";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return anchors;
    char name[64];
    double figure = 0;
    while (std::fscanf(output, "%63s %lf", name, &figure) == 2) {
        if (std::string(name) == "bare_window_MiB")
            anchors.bareWindowMiB = figure;
        else if (std::string(name) == "fill_ms")
            anchors.fillMs = figure;
    }
    if (pclose(output) != 0)
        return {};
    return anchors;
}

/// The figures of a software-rendered frame, measured in a child process of its own (the framework's
/// process-wide services start once a process): frame ms, draw calls, triangles.
std::array<double, 3> g_software{};

void MeasureSoftwareFrame()
{
    g_software = FromChild<3>([](std::array<double, 3>& out) {
        Field field(true);
        if (!field.LoggedIn())
            return;
        out[0] = TimeFrames(30, [&] { field.Step(); });
        const RenderStats& stats = field.engine().FindSystem<Renderer>()->Stats();
        out[1] = stats.drawCalls;
        out[2] = stats.triangles;
        SavePicture(field.engine(), "home.png");
        field.Step();
    });
}

void BM_SoftwareFrameAgainstAFill(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_software);
    const auto [frame, calls, triangles] = g_software;
    const double fill = g_anchors.fillMs;
    state.counters["fill_ms"] = fill;
    state.counters["frame_ms"] = frame;
    state.counters["frame_per_fill"] = fill > 0 ? frame / fill : -1;
    state.counters["draw_calls"] = calls;
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_SoftwareFrameAgainstAFill)->Iterations(1);

/// A race measured in child processes of their own, for the same reason: without GL the frame ms,
/// the quiet frames and the allocations in them; drawn in software the draw calls, the triangles and
/// the frame ms.
std::array<double, 3> g_race{};
std::array<double, 3> g_raceDrawn{};

/// The trigger contacts under way: a racer meeting a break point or the other racer, or leaving it.
size_t Contacts()
{
    auto* physics = Engine::Get().FindSystem<PhysicsSystem>();
    return physics ? physics->ContactCount() : 0;
}

void MeasureRace()
{
    g_race = FromChild<3>([](std::array<double, 3>& out) {
        Field field(false, true);
        if (!field.LoggedIn())
            return;
        // A race's start (skid marks, drift smoke), a lap, a trigger contact begun or ended, a boost
        // window, an overlap, the UFO's coming or going or a lap paid by the player's own runner at home
        // is an event: its frame and the next may allocate; every other frame must not.
        constexpr int kFrames = 900;
        double quietFrames = 0, quietAllocations = 0, ms = 0;
        bool eventLastFrame = true;
        for (int i = 0; i < kFrames; ++i) {
            const int before = field.RaceState();
            const int64_t pot = MainUICtrl::_inst()->Pot();
            const size_t contacts = Contacts();
            const bool ufo = field.UfoShown();
            const uint64_t allocations = g_allocations.load();
            const auto start = std::chrono::steady_clock::now();
            bool event = field.KeepRacing();
            TracedStep([&] { field.Step(); });
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const double allocated = double(g_allocations.load() - allocations); // before RaceState's own
            event = event || field.RaceState() != before || Contacts() != contacts || field.UfoShown() != ufo ||
                    MainUICtrl::_inst()->Pot() != pot;
            EndTracedFrame(!event && !eventLastFrame);
            if (!event && !eventLastFrame) {
                ++quietFrames;
                quietAllocations += allocated;
            }
            eventLastFrame = event;
        }
        out = {ms / kFrames, quietFrames, quietAllocations};
    });
    g_raceDrawn = FromChild<3>([](std::array<double, 3>& out) {
        Field field(true, true);
        if (!field.LoggedIn())
            return;
        for (int i = 0; i < 150; ++i) // into the race
            field.Step();
        out[2] = TimeFrames(30, [&] { field.Step(); });
        const RenderStats& stats = field.engine().FindSystem<Renderer>()->Stats();
        out[0] = stats.drawCalls;
        out[1] = stats.triangles;
        SavePicture(field.engine(), "race.png");
        field.Step();
    });
}

void BM_RaceOutsideGl(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_race);
    const auto [frame, quiet, allocations] = g_race;
    const auto [calls, triangles, drawn] = g_raceDrawn;
    const double fill = g_anchors.fillMs;
    state.counters["frame_ms"] = frame;
    state.counters["quiet_frames"] = quiet;
    state.counters["allocs_in_quiet_frames"] = allocations;
    state.counters["draw_calls"] = calls;
    state.counters["triangles"] = triangles;
    state.counters["software_frame_ms"] = drawn;
    state.counters["frame_per_fill"] = fill > 0 && drawn >= 0 ? drawn / fill : -1;
}
BENCHMARK(BM_RaceOutsideGl)->Iterations(1);

/// Measured in children forked before anything else runs, so neither inherits the other's memory.
double g_fieldPeak = 0, g_headlessPeak = 0;

void MeasurePeaks()
{
    g_headlessPeak = PeakOfChild([] {
        Field field(false);
        for (int i = 0; i < 300; ++i)
            field.Step();
    });
    g_fieldPeak = PeakOfChild([] {
        Field field(true);
        for (int i = 0; i < 300; ++i) {
            field.Step();
            glFinish(); // as a shown frame would: the off-screen window's swap does not wait
        }
    });
}

void BM_PeakMemoryAgainstABareWindow(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_fieldPeak);
    state.counters["bare_window_MiB"] = g_anchors.bareWindowMiB;
    state.counters["field_peak_MiB"] = g_fieldPeak;
    state.counters["field_without_gl_peak_MiB"] = g_headlessPeak;
    state.counters["peak_per_bare"] = g_anchors.bareWindowMiB > 0 ? g_fieldPeak / g_anchors.bareWindowMiB : -1;
}
BENCHMARK(BM_PeakMemoryAgainstABareWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

/// `a / b`, or -1 when either could not be measured.
double Ratio(double a, double b)
{
    return a >= 0 && b > 0 ? a / b : -1;
}

/// One frame's figures, outside GL and drawn in software.
struct FrameFigures {
    double ms, quietFrames, quietAllocations;        // without GL
    double drawCalls, triangles, softwareMs, fillMs; // drawn
};

/// The budget of a frame, which the home table and a race both keep.
void CheckFrame(Limits& limits, const std::string& what, const FrameFigures& f)
{
    limits.AtMost(what + ": ms a frame outside GL", f.ms, 0.3);
    limits.AtMost(what + ": allocations in frames without an event", f.quietFrames > 0 ? f.quietAllocations : -1, 0);
    limits.AtMost(what + ": draw calls", f.drawCalls, 100);
    limits.AtMost(what + ": triangles", f.triangles, 40000);
    limits.AtMost(what + ": software frame / one full-screen fill", Ratio(f.softwareMs, f.fillMs), 25);
}

/// The figures that the home table and a race must keep; 0 when they all held.
int CheckLimits()
{
    std::printf("\nanchors, measured by bench_anchors in a process of its own:\n"
                "  bare GL window, peak MiB        %10.3f\n"
                "  one full-screen quad, ms a frame %9.3f\n",
                g_anchors.bareWindowMiB, g_anchors.fillMs);
    std::printf("home table: peak MiB %.3f drawn, %.3f without GL\n", g_fieldPeak, g_headlessPeak);
    Limits limits;
    const double fill = g_anchors.fillMs;
    const auto [frame, calls, triangles] = g_software;
    CheckFrame(limits, "home", {g_home[0], g_home[1], g_home[2], calls, triangles, frame, fill});
    limits.AtMost("home: peak memory / a bare GL window", Ratio(g_fieldPeak, g_anchors.bareWindowMiB), 2);
    const auto [raceCalls, raceTriangles, raceFrame] = g_raceDrawn;
    CheckFrame(limits, "race", {g_race[0], g_race[1], g_race[2], raceCalls, raceTriangles, raceFrame, fill});
    return limits.Report();
}

} // namespace
} // namespace zb

int main(int argc, char** argv)
{
    // Software frames take twice as long while glibc returns freed memory to the system.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    zb::g_anchors = zb::MeasureAnchors();
    zb::MeasurePeaks();
    zb::MeasureSoftwareFrame();
    zb::MeasureRace();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return zb::CheckLimits();
}
