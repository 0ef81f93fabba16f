#pragma once
/// The frames that wait behind the one being sent, at most kMaxWaitingSends. Beyond that a frame
/// is dropped, and said so once until the queue has run empty again. Main thread.
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "framework/util/L.h"
#include "localnet/LinkConstants.h"

namespace zb {

template <class T>
class SendQueue {
public:
    /// False when the frame was dropped; `what` names the frames in the log line.
    bool Push(T item, const std::string& what)
    {
        if (_waiting.size() >= kMaxWaitingSends) {
            if (!std::exchange(_dropsLogged, true))
                L::w(kLinkChannel, "more than " + std::to_string(kMaxWaitingSends) + " " + what +
                                       " wait to be sent; further ones are dropped until they are out");
            return false;
        }
        _waiting.push_back(std::move(item));
        return true;
    }
    std::optional<T> Next()
    {
        if (_waiting.empty()) {
            _dropsLogged = false;
            return std::nullopt;
        }
        T item = std::move(_waiting.front());
        _waiting.pop_front();
        return item;
    }
    void Clear()
    {
        _waiting.clear();
        _dropsLogged = false;
    }
    size_t Size() const { return _waiting.size(); }

private:
    std::deque<T> _waiting;
    bool _dropsLogged = false;
};

} // namespace zb
