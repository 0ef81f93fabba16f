/*
 * Runs the whole game inside a test process against a real game server, with game time coming from
 * a clock that only the driver moves. The constructor installs process-wide state (settings,
 * clock, random seed, screen size) and then brings up the server, the services and the engine; the
 * destructor takes them down again, so two drivers alive at once would replace each other's
 * settings and clock. Taps, drags, waits and pictures all come down to Step, which moves the clock
 * and runs a frame. Input is queued first and takes effect in the Step that follows.
 */
#include "support/GameDriver.h"

#include "platform/KeyValueSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/GameSetup.h"
#include "datastore/SavedData.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/update/UpdateMgr.h"
#include "game/data/RemoteDataMgr.h"
#include "game/startup/StartUpLoading.h"
#include "platform/AudioDevice.h"
#include "platform/Log.h"
#include "platform/sdl/SdlWindow.h"
#include "sandbox/store/SandboxStore.h"
#include "screens/tutorial/TutorialMgr.h"
#include "server/GameServer.h"
#include "support/Replies.h"
#include "support/ServerFaults.h"
#include "ui_services/localization/Localizer.h"

namespace zb::test {
namespace {

std::filesystem::path FreshFolder()
{
    const auto base = std::filesystem::temp_directory_path() / "zorbenna-driver";
    std::filesystem::create_directories(base);
    std::string pattern = (base / "run-XXXXXX").string();
    // mkdtemp replaces the X's in place, so after this call the string holds the real, unique
    // path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the game driver");
    return pattern;
}

// Walks from the hit object up through its parents, so a label inside a button counts as the
// button. A null hit gives false.
bool IsSameOrBelow(const SceneObject* hit, const SceneObject& target)
{
    for (const SceneObject* o = hit; o; o = o->ParentObject())
        if (o == &target)
            return true;
    return false;
}

InputEvent Pointer(InputEvent::Kind kind, Vec2 position)
{
    InputEvent event;
    event.kind = kind;
    event.position = position;
    return event;
}

} // namespace

// The order matters: the services are given the server's address, so the server must already be
// running, and the window must exist before InstallGame receives its pointer.
GameDriver::GameDriver(Options options)
    : _options(options), _dataDir(options.dataDir.empty() ? FreshFolder() : options.dataDir)
{
    std::filesystem::create_directories(_dataDir);
    _settings = std::make_unique<KeyValueSettings>(_dataDir / "settings.json");
    KeyValueSettings::Install(_settings.get());
    Clock::Install(&_clock);
    // The server is started with this same seed, so one option governs both sides' randomness.
    Random::Seed(options.seed);
    _exceptionsAtStart = Log::ExceptionCount();
    StartServer(0);
    _services = std::make_unique<GameServices>(_dataDir, _settings.get(), _server->BaseUrl());
    Localizer::SetDeviceLanguage(LanguageFromCode(options.language));
    Screen::Set(Vec2(options.windowSize), 1);
    if (options.pictures) {
        // SDL reads this variable when its video starts, so it has to be set before the window is
        // made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindowOptions windowOptions;
        windowOptions.size = options.windowSize;
        windowOptions.vsync = false;
        _window = std::make_unique<SdlWindow>(windowOptions);
    }
    _engine = std::make_unique<Engine>();
    Time::Mutable().startSeconds = _clock.SteadySeconds();
    InstallGame(*_engine, _window.get(), AudioDevice::Silent());
    if (options.localNetwork)
        InstallLocalNetwork(*_engine, *options.localNetwork);
    _engine->SetRendering(false);
    RegisterScenes(*_engine, options.overlay);
    // Each load of a scene makes the guidance anew; before its first frame it has started nothing,
    // so it goes without a trace.
    if (!options.guidance)
        _engine->GetScene().loaded.Connect([](int) {
            if (const Ref<TutorialMgr> tutorial = TutorialMgr::_inst())
                Destroy(tutorial->OwnerRef());
        });
    _engine->Boot(options.firstScene);
    InstallSavedGameData(_dataDir, _dataDir / "pictures", _settings.get());
}

// Tears down in dependency order. The engine goes before the services and window it was using, and
// the clock is uninstalled after the server that holds a pointer to it.
GameDriver::~GameDriver()
{
    UpdateMgr::StopAllCoroutines(); // as the game does when it quits
    UninstallSavedData();
    _engine->Shutdown();
    _engine.reset();
    _services.reset();
    _window.reset();
    if (_options.faults)
        _options.faults->Set(ServerFaults::Mode::None); // a hold ends, so the server can stop
    _server.reset();
    Clock::Install(nullptr);
    _settings->Save();
    KeyValueSettings::Install(nullptr);
    // Compared with the count at construction, so exceptions logged by earlier tests don't matter,
    // while those logged during the shutdown above do.
    EXPECT_EQ(Log::ExceptionCount(), _exceptionsAtStart) << "the game logged exceptions";
    std::error_code ignored;
    // Only a folder the driver made itself is removed; one passed in stays, so a later driver can
    // carry on from its data.
    if (_options.dataDir.empty())
        std::filesystem::remove_all(_dataDir, ignored);
}

sandbox::SandboxVideo& GameDriver::video()
{
    return _services->Video();
}

sandbox::SandboxStore& GameDriver::store()
{
    return _services->store();
}

std::string GameDriver::ServerUrl() const
{
    return _server->BaseUrl();
}

// Stops the server but keeps the object. A second call does nothing.
void GameDriver::StopServer()
{
    if (!_serverRunning)
        return;
    if (_options.faults)
        _options.faults->Set(ServerFaults::Mode::None); // a hold ends, so the server can stop
    // Remembered so that RestartServer can listen on the same port.
    _serverPort = _server->Port();
    _server->Stop();
    _serverRunning = false;
}

// The services got the server's address once, at construction, so the new server must take the old
// port. It also opens the same server.db, and the old object is released before that happens.
void GameDriver::RestartServer()
{
    StopServer();
    _server.reset();
    StartServer(_serverPort);
}

void GameDriver::StartServer(int port)
{
    server::Options serverOptions;
    serverOptions.dbPath = (_dataDir / "server.db").string();
    serverOptions.clock = &_clock;
    serverOptions.seed = _options.seed;
    serverOptions.port = port;
    serverOptions.assetsDir = _options.serverAssets.string();
    serverOptions.battles = _options.battles;
    if (_options.faults)
        serverOptions.disturbance = _options.faults->Hooks(_clock);
    _server = server::GameServer::Start(serverOptions);
    _serverRunning = true;
}

// The frames handed to FramesWhileReplyDue step the engine without moving the clock, so waiting
// for a reply there costs no game time. Only afterwards does the clock advance by dt, followed by
// the one frame that sees it.
void GameDriver::Step(double dt)
{
    std::function<bool()> held;
    if (_options.faults)
        held = [faults = _options.faults] { return faults->Holding(); };
    FramesWhileReplyDue([this] { _engine->Step(); }, held);
    _clock.Advance(dt);
    _engine->Step();
}

// Rounds up to whole steps: 0.05 seconds takes two, at t = 0 and t = 0.033. Zero or less takes
// none.
void GameDriver::RunFor(double seconds)
{
    for (double t = 0; t < seconds; t += 1.0 / 30.0)
        Step();
}

// Tests the condition before each step, so one that already holds costs no frame, and once more
// after the last step. With maxSeconds 0 it still takes one step.
bool GameDriver::RunUntil(const std::function<bool()>& done, double maxSeconds)
{
    for (double t = 0; t <= maxSeconds; t += 1.0 / 30.0) {
        if (done())
            return true;
        Step();
    }
    return done();
}

// The limit is real time, while each Step still moves the game clock, so much more game time than
// realSeconds may pass.
bool GameDriver::RunUntilReplied(const std::function<bool()>& done, double realSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Step();
    }
    return true;
}

