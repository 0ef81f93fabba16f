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
    UpdateFunction _update;
    UpdateErrorHandler _onError;
};

/// What every pass entry remembers: the most derived object that registered it (null for a plain
/// callback), by which it is removed again, and the share of that object the list holds, if any.
struct Tracked {
    const void* _registeredObject = nullptr;
    std::shared_ptr<void> keep;
};

/// One entry of a pass list. Small, so that moving entries is cheap.
struct UpdateCallback : Tracked {
    void* target = nullptr;
    float (*_update)(void*) = nullptr;
    void* errorTarget = nullptr;
    float (*_onError)(void*, const std::exception_ptr&) = nullptr;
    bool isRoutine = false;
};

struct StartCallback : Tracked {
    IStartable* _startable = nullptr;
};

double Now()
{
    return Time::timeAsDouble();
}

/// A list whose entries remember the object that registered them.
template <class T>
class OrderedTrackedPriorityList : public OrderedPriorityList<T> {
public:
    /// Removes the entries that `registered` added, last first; `removing(index)` sees each one
    /// just before it goes.
    template <class Removing>
    void Remove(const void* registered, Removing&& removing)
    {
        for (int i = this->Count() - 1; i >= 0; --i)
            if ((*this)[i]._registeredObject == registered) {
                removing(i);
                this->RemoveAt(i);
            }
    }
};

/// A pass list whose entries remember the object that registered them.
template <class T>
class DeferrableOrderedTrackedPriorityList : public DeferrableOrderedPriorityList<T> {
public:
    using DeferrableOrderedPriorityList<T>::DeferrableOrderedPriorityList;

    /// Removes the active and the deferred entries that `registered` added; `removing(index)` sees
    /// each active one just before it goes, `removingDeferred(index)` each deferred one.
    template <class Removing, class RemovingDeferred>
    void Remove(const void* registered, Removing&& removing, RemovingDeferred&& removingDeferred)
    {
        for (int i = this->Count() - 1; i >= 0; --i)
            if ((*this)[i]._registeredObject == registered) {
                removing(i);
                this->RemoveAt(i);
            }
        for (int i = this->DeferredCount() - 1; i >= 0; --i)
            if (this->DeferredAt(i)._registeredObject == registered) {
                removingDeferred(i);
                this->RemoveDeferredAt(i);
            }
    }
};
using UpdateList = DeferrableOrderedTrackedPriorityList<UpdateCallback>;

/// Registrations a pass list holds without growing: a scene's runners, routines and widgets come
/// and go during play, and a list that grows mid-play allocates in an otherwise quiet frame.
constexpr size_t kReservedEntries = 512;

struct PassState {
    void* list = nullptr;
    int index = 0;
    bool dirty = false;
};

struct Statics {
    Statics();

    UpdateList _updateList{Now}, _lateUpdateList{Now}, _physicsUpdateList{Now}, _cameraUpdateList{Now};
    OrderedTrackedPriorityList<StartCallback> _startList;
    std::mutex invokeLock;
    OrderedPriorityList<std::function<void()>> _threadInvokeList;
    std::atomic<int> invokeCount{0};

    PassState _currentlyUpdating, _currentlyStarting; ///< the list being run, its running index, its changed flag
    const char* passName = nullptr;
    std::vector<std::shared_ptr<void>> graveyard; ///< removed during a pass; freed after it
    bool _isUpdateRunning = false, _isLateUpdateRunning = false, _isPhysicsUpdateRunning = false,
         _isCameraUpdateRunning = false;
    int64_t _lastBeforeRenderFrameCount = -1;
    SignalToken beforeRenderToken = 0;
    float _delayAfterException = UpdateMgr::DefaultDelayAfterException;
};

Statics::Statics()
{
    for (UpdateList* list : {&_updateList, &_lateUpdateList, &_physicsUpdateList, &_cameraUpdateList})
        list->Reserve(kReservedEntries);
}

Statics& S()
{
    static Statics statics;
    return statics;
}

bool InPass()
{
    return S()._currentlyUpdating.list || S()._currentlyStarting.list;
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
    if (s._isCameraUpdateRunning || !Engine::Exists())
        return;
    s.beforeRenderToken = Engine::Get().beforeRender.Connect([] { UpdateMgr::RunCameraPass(); });
    s._isCameraUpdateRunning = true;
}

void OnCheckStart();

