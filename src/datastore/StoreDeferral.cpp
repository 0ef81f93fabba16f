#include "datastore/StoreDeferral.h"

#include "datastore/GamePrefs.h"
#include "engine/scene/Scene.h"
#include "framework/modules/ModuleComponent.h"
#include "framework/modules/ZenthoModuleManager.h"
#include "framework/routines/CoroutineMgr.h"

namespace zb {
namespace {

struct State {
    CoroutineHandle deferralCoro;
    SignalToken sceneLoaded = 0;
    Ref<SceneObject> moduleObject;
};

State& S()
{
    static State s;
    return s;
}

/// Its first step, inside the start call, only yields; then one step of the store per pass.
Routine DoDeferredWork()
{
    co_yield nullptr;
    while (true) {
        GamePrefs::RunDeferredWork();
        co_yield nullptr;
    }
}

void WritePending()
{
    GamePrefs::UrgentlyPerformAnyPendingFlushes();
}

void OnPause(bool paused)
{
    if (paused)
        WritePending();
}

} // namespace

void StoreDeferral::Install()
{
    auto& s = S();
    GamePrefs::SetDeferralStarter(&StoreDeferral::EnsureRunning);
    if (!s.sceneLoaded && Scene::HasActive())
        s.sceneLoaded = Scene::Active().loaded.Connect([](int) {
            if (GamePrefs::HasPendingWork())
                EnsureRunning();
        });
    if (!s.moduleObject) {
        s.moduleObject = ZenthoModuleManager::RegisterModule("GamePrefs");
        s.moduleObject->AddComponent<OnApplicationPauseCaller>()->_onApplicationPauseFunction += &OnPause;
        s.moduleObject->AddComponent<OnApplicationQuitCaller>()->_onApplicationQuitFunction += &WritePending;
    }
    if (GamePrefs::HasPendingWork())
        EnsureRunning();
}

void StoreDeferral::Uninstall()
{
    auto& s = S();
    GamePrefs::SetDeferralStarter({});
    if (s.sceneLoaded && Scene::HasActive())
        Scene::Active().loaded.Disconnect(s.sceneLoaded);
    CoroutineMgr::StopCoroutine(s.deferralCoro);
    s = State();
}

bool StoreDeferral::IsRunning()
{
    return !S().deferralCoro.IsOver();
}

void StoreDeferral::EnsureRunning()
{
    auto& s = S();
    if (s.deferralCoro.IsOver())
        s.deferralCoro = CoroutineMgr::StartCoroutine(DoDeferredWork(), 0);
}

} // namespace zb
