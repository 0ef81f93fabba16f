#pragma once
/// What the world-space elements share: each draws through a renderer on a child object of a fixed
/// name, which it finds (the first such child that has the renderer) or creates under its rect.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"

namespace zb {

template <class R>
Ref<R> FindOrCreateTarget(SceneObject& owner, std::string_view name, Ref<SceneObject>& child)
{
    for (const auto& c : owner.Children()) {
        if (c->Name() != name)
            continue;
        if (Ref<R> renderer = c->GetComponent<R>()) {
            child = Ref<SceneObject>(c);
            return renderer;
        }
    }
    Ref<SceneObject> made = SceneObject::Create(std::string(name), &owner.transform());
    child = made;
    return made->AddComponent<R>();
}

} // namespace zb
