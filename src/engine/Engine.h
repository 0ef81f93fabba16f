#pragma once
/// Engine: owns the scene, the systems and the window, and runs the frame:
///   input -> starts -> physics steps (FixedUpdate, physics) -> starts -> Update -> LateUpdate ->
///   before-render -> render -> end of frame (destroys, delayed destroys, scene load).
/// It also runs without a window, without GL and without sound, stepped by hand on a virtual clock.
#include <functional>
#include <memory>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/core/Signal.h"
#include "engine/scene/Scene.h"

namespace zb {

class Window;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; throws when there is none.
    static Engine& Get();
    static bool Exists();

    Scene& GetScene() { return _scene; }
    /// Adds a system; systems run in the order added. The engine owns it.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system)
    {
        T& ref = *system;
        _systems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* FindSystem() const
    {
        for (const auto& s : _systems)
            if (auto* typed = dynamic_cast<T*>(s.get()))
                return typed;
        return nullptr;
    }
    void SetWindow(Window* window) { _window = window; }
    Window* GetWindow() const { return _window; }

    /// Hooks run once, before and after the first scene loads.
    void AddBeforeFirstScene(std::function<void()> hook) { _beforeFirst.push_back(std::move(hook)); }
    void AddAfterFirstScene(std::function<void()> hook) { _afterFirst.push_back(std::move(hook)); }
    /// Runs the before-first hooks, loads scene `index`, runs the after-first hooks.
    void Boot(int firstScene);

    /// One frame. Returns false once quitting was asked for.
    bool Step();
    /// Draw in the frames that follow (a window shows them, or a picture is wanted).
    void SetRendering(bool rendering) { _rendering = rendering; }
    bool IsRendering() const { return _rendering; }
    void RequestQuit() { _quitRequested = true; }
    /// Runs one more frame after quitting was asked for (to capture what was last shown).
    void RunFinalFrame();
    bool QuitRequested() const { return _quitRequested; }
    /// Pauses or resumes the game (minimising the window pauses it).
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    /// Sends the quit notification and destroys the scene; runs once.
    void Shutdown();

    /// Just before the frame is drawn, once per frame.
    Signal<> beforeRender;

private:
    void PumpWindow();
    void AdvanceTime();
    template <class F>
    void ForSystems(F&& call);

    Scene _scene;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::vector<std::function<void()>> _beforeFirst, _afterFirst;
    Window* _window = nullptr;
    double _lastSeconds = -1;
    double _fixedAccumulator = 0;
    bool _rendering = false;
    bool _quitRequested = false;
    bool _paused = false;
    bool _minimized = false;
    bool _shutDown = false;
    int _swapInterval = -1; ///< last handed to the window
};

} // namespace zb