/// Adds to a pass list, keeping a running pass over it consistent.
void AddEntry(UpdateList& list, UpdateCallback entry, float priority, float delay)
{
    Statics& s = S();
    const bool deferred = delay > 0;
    const int index = list.Add(std::move(entry), priority, delay);
    if (s._currentlyUpdating.list != &list)
        return;
    if (!deferred && index <= s._currentlyUpdating.index)
        ++s._currentlyUpdating.index;
    else if (s._startList.Count() > 0 && !s._currentlyStarting.list)
        OnCheckStart();
    s._currentlyUpdating.dirty = true;
}

void AddStart(StartCallback entry, float priority)
{
    Statics& s = S();
    const int index = s._startList.Add(std::move(entry), priority);
    if (s._currentlyStarting.list) {
        if (index <= s._currentlyStarting.index)
            ++s._currentlyStarting.index;
        s._currentlyStarting.dirty = true;
    }
}

/// Keeps a running pass over `list` consistent when its active entry `i` goes.
void OnActiveRemoved(UpdateList& list, int i)
{
    Statics& s = S();
    Bury(std::move(list[i].keep));
    if (s._currentlyUpdating.list == &list) {
        if (i <= s._currentlyUpdating.index)
            --s._currentlyUpdating.index;
        s._currentlyUpdating.dirty = true;
    }
}

/// Removes matching active entries (adjusting a running pass) and matching deferred ones.
template <class Match>
void RemoveWhere(UpdateList& list, Match&& match)
{
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (!match(list[i]))
            continue;
        OnActiveRemoved(list, i);
        list.RemoveAt(i);
    }
    for (int i = list.DeferredCount() - 1; i >= 0; --i) {
        if (match(list.DeferredAt(i))) {
            Bury(std::move(list.DeferredAt(i).keep));
            list.RemoveDeferredAt(i);
        }
    }
}

void RemoveRegistered(UpdateList& list, const void* registered)
{
    list.Remove(
        registered, [&list](int i) { OnActiveRemoved(list, i); },
        [&list](int i) { Bury(std::move(list.DeferredAt(i).keep)); });
}

void RemoveStarts(const void* registered)
{
    Statics& s = S();
    s._startList.Remove(registered, [&s](int i) {
        Bury(std::move(s._startList[i].keep));
        if (s._currentlyStarting.list) {
            if (i <= s._currentlyStarting.index)
                --s._currentlyStarting.index;
            s._currentlyStarting.dirty = true;
        }
    });
}

void OnCheckStart()
{
    Statics& s = S();
    if (s._startList.Count() == 0 || s._currentlyStarting.list)
        return;
    s._currentlyStarting = {&s._startList, 0, false};
    int n = s._startList.Count();
    for (int i = 0; i < n; ++i) {
        s._currentlyStarting.index = i;
        IStartable* _startable = s._startList[i]._startable;
        try {
            _startable->CustomStart();
        } catch (...) {
            Log::CurrentException("update", "a start");
        }
        if (s._currentlyStarting.dirty) {
            i = s._currentlyStarting.index;
            n = s._startList.Count();
            s._currentlyStarting.dirty = false;
        }
    }
    s._currentlyStarting = {};
    for (int i = s._startList.Count() - 1; i >= 0; --i)
        Bury(std::move(s._startList[i].keep));
    s._startList.Clear();
}

