#include "framework/update/UpdateMgr.h"

#include <mutex>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "framework/modules/ZenthoModuleManager.h"
#include "framework/threads/ThreadMgr.h"
#include "framework/update/OrderedPriorityList.h"
#include "framework/update/UpdateDrivers.h"
#include "platform/Log.h"

namespace zb {
namespace {

/// A plain callback with its error handler; entries point at it.
struct StaticCallback {
    UpdateFunction update;
    UpdateErrorHandler onError;
};

/// One entry of a pass list. Small, so that moving entries is cheap; ownership sits in `keep`.
struct UpdateCallback {
    void* target = nullptr;
    float (*call)(void*) = nullptr;
    void* errorTarget = nullptr;
    float (*onError)(void*, const std::exception_ptr&) = nullptr;
    const void* registered = nullptr; ///< most derived registering object; null for a plain callback
    std::shared_ptr<void> keep;
    bool isRoutine = false;
};

struct StartCallback {
    IStartable* startable = nullptr;
    const void* registered = nullptr;
    std::shared_ptr<void> keep;
};

double Now()
{
    return Time::timeAsDouble();
}

using UpdateList = DeferrableOrderedPriorityList<UpdateCallback>;

struct PassState {
    void* list = nullptr;
    int index = 0;
    bool dirty = false;
};

struct Statics {
    UpdateList updateList{Now}, lateList{Now}, physicsList{Now}, cameraList{Now};
    OrderedPriorityList<StartCallback> startList;
    std::mutex invokeLock;
    OrderedPriorityList<std::function<void()>> threadInvokeList;
    std::atomic<int> invokeCount{0};

