/*
 * Registers the draw list of the canvas found from its object as a cover while enabled.
 */
#include "engine/ui/ScreenCover.h"

#include <utility>

#include "engine/render/UiLayerRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace zb {

void ScreenCover::OnEnable()
{
    const Ref<Canvas> canvas = Owner().GetComponentInParent<Canvas>();
    _list = canvas ? &canvas->DrawList() : nullptr;
    if (_list)
        UiLayerRegistry::AddCover(_list);
}

void ScreenCover::OnDisable()
{
    // Removes the pointer that was registered, without a new lookup, and clears it so a repeat
    // does nothing.
    if (_list)
        UiLayerRegistry::RemoveCover(std::exchange(_list, nullptr));
}

} // namespace zb
