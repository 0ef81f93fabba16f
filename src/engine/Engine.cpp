/*
 * Drives the game from construction through Boot, repeated Step calls and Shutdown. Each Step
 * gathers window events, advances the clock, then alternates between the scene's component
 * callbacks and the systems' hooks in a fixed order. Pausing skips physics and updates but still
 * renders and ends the frame. One global pointer gives access to the single engine, and calls into
 * systems are guarded so that an exception in one is logged while the rest go on.
 */
#include "engine/Engine.h"

#include <stdexcept>

#include "engine/core/QualitySettings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/profiling/Profiler.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "platform/Window.h"

namespace zb {
namespace {
Engine* g_engine = nullptr;

template <class F>
void GuardedSystem(const char* where, F&& call)
{
    try {
        call();
    } catch (...) {
        Log::CurrentException("engine", where);
    }
}
} // namespace

Engine::Engine()
{
    // Thrown before g_engine changes; a failed constructor runs no destructor, so the first engine
    // stays registered.
    if (g_engine)
        throw std::logic_error("only one engine can exist at a time");
    g_engine = this;
    // Time and input are global, so they are reset here to keep an earlier engine's state out of
    // this one.
    Time::Mutable() = {};
    Time::Mutable().startSeconds = Clock::Current().SteadySeconds();
    Input::Clear();
}

Engine::~Engine()
{
    // The order matters: quit handlers and scene destruction may still use the systems and
    // Engine::Get(), so both outlive Shutdown.
    Shutdown();
    _systems.clear();
    g_engine = nullptr;
}

Engine& Engine::Get()
{
    if (!g_engine)
        throw std::logic_error("no engine is running");
    return *g_engine;
}

bool Engine::Exists()
{
    return g_engine != nullptr;
}

template <class F>
void Engine::ForSystems(F&& call)
{
    // Walks by index because a system may add another during its call; growth of the vector would
    // invalidate iterators.
    for (size_t i = 0; i < _systems.size(); ++i)
        call(*_systems[i]);
}

void Engine::Boot(int firstScene)
{
    for (auto& hook : _beforeFirst)
        GuardedSystem("a hook before the first scene", hook);
    _scene.Load(firstScene);
    for (auto& hook : _afterFirst)
        GuardedSystem("a hook after the first scene", hook);
}

void Engine::AdvanceTime()
{
    TimeState& t = Time::Mutable();
    const double now = Clock::Current().SteadySeconds();
    // The first frame has no predecessor (_lastSeconds is -1) and gets a zero delta. Later deltas
    // are held between 0 and maximumDeltaTime, so a long stall does not become one huge step.
    float real = _lastSeconds < 0 ? 0.0f : float(now - _lastSeconds);
    _lastSeconds = now;
    real = std::max(0.0f, std::min(real, t.maximumDeltaTime));
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    // Only scaled time stops during a pause; unscaled time and the frame count go on.
    t.deltaTime = _paused ? 0.0f : real * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;
}

void Engine::PumpWindow()
{
    if (!_window)
        return;
    // A negative count leaves the window alone; otherwise the interval is handed over only when it
    // changes.
    if (QualitySettings::VSyncCount() >= 0 && QualitySettings::VSyncCount() != _swapInterval) {
        _swapInterval = QualitySettings::VSyncCount();
        _window->SetSwapInterval(_swapInterval);
    }
    const float height = float(_window->Size().y);
    while (auto event = _window->PollEvent()) {
        using K = WindowEvent::Kind;
        InputEvent in;
        // Flips y to count from the bottom: in a window 720 high, an event at y 20 becomes 700.
        in.position = {event->position.x, height - event->position.y};
        in.pointerId = event->pointerId;
        in.wheel = event->wheel;
        in.key = event->key;
        // Window events use `continue` to go to the next event without reaching Push; input events
        // `break` and are pushed below.
        switch (event->kind) {
        case K::Quit:
            RequestQuit();
            continue;
        case K::Minimized:
            _minimized = true;
            SetPaused(true);
            continue;
        case K::Restored:
            _minimized = false;
            SetPaused(false);
            continue;
        case K::Resized:
            continue;
        case K::PointerDown:
            in.kind = InputEvent::Kind::PointerDown;
            break;
        case K::PointerMove:
            in.kind = InputEvent::Kind::PointerMove;
            break;
        case K::PointerUp:
            in.kind = InputEvent::Kind::PointerUp;
            break;
        case K::Wheel:
            in.kind = InputEvent::Kind::Wheel;
            break;
        case K::KeyDown:
            in.kind = InputEvent::Kind::KeyDown;
            break;
        case K::KeyUp:
            in.kind = InputEvent::Kind::KeyUp;
            break;
        case K::Text:
            in.kind = InputEvent::Kind::Text;
            in.text = std::move(event->text);
            break;
        }
        Input::Push(std::move(in));
    }
}

bool Engine::Step()
{
    if (_quitRequested)
        return false;
    Profiler::BeginFrame();
    // Runs before AdvanceTime so that a pause or resume received now already decides this frame's
    // deltaTime. A quit received here still lets the frame finish.
    PumpWindow();
    AdvanceTime();
    Input::BeginFrame();
    _scene.SetInFrame(true);
    ForSystems([](EngineSystem& s) { GuardedSystem("a system's frame start", [&] { s.OnFrameStart(); }); });
    _scene.RunStarts();

    TimeState& t = Time::Mutable();
    if (!_paused) {
        _fixedAccumulator += t.deltaTime;
        int steps = 0;
        // Whole fixed steps are taken and the rest is carried over: with a step of 0.02, a frame
        // of 0.05 runs two and keeps about 0.01.
        while (_fixedAccumulator >= t.fixedDeltaTime && steps < 8) {
            _fixedAccumulator -= t.fixedDeltaTime;
            t.fixedTime += t.fixedDeltaTime;
            t.inFixedStep = true;
            _scene.RunFixedUpdate();
            ProfileScope sample(Profiler::Sampler(Profiler::Physics));
            ForSystems([](EngineSystem& s) { GuardedSystem("a physics step", [&] { s.OnFixedStep(); }); });
            t.inFixedStep = false;
            ++steps;
        }
        // At the limit of eight steps the remaining time is dropped, so slow frames do not build
        // up a growing debt of physics work.
        if (steps == 8)
            _fixedAccumulator = 0;
        // Starts run again because the physics steps may have created components since the first
        // round.
        _scene.RunStarts();
        ForSystems([](EngineSystem& s) { GuardedSystem("a system's update", [&] { s.OnUpdate(); }); });
        _scene.RunUpdate();
        _scene.RunLateUpdate();
        ForSystems([](EngineSystem& s) { GuardedSystem("a system's late update", [&] { s.OnLateUpdate(); }); });
    }
    // Emitted also when the game is paused or nothing will be drawn.
    beforeRender.Emit();
    // A minimised window shows nothing, so nothing is drawn; a failed display takes nothing more.
    if (_rendering && !_minimized && (!_window || _window->CanDraw()))
        ForSystems([](EngineSystem& s) { GuardedSystem("rendering", [&] { s.OnRender(); }); });
    _scene.EndFrame(t.time);
    _scene.SetInFrame(false);
    ForSystems([](EngineSystem& s) { GuardedSystem("a system's frame end", [&] { s.OnEndFrame(); }); });
    // What this frame set is on disk within a second, whichever way the game ends later.
    KeyValueSettings::Current().SaveIfChanged(Clock::Current().SteadySeconds());
    return !_quitRequested;
}

void Engine::RunFinalFrame()
{
    const bool quitting = _quitRequested;
    // Step returns at once while the flag is set, so it is cleared for one frame and then
    // restored, keeping any request made meanwhile.
    _quitRequested = false;
    Step();
    _quitRequested = _quitRequested || quitting;
}

void Engine::SetPaused(bool paused)
{
    if (paused == _paused)
        return;
    _paused = paused;
    if (paused && KeyValueSettings::Current().HasUnsavedChanges())
        KeyValueSettings::Current().Save(); // a paused game may be ended without another frame
    _scene.SendPause(paused);
    ForSystems([paused](EngineSystem& s) { GuardedSystem("a system's pause", [&] { s.OnPause(paused); }); });
}

void Engine::Shutdown()
{
    if (_shutDown)
        return;
    // Set first, so a quit handler that calls Shutdown again returns immediately.
    _shutDown = true;
    _scene.SendQuit();
    _scene.Clear();
}

} // namespace zb
