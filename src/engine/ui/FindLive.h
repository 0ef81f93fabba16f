#pragma once
/// FindLive<T>: the first component of type T on an object that is not being destroyed, as a plain
/// pointer. Layout and drawing walk many objects each frame; this lookup takes no shared ownership.
#include "engine/scene/SceneObject.h"

namespace zb {

template <class T>
T* FindLive(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyPending())
            return typed;
    return nullptr;
}

} // namespace zb