float CallGuarded(const UpdateCallback& e)
{
    try {
        return e._update(e.target);
    } catch (...) {
        Log::CurrentException("update", "an update callback");
        float r = S()._delayAfterException;
        if (e._onError) {
            try {
                r = e._onError(e.errorTarget, std::current_exception());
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
    OnCheckStart();
    const PassState outer = s._currentlyUpdating;
    const char* outerName = s.passName;
    s._currentlyUpdating = {&list, 0, false};
    s.passName = name;
    list.Update();
    int n = list.Count();
    for (int i = 0; i < n; ++i) {
        s._currentlyUpdating.index = i;
        void* const target = list[i].target;
        const float r = CallGuarded(list[i]);
        bool inPlace = true;
        if (s._currentlyUpdating.dirty) {
            i = s._currentlyUpdating.index;
            n = list.Count();
            s._currentlyUpdating.dirty = false;
            inPlace = i >= 0 && i < n && list[i].target == target;
        }
        if (inPlace && r > 0) {
            list.Defer(i, r);
            --i;
            --n;
        }
    }
    s._currentlyUpdating = outer;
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
        std::swap(actions, s._threadInvokeList);
        s._threadInvokeList.Clear();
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
    return static_cast<StaticCallback*>(target)->_update();
}

float StaticErrorThunk(void* target, const std::exception_ptr& e)
{
    auto* callback = static_cast<StaticCallback*>(target);
    return callback->_onError ? callback->_onError(e) : S()._delayAfterException;
}

void RegisterObject(IRegistrableWithUpdateMgr& updatee, const std::shared_ptr<void>& keep, float priority, float delay)
{
    if (delay >= UpdateMgr::NeverRunAgain)
        return;
    Statics& s = S();
    const void* _registeredObject = dynamic_cast<const void*>(&updatee);
    auto* catcher = dynamic_cast<ICatcher*>(&updatee);
    const bool isRoutine = dynamic_cast<IDroppableRoutine*>(&updatee) != nullptr;
    auto entry = [&](void* target, float (*call)(void*)) {
        return UpdateCallback{{_registeredObject, keep},       target,   call, catcher,
                              catcher ? &CatchThunk : nullptr, isRoutine};
    };
    if (auto* _startable = dynamic_cast<IStartable*>(&updatee)) {
        AddStart({{_registeredObject, keep}, _startable}, priority);
        InstallDriver<UpdateHelper>(s._isUpdateRunning);
    }
    if (auto* u = dynamic_cast<IUpdatable*>(&updatee)) {
        AddEntry(s._updateList, entry(u, &Thunk<IUpdatable, &IUpdatable::CustomUpdate>), priority, delay);
        InstallDriver<UpdateHelper>(s._isUpdateRunning);
    }
    if (auto* u = dynamic_cast<ILateUpdatable*>(&updatee)) {
        AddEntry(s._lateUpdateList, entry(u, &Thunk<ILateUpdatable, &ILateUpdatable::CustomLateUpdate>), priority,
                 delay);
        InstallDriver<LateUpdateHelper>(s._isLateUpdateRunning);
    }
    if (auto* u = dynamic_cast<IPhysicsUpdatable*>(&updatee)) {
        AddEntry(s._physicsUpdateList, entry(u, &Thunk<IPhysicsUpdatable, &IPhysicsUpdatable::PhysicsUpdate>), priority,
                 delay);
        InstallDriver<PhysicsUpdateHelper>(s._isPhysicsUpdateRunning);
    }
    if (auto* u = dynamic_cast<ICameraUpdatable*>(&updatee)) {
        AddEntry(s._cameraUpdateList, entry(u, &Thunk<ICameraUpdatable, &ICameraUpdatable::CameraUpdate>), priority,
                 delay);
        InstallCameraDriver();
    }
}

UpdateCallback MakeStatic(UpdateFunction update, UpdateErrorHandler onError)
{
    auto callback = std::make_shared<StaticCallback>(StaticCallback{std::move(update), std::move(onError)});
    void* target = callback.get();
    return UpdateCallback{{nullptr, std::move(callback)}, target, &StaticThunk, target, &StaticErrorThunk, false};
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
    const void* _registeredObject = dynamic_cast<const void*>(updatee);
    if (dynamic_cast<const IUpdatable*>(updatee))
        RemoveRegistered(s._updateList, _registeredObject);
    if (dynamic_cast<const ILateUpdatable*>(updatee))
        RemoveRegistered(s._lateUpdateList, _registeredObject);
    if (dynamic_cast<const ICameraUpdatable*>(updatee))
        RemoveRegistered(s._cameraUpdateList, _registeredObject);
    if (dynamic_cast<const IPhysicsUpdatable*>(updatee))
        RemoveRegistered(s._physicsUpdateList, _registeredObject);
    if (dynamic_cast<const IStartable*>(updatee))
        RemoveStarts(_registeredObject);
}

void UpdateMgr::RegisterStaticUpdate(UpdateFunction update, float priority, float initialDelay,
                                     UpdateErrorHandler onError)
{
    AddEntry(S()._updateList, MakeStatic(std::move(update), std::move(onError)), priority, initialDelay);
    InstallDriver<UpdateHelper>(S()._isUpdateRunning);
}

void UpdateMgr::RegisterStaticLateUpdate(UpdateFunction update, float priority, float initialDelay,
                                         UpdateErrorHandler onError)
{
    AddEntry(S()._lateUpdateList, MakeStatic(std::move(update), std::move(onError)), priority, initialDelay);
    InstallDriver<LateUpdateHelper>(S()._isLateUpdateRunning);
}

void UpdateMgr::RegisterStaticPhysicsUpdate(UpdateFunction update, float priority, float initialDelay,
                                            UpdateErrorHandler onError)
{
    AddEntry(S()._physicsUpdateList, MakeStatic(std::move(update), std::move(onError)), priority, initialDelay);
    InstallDriver<PhysicsUpdateHelper>(S()._isPhysicsUpdateRunning);
}

void UpdateMgr::RegisterStaticCameraUpdate(UpdateFunction update, float priority, float initialDelay,
                                           UpdateErrorHandler onError)
{
    AddEntry(S()._cameraUpdateList, MakeStatic(std::move(update), std::move(onError)), priority, initialDelay);
    InstallCameraDriver();
}

void UpdateMgr::RegisterStaticAfterCurrentUpdate(UpdateFunction update, float initialDelay, UpdateErrorHandler onError)
{
    Statics& s = S();
    auto* list = static_cast<UpdateList*>(s._currentlyUpdating.list);
    if (!list) {
        RegisterStaticUpdate(std::move(update), 0, initialDelay, std::move(onError));
        return;
    }
    // Right behind the running entry, at its priority; if it has just been removed, in front of the
    // entry that runs next.
    const int at = s._currentlyUpdating.index + 1;
    const float p = s._currentlyUpdating.index >= 0 ? list->GetPriorityAt(s._currentlyUpdating.index)
                    : at < list->Count()            ? list->GetPriorityAt(at)
                                                    : 0.0f;
    list->InsertInternal(at, MakeStatic(std::move(update), std::move(onError)), p);
    s._currentlyUpdating.dirty = true;
}

void UpdateMgr::UnregisterStatic(const UpdateFunction& update)
{
    auto match = [&update](const UpdateCallback& e) {
        return e._update == &StaticThunk && static_cast<StaticCallback*>(e.target)->_update == update;
    };
    Statics& s = S();
    RemoveWhere(s._updateList, match);
    RemoveWhere(s._lateUpdateList, match);
    RemoveWhere(s._cameraUpdateList, match);
    RemoveWhere(s._physicsUpdateList, match);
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
    s._threadInvokeList.Add(std::move(action), priority);
    s.invokeCount = s._threadInvokeList.Count();
}

float UpdateMgr::CurrentUpdatePriority()
{
    const PassState& p = S()._currentlyUpdating;
    auto* list = static_cast<UpdateList*>(p.list);
    if (!list || p.index < 0 || p.index >= list->Count())
        return 0;
    return list->GetPriorityAt(p.index);
}

const char* UpdateMgr::CurrentUpdateFunctionType()
{
    return S()._currentlyUpdating.list ? S().passName : nullptr;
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
    RemoveWhere(s._updateList, match);
    for (IDroppableRoutine* routine : dropped)
        if (routine)
            routine->OnDropped();
}

void UpdateMgr::SetDelayAfterException(float seconds)
{
    S()._delayAfterException = seconds;
}

void UpdateMgr::RunUpdatePass()
{
    RunList(S()._updateList, FunctionName_Update);
    RunInvokeList();
}

void UpdateMgr::RunLateUpdatePass()
{
    RunList(S()._lateUpdateList, FunctionName_LateUpdate);
}

void UpdateMgr::RunPhysicsPass()
{
    RunList(S()._physicsUpdateList, FunctionName_PhysicsUpdate);
}

void UpdateMgr::RunCameraPass()
{
    Statics& s = S();
    const int64_t frame = Time::frameCount() + 1;
    if (s._lastBeforeRenderFrameCount == frame)
        return;
    s._lastBeforeRenderFrameCount = frame;
    RunList(s._cameraUpdateList, FunctionName_CameraUpdate);
}

int UpdateMgr::UpdateEntryCount()
{
    return S()._updateList.Count() + S()._updateList.DeferredCount();
}

void UpdateMgr::Reset()
{
    Statics& s = S();
    if (s._isCameraUpdateRunning && Engine::Exists())
        Engine::Get().beforeRender.Disconnect(s.beforeRenderToken);
    s._updateList.Clear();
    s._lateUpdateList.Clear();
    s._physicsUpdateList.Clear();
    s._cameraUpdateList.Clear();
    s._startList.Clear();
    {
        std::lock_guard lock(s.invokeLock);
        s._threadInvokeList.Clear();
        s.invokeCount = 0;
    }
    s.graveyard.clear();
    s._currentlyUpdating = s._currentlyStarting = {};
    s.passName = nullptr;
    s._isUpdateRunning = s._isLateUpdateRunning = s._isPhysicsUpdateRunning = s._isCameraUpdateRunning = false;
    s._lastBeforeRenderFrameCount = -1;
    s._delayAfterException = DefaultDelayAfterException;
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