    PassState updating, starting;
    const char* passName = nullptr;
    std::vector<std::shared_ptr<void>> graveyard; ///< removed during a pass; freed after it
    bool isUpdateRunning = false, isLateUpdateRunning = false, isPhysicsUpdateRunning = false,
         isCameraUpdateRunning = false;
    int64_t lastBeforeRenderFrameCount = -1;
    SignalToken beforeRenderToken = 0;
    float delayAfterException = UpdateMgr::DefaultDelayAfterException;
};

Statics& S()
{
    static Statics statics;
    return statics;
}

bool InPass()
{
    return S().updating.list || S().starting.list;
}

void Bury(std::shared_ptr<void> keep)
{
    if (keep && InPass())
        S().graveyard.push_back(std::move(keep));
}

template <class C>
void InstallDriver(bool& flag)
{
    if (flag)
        return;
    Ref<SceneObject> host = ZenthoModuleManager::GetModuleRoot("UpdateMgr");
    if (!host)
        return;
    host->AddComponent<C>();
    flag = true;
}

void InstallCameraDriver()
{
    Statics& s = S();
    if (s.isCameraUpdateRunning || !Engine::Exists())
        return;
    s.beforeRenderToken = Engine::Get().beforeRender.Connect([] { UpdateMgr::RunCameraPass(); });
    s.isCameraUpdateRunning = true;
}

void RunPendingStarts();

/// Adds to a pass list, keeping a running pass over it consistent.
void AddEntry(UpdateList& list, UpdateCallback entry, float priority, float delay)
{
    Statics& s = S();
    const bool deferred = delay > 0;
    const int index = list.Add(std::move(entry), priority, delay);
    if (s.updating.list != &list)
        return;
    if (!deferred && index <= s.updating.index)
        ++s.updating.index;
    else if (s.startList.Count() > 0 && !s.starting.list)
        RunPendingStarts();
    s.updating.dirty = true;
}

void AddStart(StartCallback entry, float priority)
{
    Statics& s = S();
    const int index = s.startList.Add(std::move(entry), priority);
    if (s.starting.list) {
        if (index <= s.starting.index)
            ++s.starting.index;
        s.starting.dirty = true;
    }
}

/// Removes matching active entries (adjusting a running pass) and matching deferred ones.
template <class Match>
void RemoveWhere(UpdateList& list, Match&& match)
{
    Statics& s = S();
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (!match(list[i]))
            continue;
        Bury(std::move(list[i].keep));
        list.RemoveAt(i);
        if (s.updating.list == &list) {
            if (i <= s.updating.index)
                --s.updating.index;
            s.updating.dirty = true;
        }
    }
    for (int i = list.DeferredCount() - 1; i >= 0; --i) {
        if (match(list.DeferredAt(i))) {
            Bury(std::move(list.DeferredAt(i).keep));
            list.RemoveDeferredAt(i);
        }
    }
}

void RemoveStarts(const void* registered)
{
    Statics& s = S();
    for (int i = s.startList.Count() - 1; i >= 0; --i) {
        if (s.startList[i].registered != registered)
            continue;
        Bury(std::move(s.startList[i].keep));
        s.startList.RemoveAt(i);
        if (s.starting.list) {
            if (i <= s.starting.index)
                --s.starting.index;
            s.starting.dirty = true;
        }
    }
}

void RunPendingStarts()
{
    Statics& s = S();
    if (s.startList.Count() == 0 || s.starting.list)
        return;
    s.starting = {&s.startList, 0, false};
    int n = s.startList.Count();
    for (int i = 0; i < n; ++i) {
        s.starting.index = i;
        IStartable* startable = s.startList[i].startable;
        try {
            startable->CustomStart();
        } catch (...) {
            Log::CurrentException("update", "a start");
        }
        if (s.starting.dirty) {
            i = s.starting.index;
            n = s.startList.Count();
            s.starting.dirty = false;
        }
    }
    s.starting = {};
    for (int i = s.startList.Count() - 1; i >= 0; --i)
        Bury(std::move(s.startList[i].keep));
    s.startList.Clear();
}

float CallGuarded(const UpdateCallback& e)
{
    try {
        return e.call(e.target);
    } catch (...) {
        Log::CurrentException("update", "an update callback");
        float r = S().delayAfterException;
        if (e.onError) {
            try {
                r = e.onError(e.errorTarget, std::current_exception());
            } catch (...) {
                Log::CurrentException("update", "an update error handler");
                r = UpdateMgr::DefaultDelayAfterException;
            }
        }
        return r;
    }
}

void RunList(UpdateList& list, const char* name)
{
    Statics& s = S();
    RunPendingStarts();
    const PassState outer = s.updating;
    const char* outerName = s.passName;
    s.updating = {&list, 0, false};
    s.passName = name;
    list.Update();
    int n = list.Count();
    for (int i = 0; i < n; ++i) {
        s.updating.index = i;
        void* const target = list[i].target;
        const float r = CallGuarded(list[i]);
        bool inPlace = true;
        if (s.updating.dirty) {
            i = s.updating.index;
            n = list.Count();
            s.updating.dirty = false;
            inPlace = i >= 0 && i < n && list[i].target == target;
        }
        if (inPlace && r > 0) {
            list.Defer(i, r);
            --i;
            --n;
        }
    }
    s.updating = outer;
    s.passName = outerName;
    if (!InPass())
        s.graveyard.clear();
}

void RunInvokeList()
{
    Statics& s = S();
    if (s.invokeCount.load() == 0)
        return;
    // The actions run outside the lock, so one that waits for a thread that hands over an action
    // cannot deadlock; actions handed over meanwhile run in the next pass.
    OrderedPriorityList<std::function<void()>> actions;
    {
        std::lock_guard lock(s.invokeLock);
        std::swap(actions, s.threadInvokeList);
        s.threadInvokeList.Clear();
        s.invokeCount = 0;
    }
    for (int i = 0; i < actions.Count(); ++i) {
        try {
            actions[i]();
        } catch (...) {
            Log::CurrentException("update", "an action handed to the main thread");
        }
    }
}

template <class I, float (I::*Method)()>
float Thunk(void* target)
{
    return (static_cast<I*>(target)->*Method)();
}

float CatchThunk(void* target, const std::exception_ptr& e)
{
    return static_cast<ICatcher*>(target)->Catch(e);
}

float StaticThunk(void* target)
{
    return static_cast<StaticCallback*>(target)->update();
}

float StaticErrorThunk(void* target, const std::exception_ptr& e)
{
    auto* callback = static_cast<StaticCallback*>(target);
    return callback->onError ? callback->onError(e) : S().delayAfterException;
}

void RegisterObject(IRegistrableWithUpdateMgr& updatee, const std::shared_ptr<void>& keep, float priority, float delay)
{
    if (delay >= UpdateMgr::NeverRunAgain)
        return;
    Statics& s = S();
    const void* registered = dynamic_cast<const void*>(&updatee);
    auto* catcher = dynamic_cast<ICatcher*>(&updatee);
    const bool isRoutine = dynamic_cast<IDroppableRoutine*>(&updatee) != nullptr;
    auto entry = [&](void* target, float (*call)(void*)) {
        return UpdateCallback{target, call, catcher, catcher ? &CatchThunk : nullptr, registered, keep, isRoutine};
    };
    if (auto* startable = dynamic_cast<IStartable*>(&updatee)) {
        AddStart({startable, registered, keep}, priority);
        InstallDriver<UpdateHelper>(s.isUpdateRunning);
    }
    if (auto* u = dynamic_cast<IUpdatable*>(&updatee)) {
        AddEntry(s.updateList, entry(u, &Thunk<IUpdatable, &IUpdatable::CustomUpdate>), priority, delay);
        InstallDriver<UpdateHelper>(s.isUpdateRunning);
    }
    if (auto* u = dynamic_cast<ILateUpdatable*>(&updatee)) {
        AddEntry(s.lateList, entry(u, &Thunk<ILateUpdatable, &ILateUpdatable::CustomLateUpdate>), priority, delay);
        InstallDriver<LateUpdateHelper>(s.isLateUpdateRunning);
    }
    if (auto* u = dynamic_cast<IPhysicsUpdatable*>(&updatee)) {
        AddEntry(s.physicsList, entry(u, &Thunk<IPhysicsUpdatable, &IPhysicsUpdatable::PhysicsUpdate>), priority,
                 delay);
        InstallDriver<PhysicsUpdateHelper>(s.isPhysicsUpdateRunning);
    }
    if (auto* u = dynamic_cast<ICameraUpdatable*>(&updatee)) {
        AddEntry(s.cameraList, entry(u, &Thunk<ICameraUpdatable, &ICameraUpdatable::CameraUpdate>), priority, delay);
        InstallCameraDriver();
    }
}

UpdateCallback MakeStatic(UpdateFunction update, UpdateErrorHandler onError)
{
    auto callback = std::make_shared<StaticCallback>(StaticCallback{std::move(update), std::move(onError)});
    void* target = callback.get();
    return UpdateCallback{target, &StaticThunk, target, &StaticErrorThunk, nullptr, std::move(callback), false};
}

} // namespace

