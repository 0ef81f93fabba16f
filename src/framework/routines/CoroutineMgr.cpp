/*
 * Starts, stops, pauses and resumes routines by putting their CoroutineState objects on the update
 * manager's list and taking them off. StartCoroutine runs the first step itself; later steps come
 * from the update manager calling CustomUpdate. A routine that yields an engine wait is parked
 * with the host component, which polls the wait and registers the routine again when it is over.
 * Calls that name no routine, such as SetReturnValueAny and RegisterCleanup, find theirs through
 * the current-routine pointer of the calling thread.
 */
#include "framework/routines/CoroutineMgr.h"

#include <bit>
#include <vector>

#include "engine/core/Time.h"
#include "framework/jobs/Job.h"
#include "framework/modules/ModuleComponent.h"
#include "framework/modules/ZenthoModuleManager.h"
#include "framework/routines/CoroutineState.h"
#include "framework/routines/ZenthoYieldInstruction.h"
#include "framework/update/UpdateMgr.h"
#include "platform/Log.h"

namespace zb {
namespace {

using detail::CoroutineState;

/// Runs the engine waits of routines on the "CoroutineMgr" module object.
class CoroutineHost : public ModuleComponent {
public:
    // Holds a share of the state, so a parked routine stays alive even when its starter threw the
    // handle away.
    struct Parked {
        std::shared_ptr<EngineWait> wait;
        std::shared_ptr<CoroutineState> state;
    };
    std::vector<Parked> parked;

protected:
    void Update() override
    {
        if (parked.empty())
            return;
        std::vector<Parked> due;
        for (size_t i = 0; i < parked.size();) {
            // Starts as true so that a wait which throws counts as finished: the error is logged
            // once and the routine goes on, where otherwise it would stay parked and log on every
            // update.
            bool done = true;
            try {
                done = parked[i].wait->IsDone();
            } catch (...) {
                Log::CurrentException("coroutine", "an engine wait");
            }
            if (done) {
                due.push_back(std::move(parked[i]));
                // The index stays put after an erase, since the next entry has moved into this
                // slot: with A, B, C parked and A finished, B is now at 0.
                parked.erase(parked.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
        // Registration waits until the scan is over, so `parked` is not in use by index at that
        // point. A routine stopped while parked comes back too; its next CustomUpdate sees that it
        // no longer runs and returns NeverRunAgain.
        for (Parked& p : due)
            UpdateMgr::Register(std::static_pointer_cast<IRegistrableWithUpdateMgr>(p.state), p.state->Priority());
    }
};

struct Manager {
    bool _initialized = false;
    Ref<CoroutineHost> _coroutineBehaviour; ///< runs the engine waits
};

Manager& M()
{
    static Manager manager;
    return manager;
}

// Gives null while a finished routine is still current, as it is when its clean-ups run at the end
// of its last step. A clean-up registered from there is therefore called at once and not added to
// a list that has already been taken.
CoroutineState* RunningHere()
{
    CoroutineState* current = CoroutineState::Current();
    return current && !current->IsDone() ? current : nullptr;
}

Routine RunAfterDelay(float seconds, Cleanup callback)
{
    co_yield seconds;
    callback();
}

// The first step runs inside StartCoroutine, so without this yield the callback would be called
// before RunAfter returned.
Routine RunAfterOnePass(Cleanup callback)
{
    co_yield nullptr;
    callback();
}

} // namespace

float NestedPriority(float priority)
{
    return std::bit_cast<float>(std::bit_cast<uint32_t>(priority) - 1u);
}

// Polls once per pass. The shared pointer is a by-value parameter and lives in the routine's
// frame, which keeps the job alive meanwhile; a null job ends the routine in its first step.
Routine WaitForJob(std::shared_ptr<Job> job)
{
    while (job && !job->IsDone())
        co_yield nullptr;
}

void CoroutineMgr::Initialize()
{
    Manager& m = M();
    if (m._initialized)
        return;
    Ref<SceneObject> module = ZenthoModuleManager::GetModuleRoot("CoroutineMgr");
    // The flag is still false here, so each later call tries again until the module object exists.
    if (!module)
        return;
    m._coroutineBehaviour = module->AddComponent<CoroutineHost>();
    m._initialized = true;
}

void CoroutineMgr::Reset()
{
    M() = Manager{};
}

CoroutineHandle CoroutineMgr::StartCoroutine(Routine routine, float priority)
{
    Initialize();
    // Release hands the frame over to the state, which destroys it from now on.
    auto state = std::make_shared<CoroutineState>(routine.Release(), priority);
    CoroutineHandle handle(state);
    float delay = 0;
    try {
        // The result is the delay asked for by the first yield: after a yield of 2 seconds it is
        // 2, and the second step is registered with that delay.
        delay = state->CustomUpdate();
    } catch (...) {
        Log::CurrentException("coroutine", "the first step of a routine");
        state->Stop(nullptr);
        return handle;
    }
    // The first step may already have ended, stopped or dropped the routine, and then there is
    // nothing left to register.
    if (!state->IsDone() && !state->WasDropped())
        UpdateMgr::Register(std::static_pointer_cast<IRegistrableWithUpdateMgr>(state), priority, delay);
    return handle;
}

void CoroutineMgr::StopCoroutine(const CoroutineHandle& coro)
{
    const auto& state = coro.State();
    if (!state || state->IsDone())
        return;
    // `state` is a reference into the caller's handle, which a clean-up may clear. This copy keeps
    // the state alive until Unregister has been called.
    std::shared_ptr<CoroutineState> keep = state;
    keep->Stop(nullptr);
    UpdateMgr::Unregister(keep.get());
}

void CoroutineMgr::SetReturnValueAny(std::any value)
{
    // Uses the current routine even if it has finished, so a clean-up run at the end of a step can
    // still set the result. A later call replaces an earlier value.
    if (CoroutineState* current = CoroutineState::Current())
        current->_returnValue = std::move(value);
}

void CoroutineMgr::RegisterCleanup(Cleanup callback)
{
    if (!callback)
        return;
    if (CoroutineState* current = RunningHere()) {
        if (!current->_onCleanup)
            current->_onCleanup = std::make_unique<SafeAction<>>();
        current->_onCleanup->Add(std::move(callback));
        return;
    }
    SafeAction<> once;
    once.Add(std::move(callback));
    once.Call();
}

void CoroutineMgr::RegisterCleanup(CleanupWithException callback)
{
    if (!callback)
        return;
    if (CoroutineState* current = RunningHere()) {
        if (!current->_onCleanupWithExceptionInfo)
            current->_onCleanupWithExceptionInfo = std::make_unique<SafeAction<const std::exception_ptr&>>();
        current->_onCleanupWithExceptionInfo->Add(std::move(callback));
        return;
    }
    SafeAction<const std::exception_ptr&> once;
    once.Add(std::move(callback));
    // Null is what a routine that ends normally passes, so the callback sees the same argument in
    // both cases.
    once.Call(nullptr);
}

void CoroutineMgr::UnregisterCleanup(const Cleanup& callback)
{
    if (CoroutineState* current = RunningHere(); current && current->_onCleanup)
        current->_onCleanup->Remove(callback);
}

void CoroutineMgr::UnregisterCleanup(const CleanupWithException& callback)
{
    if (CoroutineState* current = RunningHere(); current && current->_onCleanupWithExceptionInfo)
        current->_onCleanupWithExceptionInfo->Remove(callback);
}

bool CoroutineMgr::IsCoroutineRunning()
{
    return RunningHere() != nullptr;
}

CoroutineHandle CoroutineMgr::Current()
{
    CoroutineState* current = CoroutineState::Current();
    return current ? CoroutineHandle(current->shared_from_this()) : CoroutineHandle();
}

void CoroutineMgr::PauseCoroutine(const CoroutineHandle& coro)
{
    // Only the registration is removed. The frame, the clean-ups and any stored condition or
    // awaited routine stay in the state, and CustomUpdate checks them again after a resume.
    if (coro.State())
        UpdateMgr::Unregister(coro.State().get());
}

void CoroutineMgr::ResumeCoroutine(const CoroutineHandle& coro)
{
    const auto& state = coro.State();
    if (state && !state->IsDone() && !state->WasDropped())
        UpdateMgr::Register(std::static_pointer_cast<IRegistrableWithUpdateMgr>(state), state->Priority());
}

CoroutineHandle CoroutineMgr::RunAfter(const CoroutineHandle& handle, Cleanup callback)
{
    const auto& state = handle.State();
    // The callback then runs however the routine ends, by a stop as well, but not when it is
    // dropped, since dropping discards the clean-ups.
    if (state && !state->IsDone()) {
        if (!state->_onCleanup)
            state->_onCleanup = std::make_unique<SafeAction<>>();
        state->_onCleanup->Add(std::move(callback));
        return handle;
    }
    return StartCoroutine(RunAfterOnePass(std::move(callback)));
}

CoroutineHandle CoroutineMgr::RunAfter(float seconds, Cleanup callback)
{
    return StartCoroutine(RunAfterDelay(seconds, std::move(callback)));
}

void CoroutineMgr::CancelRunAfter(CoroutineHandle& handle, const Cleanup& callback)
{
    // The caller's handle is cleared before anything else happens, and `taken` keeps the state
    // alive for the rest of the call.
    CoroutineHandle taken = std::exchange(handle, nullptr);
    const auto& state = taken.State();
    if (!state || state->IsDone())
        return;
    // Tells the two forms of RunAfter apart. A callback found among the clean-ups was attached to
    // somebody's routine, which must go on running, so only the callback is removed. Otherwise the
    // handle names a waiting routine made for the callback, and that one is stopped.
    if (state->_onCleanup && state->_onCleanup->Contains(callback)) {
        state->_onCleanup->Remove(callback);
        if (state->_onCleanup->Count() == 0)
            state->_onCleanup.reset();
        return;
    }
    StopCoroutine(taken);
}

void CoroutineMgr::ParkInEngineWait(std::shared_ptr<EngineWait> wait, std::shared_ptr<detail::CoroutineState> state)
{
    Initialize();
    Manager& m = M();
    // Without a host nobody would poll the wait, so the routine is registered directly and does
    // not hang.
    if (!m._coroutineBehaviour) {
        Log::Error("coroutine", "engine waits need the CoroutineMgr module; the routine goes on next pass");
        UpdateMgr::Register(std::static_pointer_cast<IRegistrableWithUpdateMgr>(state), state->Priority());
        return;
    }
    m._coroutineBehaviour->parked.push_back({std::move(wait), std::move(state)});
}

// The deadline is fixed at construction, not at the yield: built at 10 with 2.5 seconds, it is
// done once the clock reads 12.5.
WaitForSecondsRealtime::WaitForSecondsRealtime(float seconds) : _until(Time::realtimeSinceStartup() + seconds) {}

bool WaitForSecondsRealtime::IsDone()
{
    return Time::realtimeSinceStartup() >= _until;
}

// CoroutineHandle

bool CoroutineHandle::IsDone() const
{
    return !_state || _state->IsDone();
}

bool CoroutineHandle::WasDropped() const
{
    return _state && _state->WasDropped();
}

const std::any& CoroutineHandle::ReturnValue() const
{
    // A reference must be returned even for a null handle, so an empty static stands in for the
    // missing state.
    static const std::any none;
    return _state ? _state->_returnValue : none;
}

} // namespace zb
