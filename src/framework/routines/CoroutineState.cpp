/*
 * Drives one routine's frame step by step and turns what it yields into the delay the update
 * manager waits before the next step. CustomUpdate first checks what the routine waits for, then
 * resumes the frame, and HandleYield records the new wait. Stop and OnDropped are the two ways
 * out: the first runs the clean-ups, the second discards them. Since either may be called from
 * inside the routine's own step, destroying the frame is put off until that step has returned.
 */
#include "framework/routines/CoroutineState.h"

#include <atomic>
#include <limits>
#include <utility>

#include "framework/routines/CoroutineMgr.h"
#include "framework/routines/ZenthoYieldInstruction.h"
#include "framework/threads/ThreadMgr.h"
#include "framework/update/UpdateMgr.h"

namespace zb::detail {
namespace {

// One pointer per thread, so a step on a worker does not change which routine is current on the
// main thread.
thread_local CoroutineState* _current = nullptr;
std::atomic<int> g_liveFrames{0};

/// Makes a routine current on this thread for the length of a step.
class CurrentScope {
public:
    // Steps nest, because starting a routine inside a step runs its first step at once. The
    // destructor therefore restores the outer routine instead of null.
    explicit CurrentScope(CoroutineState* state) : _previous(std::exchange(_current, state)) {}
    ~CurrentScope() { _current = _previous; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    CoroutineState* _previous;
};

} // namespace

// A null frame makes the routine finished from the start and is not counted as live.
CoroutineState::CoroutineState(Routine::Frame frame, float priority) : _function(frame), _priority(priority)
{
    if (!_function)
        _running = false;
    else
        ++g_liveFrames;
}

CoroutineState::~CoroutineState()
{
    DestroyFrame();
}

int CoroutineState::LiveFrames()
{
    return g_liveFrames.load();
}

CoroutineState* CoroutineState::Current()
{
    return _current;
}

float CoroutineState::CustomUpdate()
{
    if (_dropped.load())
        return UpdateMgr::NeverRunAgain;
    // Returning 0 asks for another look on the next pass. Once the awaited routine is done,
    // control falls through and the frame resumes in this same pass.
    if (_yieldedCoroutine) {
        if (!_yieldedCoroutine->IsDone())
            return 0;
        _yieldedCoroutine.reset();
    }
    // Evaluated before the scope below, so this routine is not yet the current one while its
    // condition runs.
    if (_condition) {
        if (!_condition())
            return 0;
        _condition = nullptr;
    }
    CurrentScope scope(this);
    // Also completes a postponed stop: that one only cleared `_running`, and this second Stop runs
    // the clean-ups and destroys the frame.
    if (!_running.load() || !_function) {
        Stop(nullptr);
        return UpdateMgr::NeverRunAgain;
    }
    auto& promise = _function.promise();
    // While this is set, Stop and OnDropped only mark the frame for destruction, since destroying
    // a frame that is executing is undefined behaviour.
    _resuming = true;
    _function.resume();
    _resuming = false;
    if (_destroyPending) {
        // Stopped or dropped during its own step.
        DestroyFrame();
        return UpdateMgr::NeverRunAgain;
    }
    // Tested before done(), because a routine that threw must not pass for one that ended
    // normally.
    if (promise.exception)
        std::rethrow_exception(std::exchange(promise.exception, nullptr));
    if (_function.done()) {
        Stop(nullptr);
        return UpdateMgr::NeverRunAgain;
    }
    if (!_running.load()) // stopped from another thread while it stepped on a worker
        return UpdateMgr::NeverRunAgain;
    return HandleYield(promise.yielded);
}

float CoroutineState::HandleYield(YieldValue& y)
{
    using Kind = YieldValue::Kind;
    const bool mainOnly = y.kind == Kind::Nested || y.kind == Kind::Job || y.kind == Kind::EngineWait;
    if (mainOnly && !ThreadMgr::IsMainThread())
        throw std::logic_error("a routine on a worker cannot start routines or engine waits");
    switch (y.kind) {
    case Kind::NextPass:
        return 0;
    case Kind::Delay:
        // A negative delay such as -1 becomes 0, so it cannot be mistaken for a special return
        // value.
        return y.delay > 0 ? y.delay : 0;
    case Kind::Handle:
        _yieldedCoroutine = std::move(y.handle);
        return 0;
    case Kind::Condition:
        _condition = std::move(y.condition);
        return 0;
    case Kind::Nested: {
        CoroutineHandle nested =
            CoroutineMgr::StartCoroutine(std::move(*std::exchange(y.nested, nullptr)), NestedPriority(_priority));
        _yieldedCoroutine = nested.State();
        return 0;
    }
    case Kind::Job: {
        CoroutineHandle nested = CoroutineMgr::StartCoroutine(WaitForJob(std::move(y.job)), NestedPriority(_priority));
        _yieldedCoroutine = nested.State();
        return 0;
    }
    case Kind::Instruction:
        return std::exchange(y.instruction, nullptr)->Yield(CoroutineHandle(shared_from_this()));
    case Kind::EngineWait: {
        std::shared_ptr<EngineWait> wait = std::move(y.wait);
        if (wait->IsDone())
            return 0;
        // The host now holds the routine, so it leaves the update list until the wait is over.
        CoroutineMgr::ParkInEngineWait(std::move(wait), shared_from_this());
        return UpdateMgr::NeverRunAgain;
    }
    }
    return 0;
}

float CoroutineState::Catch(const std::exception_ptr& exception)
{
    Stop(exception);
    return UpdateMgr::NeverRunAgain;
}

void CoroutineState::OnDropped()
{
    // The exchange makes a second call do nothing.
    if (_dropped.exchange(true))
        return;
    _onCleanup.reset();
    _onCleanupWithExceptionInfo.reset();
    _yieldedCoroutine.reset();
    if (_resuming)
        _destroyPending = true;
    else
        DestroyFrame();
}

void CoroutineState::Stop(const std::exception_ptr& exception)
{
    _running.store(false);
    // Only the flag is set while a stop is postponed; the rest happens in a later CustomUpdate.
    if (_postponeStop.load())
        return;
    // What it waited for has no further effect; letting go of it breaks a cycle of routines that
    // wait for each other.
    _yieldedCoroutine.reset();
    // Each list is moved out before it is called, so a clean-up that stops its own routine again
    // finds nothing to run twice.
    if (auto list = std::move(_onCleanupWithExceptionInfo))
        list->Call(exception);
    if (auto list = std::move(_onCleanup))
        list->Call();
    if (_resuming)
        _destroyPending = true;
    else
        DestroyFrame();
}

void CoroutineState::DestroyFrame()
{
    _destroyPending = false;
    if (!_function)
        return;
    // The member is emptied before the frame is destroyed, so a destructor of one of its locals
    // that leads back here returns early and does not destroy it twice.
    std::exchange(_function, {}).destroy();
    --g_liveFrames;
}

} // namespace zb::detail
