#include "app/App.h"

#include <malloc.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "datastore/SavedData.h"
#include "engine/Engine.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "framework/update/UpdateMgr.h"
#include "localnet/LocalNetModules.h"
#include "platform/Assets.h"
#include "platform/DataFolders.h"
#include "platform/InstanceLock.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "platform/net/Socket.h"
#include "platform/sdl/SdlWindow.h"
#include "server/GameServer.h"
#include "ui_services/images/UrlToUIImage.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

volatile sig_atomic_t g_terminated = 0;

extern "C" void OnTerminate(int)
{
    g_terminated = 1;
}

/// SIGTERM and SIGINT end the game the way closing its window does: the frame loop stops and
/// everything is saved on the way out.
void QuitOnTermination()
{
    g_terminated = 0;
    struct sigaction action{};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool IsSet(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

/// Waits out the rest of the frame when the game asks for a frame rate; a counted run does not wait.
void KeepFrameRate(std::chrono::steady_clock::time_point& next, const Options& options)
{
    const int rate = QualitySettings::TargetFrameRate();
    if (options.frames || rate <= 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    next = std::max(next + std::chrono::microseconds(1'000'000 / rate), now - std::chrono::milliseconds(100));
    if (next > now)
        std::this_thread::sleep_until(next);
}

/// Runs frames until the window closes or the frame budget is spent; the last frame is captured
/// when a picture was asked for.
void RunLoop(Engine& engine, const Options& options, const FrameWatch& watch)
{
    Renderer* renderer = engine.FindSystem<Renderer>();
    auto next = std::chrono::steady_clock::now();
    for (long frame = 1;; ++frame) {
        if (g_terminated) {
            Log::Info("app", "asked to quit by a signal");
            engine.RequestQuit();
            break;
        }
        const bool last = options.frames && frame >= *options.frames;
        if (last && !options.screenshot.empty())
            renderer->CaptureNextFrame(options.screenshot);
        if (!engine.Step() || last)
            break;
        if (watch && !watch(engine)) {
            engine.RequestQuit();
            break;
        }
        KeepFrameRate(next, options);
    }
    if (!options.frames && !options.screenshot.empty()) {
        renderer->CaptureNextFrame(options.screenshot);
        engine.RunFinalFrame();
    }
}

/// The local server on the player's database. One that cannot be opened is left as it is, since it
/// holds the player's account; the message says how to start afresh instead.
std::unique_ptr<server::GameServer> StartLocalServer(const server::Options& options)
{
    try {
        return server::GameServer::Start(options);
    } catch (const std::exception& e) {
        std::error_code ec;
        if (!std::filesystem::exists(options.dbPath, ec))
            throw;
        throw std::runtime_error(fmt::format("the game's database {} cannot be used ({}). The file is kept as it is; "
                                             "moving it aside (or deleting it) starts afresh with a new player",
                                             options.dbPath, e.what()));
    }
}

int RunGame(const Options& options, const FrameWatch& watch)
{
    const DataFolders folders =
        options.dataDir.empty() ? DataFolders::FromEnvironment() : DataFolders::Under(options.dataDir);
    folders.Ensure();
    const std::optional<InstanceLock> lock = InstanceLock::TryAcquire(folders.data);
    if (!lock) {
        std::fprintf(stderr, "zorbenna: another copy of the game is already running on the data folder %s\n",
                     folders.data.c_str());
        return 1;
    }
    CheckFonts();
    Log::SetFile((folders.data / "zorbenna.log").string());
    KeyValueSettings settings(folders.data / "settings.json");
    KeyValueSettings::Install(&settings);
    // Without a server of its own the game plays against one inside this process.
    std::unique_ptr<server::GameServer> localServer;
    std::string serverUrl = options.server;
    if (serverUrl.empty()) {
        server::Options serverOptions;
        serverOptions.dbPath = folders.data / "server.db";
        serverOptions.assetsDir = Assets::Root().string();
        localServer = StartLocalServer(serverOptions);
        serverUrl = localServer->BaseUrl();
        Log::Info("app", "local game server at {}", serverUrl);
    }
    GameServices services(folders.data, &settings, serverUrl);
    UrlToUIImage::SetCacheFolder(folders.cache);
    Localizer::SetDeviceLanguage(LanguageFromCode(options.language.empty() ? SystemLanguage() : options.language));

    // A picture or a run without a display draws off screen; the window must outlive the engine.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlWindowOptions windowOptions;
    windowOptions.multisample = !options.screenshot.empty();
    auto window = std::make_unique<SdlWindow>(windowOptions);

    Engine engine;
    InstallGame(engine, window.get(), nullptr);
    net::NetworkScope::AllowLocalNetwork(options.lan);
    LocalNetOptions link;
    link.settings = &settings;
    InstallLocalNetwork(engine, link);
    RegisterScenes(engine, options.overlay);
    engine.Boot(options.scene == "sign-in" ? kSignInScene : kPlayScene);
    InstallSavedGameData(folders.data, folders.pictures, &settings);
    RunLoop(engine, options, watch);
    // Routines that still wait (on a reply, a dialog) end with the game, and free what they hold.
    UpdateMgr::StopAllCoroutines();
    UninstallSavedData();
    engine.Shutdown();
    settings.Save();
    KeyValueSettings::Install(nullptr);
    return 0;
}

} // namespace

int RunApp(int argc, char** argv, const FrameWatch& watch)
{
    Options options;
    if (auto status = ParseOptions(argc, argv, options))
        return *status;
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !options.frames) {
        std::fprintf(stderr, "zorbenna: no display to show the game on; run it headless with --frames N "
                             "and see the last frame with --screenshot FILE\n");
        return 2;
    }
    // Software frames take twice as long while glibc keeps trimming the heap.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // Every run draws its own numbers: device ids, runner ids and the desktop store's transaction ids
    // come from this source, and a run that repeated the last one's would reuse ids the server holds.
    std::random_device entropy;
    Random::Seed((uint64_t(entropy()) << 32) ^ entropy() ^
                 uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    QuitOnTermination();
    try {
        return RunGame(options, watch);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorbenna: %s\n", e.what());
        return 1;
    }
}

} // namespace zb
