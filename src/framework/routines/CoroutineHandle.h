#pragma once
/// CoroutineHandle: the handle of one running routine. Copies name the same routine. A null handle
/// counts as done. The result that the routine set with CoroutineMgr::SetReturnValue is read after
/// it is done, typed: `handle.Result<bool>()`.
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace zb {

namespace detail {
class CoroutineState;
} // namespace detail

class CoroutineHandle {
public:
    CoroutineHandle() = default;
    CoroutineHandle(std::nullptr_t) {}
    explicit CoroutineHandle(std::shared_ptr<detail::CoroutineState> state) : _state(std::move(state)) {}

    /// True for a null handle and once the routine has ended, failed or been stopped.
    bool IsDone() const;
    /// True once UpdateMgr::StopAllCoroutines dropped the routine: it never runs again and ran no
    /// clean-up, yet it does not count as done.
    bool WasDropped() const;
    /// Done or dropped: nothing more will happen to this routine.
    bool IsOver() const { return IsDone() || WasDropped(); }
    bool IsNull() const { return !_state; }

    /// The routine's result; throws std::logic_error when none was set or it has another type.
    template <class T>
    T Result() const
    {
        const std::any& value = ReturnValue();
        if (const T* typed = std::any_cast<T>(&value))
            return *typed;
        throw std::logic_error(std::string("the routine's result is not a ") + typeid(T).name());
    }
    /// The result, or `fallback` when none of that type was set.
    template <class T>
    T ResultOr(T fallback) const
    {
        const std::any& value = ReturnValue();
        const T* typed = std::any_cast<T>(&value);
        return typed ? *typed : fallback;
    }
    /// Empty when nothing was set (or for a null handle).
    const std::any& ReturnValue() const;

    bool operator==(const CoroutineHandle& other) const { return _state == other._state; }
    const std::shared_ptr<detail::CoroutineState>& State() const { return _state; }

private:
    std::shared_ptr<detail::CoroutineState> _state;
};

} // namespace zb
