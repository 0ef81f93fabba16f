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
    /// Removed while a pass runs over its list; the entry leaves the list when the pass ends.
    bool dead = false;
};

struct StartCallback : Tracked {
    IStartable* _startable = nullptr;
    bool started = false;
    bool dead = false;
};

/// What a pass calls, copied out of the list: the call may change the list under it.
struct Call {
    void* target;
    float (*update)(void*);
    void* errorTarget;
    float (*onError)(void*, const std::exception_ptr&);
};

double Now()
{
    return Time::timeAsDouble();
}

/// A running pass over one list. While it runs, entries removed from the list are only marked
/// dead, so that indexes stay put and a pass in which many entries end costs one sweep at its end
/// rather than one shift per removal; entries added at or ahead of the running index move it on.
struct RunState {
    bool running = false;
    int index = 0;
    int dead = 0;
    bool addedAhead = false; ///< a start pass: an entry arrived at or ahead of the running one
};

/// Drops the entries marked dead from parallel lists, keeping the order of the others.
template <class T, class... Parallel>
void Compact(std::vector<T>& list, Parallel&... parallel)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].dead)
            continue;
        if (kept != i) {
            list[kept] = std::move(list[i]);
            ((parallel[kept] = parallel[i]), ...);
        }
        ++kept;
    }
    list.resize(kept);
    (parallel.resize(kept), ...);
}

/// A list whose entries remember the object that registered them.
template <class T>
class OrderedTrackedPriorityList : public OrderedPriorityList<T> {
public:
    RunState run;
};

/// A pass list whose entries remember the object that registered them.
template <class T>
class DeferrableOrderedTrackedPriorityList : public DeferrableOrderedPriorityList<T> {
    using Base = DeferrableOrderedPriorityList<T>;

public:
    using Base::Base;

    /// During a pass: moves the running entry to the deferred part, leaving a dead entry behind.
    void DeferRunning(int index, float delaySeconds)
    {
        T element = std::move(this->_list[size_t(index)]);
        const double due = this->_now() + double(delaySeconds) - this->_overTimes[size_t(index)];
        this->InsertDeferred(std::move(element), this->_priorities[size_t(index)], due);
        MarkDead(index);
    }
    void MarkDead(int index)
    {
        this->_list[size_t(index)].dead = true;
        ++run.dead;
    }
    void CompactDead()
    {
        if (run.dead > 0)
            Compact(this->_list, this->_priorities, this->_overTimes);
        run.dead = 0;
    }
    int LiveCount() const { return this->Count() - run.dead; }

    RunState run;
};
using UpdateList = DeferrableOrderedTrackedPriorityList<UpdateCallback>;
using StartList = OrderedTrackedPriorityList<StartCallback>;

/// Registrations a pass list holds without growing: a scene's runners, routines and widgets come
/// and go during play, and a list that grows mid-play allocates in an otherwise quiet frame.
constexpr size_t kReservedEntries = 512;

struct Statics {
    Statics();

    UpdateList _updateList{Now}, _lateUpdateList{Now}, _physicsUpdateList{Now}, _cameraUpdateList{Now};
    StartList _startList;
    std::mutex invokeLock;
    OrderedPriorityList<std::function<void()>> _threadInvokeList;
    std::atomic<int> invokeCount{0};

    UpdateList* _currentlyUpdating = nullptr; ///< the innermost list a pass runs over
    const char* passName = nullptr;
    int passDepth = 0; ///< passes (update and start) under way
    /// Shares of removed entries' objects. They are let go only once the lists are consistent and
    /// no pass runs, since a destructor may register or unregister.
    std::vector<std::shared_ptr<void>> graveyard;
    /// The shares being let go; it and the graveyard trade places and both keep their room, so a
    /// frame that buries what the one before buried allocates nothing.
    std::vector<std::shared_ptr<void>> letGo;
    bool releasing = false;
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

void Bury(std::shared_ptr<void> keep)
{
    if (keep)
        S().graveyard.push_back(std::move(keep));
}

/// Lets go of the buried shares once no pass runs. A destructor that buries more is caught by the loop.
void ReleaseBuried()
{
    Statics& s = S();
    if (s.passDepth > 0 || s.releasing)
        return;
    s.releasing = true;
    while (!s.graveyard.empty()) {
        s.letGo.swap(s.graveyard);
        s.letGo.clear(); // a destructor that buries more adds to the graveyard, not to this
    }
    s.releasing = false;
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
    if (!list.run.running)
        return;
    if (!deferred && index <= list.run.index)
        ++list.run.index;
    else if (s._startList.Count() > 0 && !s._startList.run.running)
        OnCheckStart();
}

void AddStart(StartCallback entry, float priority)
{
    StartList& list = S()._startList;
    const int index = list.Add(std::move(entry), priority);
    if (list.run.running && index <= list.run.index) {
        ++list.run.index;
        list.run.addedAhead = true;
    }
}

/// Takes active entry `i` out of `list`; during a pass over it the entry is only marked dead.
void RemoveActive(UpdateList& list, int i)
{
    Bury(std::move(list[i].keep));
    if (list.run.running)
        list.MarkDead(i);
    else
        list.RemoveAt(i);
}

/// Removes matching active entries and matching deferred ones.
template <class Match>
void RemoveWhere(UpdateList& list, Match&& match)
{
    for (int i = list.Count() - 1; i >= 0; --i)
        if (!list[i].dead && match(list[i]))
            RemoveActive(list, i);
    for (int i = list.DeferredCount() - 1; i >= 0; --i) {
        if (match(list.DeferredAt(i))) {
            Bury(std::move(list.DeferredAt(i).keep));
            list.RemoveDeferredAt(i);
        }
    }
}

void RemoveRegistered(UpdateList& list, const void* registered)
{
    RemoveWhere(list, [registered](const UpdateCallback& e) { return e._registeredObject == registered; });
}

void RemoveStarts(const void* registered)
{
    StartList& list = S()._startList;
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list[i].dead || list[i]._registeredObject != registered)
            continue;
        Bury(std::move(list[i].keep));
        if (list.run.running)
            list[i].dead = true;
        else
            list.RemoveAt(i);
    }
}

