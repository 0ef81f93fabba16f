#pragma once
/// SafeAction<Args...>: the framework's event, an ordered list of listeners called as a whole.
///
/// Contract:
/// - Listeners run in the order added; one may be present several times.
/// - During a call, adding appends (the new listener first runs in the next call); removing skips the
///   listener for the rest of the call and takes out every copy of it when the outermost call ends;
///   clearing lets the running listener finish, runs no further one and leaves the list empty.
/// - Outside a call, removing takes out the first equal copy.
/// - A listener that throws is logged under "SafeAction"; the others still run.
/// - A listener may call the same event again; the nested call sees the listeners present when it
///   begins, and pending removals are applied when the outermost call ends.
/// One thread at a time.
#include <algorithm>
#include <deque>
#include <exception>
#include <vector>

#include "framework/util/Delegate.h"
#include "framework/util/L.h"

namespace zb {

template <class... Args>
class SafeAction {
public:
    using Listener = Delegate<void(Args...)>;

    SafeAction() = default;
    SafeAction(const SafeAction&) = delete;
    SafeAction& operator=(const SafeAction&) = delete;

    void Add(Listener listener)
    {
        if (listener)
            _listeners.push_back(std::move(listener));
    }
    void Remove(const Listener& listener)
    {
        if (!listener)
            return;
        if (_depth > 0) {
            _toDelete.push_back(listener);
            return;
        }
        if (auto it = std::find(_listeners.begin(), _listeners.end(), listener); it != _listeners.end())
            _listeners.erase(it);
    }
    SafeAction& operator+=(Listener listener)
    {
        Add(std::move(listener));
        return *this;
    }
    SafeAction& operator-=(const Listener& listener)
    {
        Remove(listener);
        return *this;
    }
    bool Contains(const Listener& listener) const
    {
        return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
    }

    /// Entries in the list, those whose removal is pending included.
    int Count() const { return int(_listeners.size()); }
    void Clear()
    {
        if (_depth > 0)
            _clearRequested = true;
        else
            _listeners.clear();
    }

    void Call(Args... args)
    {
        const size_t n = _listeners.size();
        const unsigned clears = _clears;
        ++_depth;
        for (size_t i = 0; i < n && clears == _clears; ++i) {
            if (!IsPendingRemoval(_listeners[i]))
                Invoke(_listeners[i], args...);
            if (_clearRequested) {
                _clearRequested = false;
                ++_clears;
                _clearCount = _listeners.size();
            }
        }
        if (--_depth == 0)
            Settle();
    }

private:
    bool IsPendingRemoval(const Listener& listener) const
    {
        return !_toDelete.empty() && std::find(_toDelete.begin(), _toDelete.end(), listener) != _toDelete.end();
    }
    // A listener lives in a deque, which keeps it in place while later ones are appended.
    static void Invoke(const Listener& listener, Args&... args)
    {
        try {
            listener(args...);
        } catch (...) {
            L::x("SafeAction", std::current_exception());
        }
    }
    void Settle()
    {
        if (_clearCount > 0) {
            _listeners.erase(_listeners.begin(), _listeners.begin() + std::ptrdiff_t(_clearCount));
            _clearCount = 0;
        }
        for (const Listener& gone : _toDelete)
            std::erase(_listeners, gone);
        _toDelete.clear();
    }

    std::deque<Listener> _listeners;
    std::vector<Listener> _toDelete;
    int _depth = 0;
    unsigned _clears = 0;
    size_t _clearCount = 0;
    bool _clearRequested = false;
};

} // namespace zb