void UpdateMgr::Register(IRegistrableWithUpdateMgr& updatee, float priority, float delayBeforeFirstUpdate)
{
    RegisterObject(updatee, nullptr, priority, delayBeforeFirstUpdate);
}

void UpdateMgr::Register(const std::shared_ptr<IRegistrableWithUpdateMgr>& updatee, float priority,
                         float delayBeforeFirstUpdate)
{
    if (updatee)
        RegisterObject(*updatee, updatee, priority, delayBeforeFirstUpdate);
}

void UpdateMgr::Unregister(const IRegistrableWithUpdateMgr* updatee)
{
    if (!updatee)
        return;
    Statics& s = S();
    const void* registered = dynamic_cast<const void*>(updatee);
    auto match = [registered](const UpdateCallback& e) { return e.registered == registered; };
    if (dynamic_cast<const IUpdatable*>(updatee))
        RemoveWhere(s.updateList, match);
    if (dynamic_cast<const ILateUpdatable*>(updatee))
        RemoveWhere(s.lateList, match);
    if (dynamic_cast<const ICameraUpdatable*>(updatee))
        RemoveWhere(s.cameraList, match);
    if (dynamic_cast<const IPhysicsUpdatable*>(updatee))
        RemoveWhere(s.physicsList, match);
    if (dynamic_cast<const IStartable*>(updatee))
        RemoveStarts(registered);
}

void UpdateMgr::RegisterStaticUpdate(UpdateFunction update, float priority, float initialDelay,
                                     UpdateErrorHandler onError)
{
    AddEntry(S().updateList, MakeStatic(std::move(update), std::move(onError)), priority, initialDelay);
    InstallDriver<UpdateHelper>(S().isUpdateRunning);
}

void UpdateMgr::RegisterStaticLateUpdate(UpdateFunction update, float priority, float initialDelay,
                                         UpdateErrorHandler onError)
{
    AddEntry(S().lateList, MakeStatic(std::move(update), std::move(onError)), priority, initialDelay);
    InstallDriver<LateUpdateHelper>(S().isLateUpdateRunning);
}

void UpdateMgr::RegisterStaticPhysicsUpdate(UpdateFunction update, float priority, float initialDelay,
                                            UpdateErrorHandler onError)
{
    AddEntry(S().physicsList, MakeStatic(std::move(update), std::move(onError)), priority, initialDelay);
    InstallDriver<PhysicsUpdateHelper>(S().isPhysicsUpdateRunning);
}

void UpdateMgr::RegisterStaticCameraUpdate(UpdateFunction update, float priority, float initialDelay,
                                           UpdateErrorHandler onError)
{
    AddEntry(S().cameraList, MakeStatic(std::move(update), std::move(onError)), priority, initialDelay);
    InstallCameraDriver();
}

