#pragma once
/// Delegate<R(Args...)>: a callable with an identity, so that a listener or a per-frame callback can
/// be removed again by handing in an equal delegate.
///
/// Identity: a plain function is itself; an object with a member function is that pair; any other
/// callable (a lambda) gets a fresh token when it is wrapped, which every copy of the delegate shares.
/// Calling an empty delegate throws std::bad_function_call.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace zb {

namespace detail {
/// A unique, never reused number for callables that have no identity of their own.
uint64_t NextDelegateToken();

struct DelegateId {
    const void* target = nullptr;
    std::array<unsigned char, 16> function{};
    uint64_t token = 0;

    bool operator==(const DelegateId&) const = default;
};

template <class P>
DelegateId MakeId(const void* target, P pointer)
{
    static_assert(sizeof(P) <= 16, "function pointer too large for a delegate identity");
    DelegateId id;
    id.target = target;
    std::memcpy(id.function.data(), &pointer, sizeof(P));
    return id;
}
} // namespace detail

template <class Signature>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}
    /// A plain function; its address is its identity.
    Delegate(R (*function)(A...))
    {
        if (function) {
            _call = function;
            _id = detail::MakeId(nullptr, function);
        }
    }
    /// Any other callable; gets a token of its own.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
                 std::is_invocable_r_v<R, F&, A...>)
    Delegate(F callable) : _call(std::move(callable))
    {
        _id.token = detail::NextDelegateToken();
    }
    /// A member function on an object that outlives the delegate's registrations.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(T* target, M method)
        : _call([target, method](A... args) -> R { return (target->*method)(std::forward<A>(args)...); }),
          _id(detail::MakeId(target, method))
    {}

    explicit operator bool() const { return bool(_call); }
    R operator()(A... args) const { return _call(std::forward<A>(args)...); }
    bool operator==(const Delegate& other) const { return bool(_call) == bool(other._call) && _id == other._id; }
    bool operator==(std::nullptr_t) const { return !_call; }

private:
    std::function<R(A...)> _call;
    detail::DelegateId _id;
};

} // namespace zb