bool GameDriver::RunUntilServed(const std::function<bool()>& done, double realSeconds)
{
    using Seconds = std::chrono::duration<double>;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (Seconds(now - start).count() > realSeconds)
            return false;
        // Game time follows real time here. After a real pause of 0.2 seconds the game moves only
        // 1/30, so it lags instead of leaping; the lower bound keeps the clock moving when steps
        // are very quick.
        Step(std::clamp(Seconds(now - last).count(), 0.001, 1.0 / 30.0));
        last = now;
    }
    return true;
}

Ref<SceneObject> GameDriver::Find(const std::string& name) const
{
    return _engine->GetScene().Find(name);
}

std::optional<Vec2> GameDriver::ScreenPointOf(const std::string& name) const
{
    auto object = Find(name);
    if (!object)
        return std::nullopt;
    if (auto rect = object->GetComponent<RectTransform>())
        return rect->ScreenRect().Center();
    auto camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    Vec3 world = object->transform().Position();
    // A collider's centre may lie away from the object's origin, so it is taken through the
    // transform to aim at the part that can be hit.
    if (auto collider = object->GetComponent<Collider>())
        world = object->transform().TransformPoint(collider->center);
    const Vec3 screen = camera->WorldToScreenPoint(world);
    return Vec2(screen.x, screen.y);
}