void UpdateMgr::RegisterStaticAfterCurrentUpdate(UpdateFunction update, float initialDelay, UpdateErrorHandler onError)
{
    Statics& s = S();
    auto* list = static_cast<UpdateList*>(s.updating.list);
    if (!list) {
        RegisterStaticUpdate(std::move(update), 0, initialDelay, std::move(onError));
        return;
    }
    // Right behind the running entry, at its priority; if it has just been removed, in front of the
    // entry that runs next.
    const int at = s.updating.index + 1;
    const float p = s.updating.index >= 0 ? list->GetPriorityAt(s.updating.index)
                    : at < list->Count()  ? list->GetPriorityAt(at)
                                          : 0.0f;
    list->InsertInternal(at, MakeStatic(std::move(update), std::move(onError)), p);
    s.updating.dirty = true;
}

void UpdateMgr::UnregisterStatic(const UpdateFunction& update)
{
    auto match = [&update](const UpdateCallback& e) {
        return e.call == &StaticThunk && static_cast<StaticCallback*>(e.target)->update == update;
    };
    Statics& s = S();
    RemoveWhere(s.updateList, match);
    RemoveWhere(s.lateList, match);
    RemoveWhere(s.cameraList, match);
    RemoveWhere(s.physicsList, match);
}

void UpdateMgr::RunOnMainThread(std::function<void()> action, float priority)
{
    if (!action)
        return;
    if (ThreadMgr::IsMainThread()) {
        try {
            action();
        } catch (...) {
            Log::CurrentException("update", "an action run on the main thread");
        }
        return;
    }
    Statics& s = S();
    std::lock_guard lock(s.invokeLock);
    s.threadInvokeList.Add(std::move(action), priority);
    s.invokeCount = s.threadInvokeList.Count();
}

float UpdateMgr::CurrentUpdatePriority()
{
    const PassState& p = S().updating;
    auto* list = static_cast<UpdateList*>(p.list);
    if (!list || p.index < 0 || p.index >= list->Count())
        return 0;
    return list->GetPriorityAt(p.index);
}

const char* UpdateMgr::CurrentUpdateFunctionType()
{
    return S().updating.list ? S().passName : nullptr;
}

void UpdateMgr::StopAllCoroutines()
{
    std::vector<IDroppableRoutine*> dropped;
    Statics& s = S();
    // Keep the handles alive until each has been told.
    std::vector<std::shared_ptr<void>> keep;
    auto match = [&](const UpdateCallback& e) {
        if (!e.isRoutine)
            return false;
        dropped.push_back(dynamic_cast<IDroppableRoutine*>(static_cast<IUpdatable*>(e.target)));
        keep.push_back(e.keep);
        return true;
    };
    RemoveWhere(s.updateList, match);
    for (IDroppableRoutine* routine : dropped)
        if (routine)
            routine->OnDropped();
}

void UpdateMgr::SetDelayAfterException(float seconds)
{
    S().delayAfterException = seconds;
}

void UpdateMgr::RunUpdatePass()
{
    RunList(S().updateList, FunctionName_Update);
    RunInvokeList();
}

void UpdateMgr::RunLateUpdatePass()
{
    RunList(S().lateList, FunctionName_LateUpdate);
}

void UpdateMgr::RunPhysicsPass()
{
    RunList(S().physicsList, FunctionName_PhysicsUpdate);
}

void UpdateMgr::RunCameraPass()
{
    Statics& s = S();
    const int64_t frame = Time::frameCount() + 1;
    if (s.lastBeforeRenderFrameCount == frame)
        return;
    s.lastBeforeRenderFrameCount = frame;
    RunList(s.cameraList, FunctionName_CameraUpdate);
}

int UpdateMgr::UpdateEntryCount()
{
    return S().updateList.Count() + S().updateList.DeferredCount();
}

void UpdateMgr::Reset()
{
    Statics& s = S();
    if (s.isCameraUpdateRunning && Engine::Exists())
        Engine::Get().beforeRender.Disconnect(s.beforeRenderToken);
    s.updateList.Clear();
    s.lateList.Clear();
    s.physicsList.Clear();
    s.cameraList.Clear();
    s.startList.Clear();
    {
        std::lock_guard lock(s.invokeLock);
        s.threadInvokeList.Clear();
        s.invokeCount = 0;
    }
    s.graveyard.clear();
    s.updating = s.starting = {};
    s.passName = nullptr;
    s.isUpdateRunning = s.isLateUpdateRunning = s.isPhysicsUpdateRunning = s.isCameraUpdateRunning = false;
    s.lastBeforeRenderFrameCount = -1;
    s.delayAfterException = DefaultDelayAfterException;
}

void UpdateHelper::Update()
{
    UpdateMgr::RunUpdatePass();
}
void LateUpdateHelper::LateUpdate()
{
    UpdateMgr::RunLateUpdatePass();
}
void PhysicsUpdateHelper::FixedUpdate()
{
    UpdateMgr::RunPhysicsPass();
}

} // namespace zb
