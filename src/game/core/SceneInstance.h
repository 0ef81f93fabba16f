#pragma once
/// The instance rules of the scene singletons. A singleton keeps a `Ref` to itself in a static
/// slot: it claims the slot on wake and frees it on destroy only when the slot still names it, so a
/// newcomer that was refused never clears the instance of the one that won.
#include "engine/scene/Object.h"

namespace zb {

/// Takes the slot when it is free (or its holder is gone); says whether it did.
template <class T>
bool ClaimInstance(Ref<T>& slot, T& self)
{
    if (slot)
        return false;
    slot = RefOf(self);
    return true;
}

/// Takes the slot whoever holds it: a later instance replaces an earlier one.
template <class T>
void TakeOverInstance(Ref<T>& slot, T& self)
{
    slot = RefOf(self);
}

/// Frees the slot when it names `self`.
template <class T>
void ReleaseInstance(Ref<T>& slot, const T& self)
{
    if (slot.Weak().lock().get() == &self)
        slot.Reset();
}

} // namespace zb
