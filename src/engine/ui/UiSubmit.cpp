/*
 * Refreshes the active canvases and gathers one layer for each, in the order
 * Canvas::ActiveCanvases gives them.
 */
#include "engine/ui/UiSubmit.h"

#include <vector>

#include "engine/ui/Canvas.h"
#include "platform/Log.h"

namespace zb {

std::span<const UiLayer> UiSubmit::Collect()
{
    static std::vector<UiLayer> layers;
    layers.clear();
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        // A throw is caught per canvas so the rest are still refreshed; the failing one's draw
        // list is added as it stands.
        try {
            canvas->Refresh();
        } catch (...) {
            Log::CurrentException("ui", "refreshing a canvas");
        }
        layers.push_back({canvas->SortOrder(), &canvas->DrawList()});
    }
    return layers;
}

} // namespace zb
