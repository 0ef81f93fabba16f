#pragma once
/// Signal<Args...>: a list of callbacks with identities. Connect gives a token that removes the
/// callback again. Emit calls a copy of the list, so callbacks may connect and disconnect during a
/// call; a callback that throws is logged and the others still run.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zb {

namespace detail {
void LogCallbackError(const char* where);
} // namespace detail

using SignalToken = uint64_t;

template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    SignalToken Connect(Callback callback)
    {
        const SignalToken token = ++_nextToken;
        _slots.push_back({token, std::move(callback)});
        return token;
    }
    void Disconnect(SignalToken token)
    {
        std::erase_if(_slots, [token](const Slot& s) { return s.token == token; });
    }
    void Clear() { _slots.clear(); }
    bool Empty() const { return _slots.empty(); }

    void Emit(Args... args)
    {
        if (_slots.empty())
            return;
        const std::vector<Slot> copy = _slots;
        for (const Slot& slot : copy) {
            if (!Connected(slot.token))
                continue;
            try {
                slot.callback(args...);
            } catch (...) {
                detail::LogCallbackError("signal");
            }
        }
    }

private:
    struct Slot {
        SignalToken token;
        Callback callback;
    };
    bool Connected(SignalToken token) const
    {
        for (const Slot& s : _slots)
            if (s.token == token)
                return true;
        return false;
    }

    std::vector<Slot> _slots;
    SignalToken _nextToken = 0;
};

} // namespace zb