// Clears the message and the disabled controls while the guidance still exists, then destroys it.
// The closing step runs even when there was no guidance.
void GameDriver::EndGuidance()
{
    if (const Ref<TutorialMgr> tutorial = TutorialMgr::_inst()) {
        tutorial->HideMessage();
        tutorial->ReEnableEverything();
        Destroy(tutorial->OwnerRef());
    }
    Step();
}

Ref<SceneObject> GameDriver::ObjectAt(Vec2 point) const
{
    auto* events = _engine->FindSystem<EventSystem>();
    return events ? events->ObjectAt(point) : Ref<SceneObject>();
}

bool GameDriver::Reaches(Vec2 point, const SceneObject& target) const
{
    Ref<SceneObject> hit = ObjectAt(point);
    return hit && IsSameOrBelow(hit.Get(), target);
}

// The loading screen may be either gone or merely inactive; both count as finished.
bool GameDriver::Ready()
{
    auto data = RemoteDataMgr::_inst();
    auto startUp = StartUpLoading::Inst();
    return data && data->IsLoginDone() && !(startUp && startUp->IsActive());
}

// Sends no input and returns false if the object is missing, has no screen point or is covered by
// something else. A found point implies that Find succeeded, so dereferencing it is sound.
bool GameDriver::Tap(const std::string& name)
{
    const auto point = ScreenPointOf(name);
    if (!point || !Reaches(*point, *Find(name)))
        return false;
    TapAt(*point);
    return true;
}

// Press and release fall in separate frames.
void GameDriver::TapAt(Vec2 point)
{
    Input::Push(Pointer(InputEvent::Kind::PointerDown, point));
    Step();
    Input::Push(Pointer(InputEvent::Kind::PointerUp, point));
    Step();
}

// Unlike Tap, this doesn't check that the start is uncovered. Both points are taken before the
// press, so a target that moves during the drag isn't followed.
bool GameDriver::Drag(const std::string& from, const std::string& to)
{
    const auto a = ScreenPointOf(from);
    const auto b = ScreenPointOf(to);
    if (!a || !b)
        return false;
    DragBetween(*a, *b);
    return true;
}

void GameDriver::DragBetween(Vec2 from, Vec2 to)
{
    Input::Push(Pointer(InputEvent::Kind::PointerDown, from));
    Step();
    constexpr int kSteps = 12;
    // Counting from 1 skips a move to the start and makes the last one land exactly on the end:
    // from x = 0 to 120 the moves go to 10, 20, up to 120.
    for (int i = 1; i <= kSteps; ++i) {
        Input::Push(Pointer(InputEvent::Kind::PointerMove, from + (to - from) * (float(i) / kSteps)));
        Step();
    }
    Input::Push(Pointer(InputEvent::Kind::PointerUp, to));
    Step();
}

void GameDriver::WheelAt(Vec2 point, float steps)
{
    // Brings the pointer to the point first; the move and the wheel event are both queued before
    // the same frame.
    Input::Push(Pointer(InputEvent::Kind::PointerMove, point));
    InputEvent wheel = Pointer(InputEvent::Kind::Wheel, point);
    wheel.wheel = {0, steps};
    Input::Push(wheel);
    Step();
}

std::vector<std::string> GameDriver::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& text : _engine->GetScene().FindAll<Text>())
        texts.push_back(text->GetText());
    return texts;
}

bool GameDriver::ShowsText(const std::string& part) const
{
    for (const std::string& text : Texts())
        if (text.find(part) != std::string::npos)
            return true;
    return false;
}

void GameDriver::Draw()
{
    _engine->SetRendering(true);
    Step();
    _engine->SetRendering(false);
}

// Needs the pictures option, since without it no window is made and this returns false. The
// capture is requested before the one rendered step that fulfils it.
bool GameDriver::Picture(const std::filesystem::path& path)
{
    auto* renderer = _engine->FindSystem<Renderer>();
    if (!_window || !renderer || !renderer->HasGl())
        return false;
    renderer->CaptureNextFrame(path.string());
    _engine->SetRendering(true);
    Step();
    _engine->SetRendering(false);
    return std::filesystem::exists(path);
}

} // namespace zb::test