/// Starts every pending entry once, in list order; entries added ahead of the running one are
/// started after the others, in a further sweep of the same pass.
void OnCheckStart()
{
    Statics& s = S();
    StartList& list = s._startList;
    if (list.Count() == 0 || list.run.running)
        return;
    ++s.passDepth;
    list.run = {true, 0, 0, false};
    do {
        list.run.addedAhead = false;
        for (int i = 0; i < list.Count(); ++i) {
            list.run.index = i;
            if (list[i].dead || list[i].started)
                continue;
            list[i].started = true;
            IStartable* const startable = list[i]._startable;
            try {
                startable->CustomStart();
            } catch (...) {
                Log::CurrentException("update", "a start");
            }
            i = list.run.index;
        }
    } while (list.run.addedAhead);
    list.run = {};
    for (int i = list.Count() - 1; i >= 0; --i)
        Bury(std::move(list[i].keep));
    list.Clear();
    --s.passDepth;
    ReleaseBuried();
}

float CallGuarded(const Call& e)
{
    try {
        return e.update(e.target);
    } catch (...) {
        Log::CurrentException("update", "an update callback");
        float r = S()._delayAfterException;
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
    if (list.run.running)
        return; // a list runs one pass at a time
    OnCheckStart();
    ++s.passDepth;
    UpdateList* const outer = s._currentlyUpdating;
    const char* outerName = s.passName;
    list.Update();
    list.run = {true, 0, 0, false};
    s._currentlyUpdating = &list;
    s.passName = name;
    // Entries added behind the running one raise the count and run in this pass; the entry at the
    // (adjusted) running index after a call is always the one just called, alive or dead.
    for (int i = 0; i < list.Count(); ++i) {
        list.run.index = i;
        const UpdateCallback& e = list[i];
        if (e.dead)
            continue;
        const float r = CallGuarded(Call{e.target, e._update, e.errorTarget, e._onError});
        i = list.run.index;
        if (list[i].dead || !(r > 0))
            continue;
        if (r < UpdateMgr::NeverRunAgain) {
            list.DeferRunning(i, r);
        } else {
            Bury(std::move(list[i].keep));
            list.MarkDead(i);
        }
    }
    list.run.running = false;
    list.CompactDead();
    list.run = {};
    s._currentlyUpdating = outer;
    s.passName = outerName;
    --s.passDepth;
    ReleaseBuried();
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
    ReleaseBuried();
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
    UpdateList* list = S()._currentlyUpdating;
    if (!list) {
        RegisterStaticUpdate(std::move(update), 0, initialDelay, std::move(onError));
        return;
    }
    // Right behind the running entry, at its priority (an entry removed during the pass keeps its
    // place until the pass ends).
    const int at = list->run.index;
    list->InsertInternal(at + 1, MakeStatic(std::move(update), std::move(onError)), list->GetPriorityAt(at));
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
    ReleaseBuried();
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
    const UpdateList* list = S()._currentlyUpdating;
    if (!list || list->run.index < 0 || list->run.index >= list->Count())
        return 0;
    return list->GetPriorityAt(list->run.index);
}

const char* UpdateMgr::CurrentUpdateFunctionType()
{
    return S()._currentlyUpdating ? S().passName : nullptr;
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
    keep.clear();
    ReleaseBuried();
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
    return S()._updateList.LiveCount() + S()._updateList.DeferredCount();
}

void UpdateMgr::Reset()
{
    Statics& s = S();
    if (s._isCameraUpdateRunning && Engine::Exists())
        Engine::Get().beforeRender.Disconnect(s.beforeRenderToken);
    for (UpdateList* list : {&s._updateList, &s._lateUpdateList, &s._physicsUpdateList, &s._cameraUpdateList}) {
        for (int i = 0; i < list->Count(); ++i)
            Bury(std::move((*list)[i].keep));
        for (int i = 0; i < list->DeferredCount(); ++i)
            Bury(std::move(list->DeferredAt(i).keep));
        list->Clear();
        list->run = {};
    }
    for (int i = 0; i < s._startList.Count(); ++i)
        Bury(std::move(s._startList[i].keep));
    s._startList.Clear();
    s._startList.run = {};
    {
        std::lock_guard lock(s.invokeLock);
        s._threadInvokeList.Clear();
        s.invokeCount = 0;
    }
    s._currentlyUpdating = nullptr;
    s.passName = nullptr;
    s.passDepth = 0;
    s._isUpdateRunning = s._isLateUpdateRunning = s._isPhysicsUpdateRunning = s._isCameraUpdateRunning = false;
    s._lastBeforeRenderFrameCount = -1;
    s._delayAfterException = DefaultDelayAfterException;
    ReleaseBuried();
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
