#pragma once
/// Binds widgets to the handlers of the components that a screen's builder made. The component is
/// held by its `Ref`, so a press after it is gone does nothing; arguments are copied when bound.
#include <functional>
#include <utility>

#include "engine/ui/Button.h"

namespace zb::theme {

/// A callback that calls `member` of `target` with `args`, or nothing once `target` is gone.
template <class T, class Member, class... Args>
std::function<void()> Calls(Ref<T> target, Member member, Args... args)
{
    return [target, member, args...] {
        if (target)
            (target.Get()->*member)(args...);
    };
}

/// Makes a press on `button` call `member` of `target` with `args`.
template <class T, class Member, class... Args>
void BindClick(const Ref<Button>& button, Ref<T> target, Member member, Args... args)
{
    button->onClick.Connect(Calls(std::move(target), member, args...));
}

} // namespace zb::theme
