#pragma once
/// Components that the framework attaches to its module objects, and the small components that
/// forward the engine's destroy, pause and quit notifications to safe events.
#include <atomic>

#include "engine/scene/Component.h"
#include "framework/update/Updatable.h"
#include "framework/util/SafeAction.h"

namespace zb {

/// Empty base of the components on module objects.
class ModuleComponent : public Component {};

/// A module component that takes part in the per-frame pass at its UpdatePriority from its wake on.
class UpdatableModuleComponent : public ModuleComponent, public IStartable, public IUpdatable {
public:
    virtual float UpdatePriority() const { return 0; }
    void CustomStart() override = 0;
    float CustomUpdate() override = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Calls its event when its object is destroyed.
class OnDestroyCaller : public ModuleComponent {
public:
    void RegisterOnDestroyFunction(Delegate<void()> onDestroy) { _onDestroyFunction += std::move(onDestroy); }

    SafeAction<> _onDestroyFunction;

protected:
    void OnDestroy() override { _onDestroyFunction.Call(); }
};

/// Calls its event with true when the application pauses and false when it resumes.
class OnApplicationPauseCaller : public Component {
public:
    SafeAction<bool> _onApplicationPauseFunction;

protected:
    void OnApplicationPause(bool paused) override { _onApplicationPauseFunction.Call(paused); }
};

/// Sets QuitCalled, then calls its event, when the application quits.
class OnApplicationQuitCaller : public Component {
public:
    static bool QuitCalled() { return _quitCalled; }
    static void ResetQuitCalled() { _quitCalled = false; }

    SafeAction<> _onApplicationQuitFunction;

protected:
    void OnApplicationQuit() override
    {
        _quitCalled = true;
        _onApplicationQuitFunction.Call();
    }

private:
    static inline std::atomic<bool> _quitCalled{false};
};

} // namespace zb
