#pragma once
/// Routine: the coroutine type of the framework. A routine is written as a C++20 coroutine that
/// returns Routine and is started with CoroutineMgr::StartCoroutine, which runs its first step at
/// once and then one step per update pass. What a step yields says when the next one runs:
///
///   co_yield nullptr;            next pass (so does any int: `co_yield 1` waits one pass, not 1 s)
///   co_yield 0.5f;               after 0.5 s of game time (0 or less: next pass)
///   co_yield handle;             once that CoroutineHandle is done (a null handle is done)
///   co_yield DoOther(x);         starts another routine as a nested one and waits for it
///   co_yield job;                waits until a std::shared_ptr<Job> and its dependencies are done
///   co_yield WaitUntil(pred);    checks pred once per pass from the next one on
///   co_yield SwitchToBackgroundThread(...); co_yield SwitchToMainThread();  moves between threads
///   co_yield WaitForSecondsRealtime(2);     an engine wait
///
/// A double is refused at compile time, so that 0.5 cannot become a wait by accident.
///
/// Lifetime: a routine that is a member function of an engine object keeps that object's memory
/// alive until the routine ends (its Refs still turn false when it is destroyed). A routine takes
/// its parameters by value and is never a capturing lambda. Its frame is destroyed on the main
/// thread, never while it runs. Clean-ups (CoroutineMgr::RegisterCleanup) capture Refs, values or
/// shared state, never the routine's locals by reference.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/SceneObject.h"

namespace zb {

class Job;
class Routine;
class CoroutineHandle;
class ZenthoYieldInstruction;
class EngineWait;

namespace detail {
class CoroutineState;
} // namespace detail

/// Yielded to wait until the condition holds; checked once per pass, never after the routine stops,
/// so the condition may read the routine's own locals.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
};

/// What the last step yielded.
struct YieldValue {
    enum class Kind : uint8_t { NextPass, Delay, Handle, Nested, Instruction, EngineWait, Job, Condition };
    Kind kind = Kind::NextPass;
    float delay = 0;
    ZenthoYieldInstruction* instruction = nullptr;
    Routine* nested = nullptr; ///< the yield expression's routine, started right after the step
    std::shared_ptr<detail::CoroutineState> handle;
    std::shared_ptr<EngineWait> wait;
    std::shared_ptr<Job> job;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        promise_type() = default;
        /// Member functions (and functions whose first parameter is an engine object): keep the
        /// object alive while the routine exists.
        template <class Self, class... A>
            requires requires(Self& self) { self.weak_from_this(); }
        explicit promise_type(Self& self, A&&...) : owner(self.weak_from_this().lock())
        {
            // A component's routine may still reach its object after both were destroyed.
            if constexpr (std::is_base_of_v<Component, std::remove_cv_t<Self>>)
                ownerObject = self.OwnerRef().Lock();
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) { return Next(YieldValue::Kind::NextPass); }
        std::suspend_always yield_value(int) { return Next(YieldValue::Kind::NextPass); }
        std::suspend_always yield_value(float seconds)
        {
            yielded.delay = seconds;
            return Next(YieldValue::Kind::Delay);
        }
        /// A double is not a wait; write 0.5f.
        void yield_value(double) = delete;
        std::suspend_always yield_value(const CoroutineHandle& handle);
        std::suspend_always yield_value(Routine&& nested);
        std::suspend_always yield_value(std::shared_ptr<Job> job)
        {
            yielded.job = std::move(job);
            return Next(YieldValue::Kind::Job);
        }
        std::suspend_always yield_value(WaitUntil wait)
        {
            yielded.condition = std::move(wait.condition);
            return Next(YieldValue::Kind::Condition);
        }
        /// The instruction is consulted right after the step, while the yield expression lives.
        template <class I>
            requires std::is_base_of_v<ZenthoYieldInstruction, std::remove_cvref_t<I>>
        std::suspend_always yield_value(I&& instruction)
        {
            yielded.instruction = &instruction;
            return Next(YieldValue::Kind::Instruction);
        }
        template <class W>
            requires std::is_base_of_v<EngineWait, std::remove_cvref_t<W>>
        std::suspend_always yield_value(W&& wait)
        {
            yielded.wait = std::make_shared<std::remove_cvref_t<W>>(std::forward<W>(wait));
            return Next(YieldValue::Kind::EngineWait);
        }

        std::suspend_always Next(YieldValue::Kind kind)
        {
            yielded.kind = kind;
            return {};
        }

        YieldValue yielded;
        std::exception_ptr exception;
        std::shared_ptr<const void> owner;
        std::shared_ptr<const void> ownerObject;
    };
    using Frame = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _frame = std::exchange(other._frame, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const { return bool(_frame); }
    /// Hands the frame over; the caller destroys it.
    Frame Release() { return std::exchange(_frame, {}); }

private:
    explicit Routine(Frame frame) : _frame(frame) {}
    void Reset()
    {
        if (_frame)
            std::exchange(_frame, {}).destroy();
    }

    Frame _frame;
};

} // namespace zb

#include "framework/routines/CoroutineHandle.h"

namespace zb {

inline std::suspend_always Routine::promise_type::yield_value(const CoroutineHandle& handle)
{
    yielded.handle = handle.State();
    return Next(handle.IsNull() ? YieldValue::Kind::NextPass : YieldValue::Kind::Handle);
}

inline std::suspend_always Routine::promise_type::yield_value(Routine&& nested)
{
    yielded.nested = &nested;
    return Next(YieldValue::Kind::Nested);
}

} // namespace zb
