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

/// What every form of the event shares: the state of the call that runs.
class SafeActionBase {
public:
    virtual ~SafeActionBase() = default;
    /// Entries in the list, those whose removal is pending included.
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    bool IsCalling() const { return _isCalling > 0; }

protected:
    int _isCalling = 0; ///< depth of nested calls
    bool _clearWhileCalling = false;
    unsigned _clears = 0;
    size_t _clearCount = 0;
};

template <class... Args>
class SafeAction : public SafeActionBase {
public:
    using Listener = Delegate<void(Args...)>;

    SafeAction() = default;
    SafeAction(const SafeAction&) = delete;
    SafeAction& operator=(const SafeAction&) = delete;

    void Add(Listener listener)
    {
        if (listener)
            _delegates.push_back(std::move(listener));
    }
    void Remove(const Listener& listener)
    {
        if (!listener)
            return;
        if (_isCalling > 0) {
            _toDelete.push_back(listener);
            return;
        }
        if (auto it = std::find(_delegates.begin(), _delegates.end(), listener); it != _delegates.end())
            _delegates.erase(it);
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
        return std::find(_delegates.begin(), _delegates.end(), listener) != _delegates.end();
    }

    int Count() const override { return int(_delegates.size()); }
    void Clear() override
    {
        if (_isCalling > 0)
            _clearWhileCalling = true;
        else
            _delegates.clear();
    }

    void Call(Args... args) { CallDelegates(args...); }

private:
    void CallDelegates(Args&... args)
    {
        const size_t n = _delegates.size();
        const unsigned clears = _clears;
        ++_isCalling;
        for (size_t i = 0; i < n && clears == _clears; ++i) {
            if (!IsPendingRemoval(_delegates[i]))
                CallDelegate(_delegates[i], args...);
            if (_clearWhileCalling) {
                _clearWhileCalling = false;
                ++_clears;
                _clearCount = _delegates.size();
            }
        }
        if (--_isCalling == 0)
            Settle();
    }
    bool IsPendingRemoval(const Listener& listener) const
    {
        return !_toDelete.empty() && std::find(_toDelete.begin(), _toDelete.end(), listener) != _toDelete.end();
    }
    // A listener lives in a deque, which keeps it in place while later ones are appended.
    static void CallDelegate(const Listener& listener, Args&... args)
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
            _delegates.erase(_delegates.begin(), _delegates.begin() + std::ptrdiff_t(_clearCount));
            _clearCount = 0;
        }
        for (const Listener& gone : _toDelete)
            std::erase(_delegates, gone);
        _toDelete.clear();
    }

    std::deque<Listener> _delegates;
    std::vector<Listener> _toDelete;
};

} // namespace zb
