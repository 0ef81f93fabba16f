/*
 * Stores a changed size or pivot, then notifies the listeners on the same object before the setter
 * returns, so they already read the new rectangle. Setting an equal value notifies nobody.
 */
#include "uikit/canvas/WorldRect.h"

#include "engine/scene/SceneObject.h"

namespace zb {

void WorldRect::SetSize(Vec2 size)
{
    if (size == _size)
        return;
    _size = size;
    Notify();
}

void WorldRect::SetPivot(Vec2 pivot)
{
    if (pivot == _pivot)
        return;
    _pivot = pivot;
    Notify();
}

void WorldRect::Notify()
{
    // A copy: a listener may add components.
    const auto components = Owner().Components();
    for (const auto& c : components)
        if (auto* listener = dynamic_cast<IRectChangeListener*>(c.get()); listener && !c->IsDestroyPending())
            listener->OnRectTransformDimensionsChange();
}

} // namespace zb
