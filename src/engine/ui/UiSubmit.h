#pragma once
/// What the renderer reads to draw the screen UI, without depending on the widgets: each active
/// canvas's draw list with its sort order, lowest first, drawn in that order over the 3D scene.
#include <span>

namespace zb {

class UiDrawList;

struct UiLayer {
    int sortOrder = 0;
    const UiDrawList* drawList = nullptr;
};

class UiSubmit {
public:
    /// Refreshes every active canvas (only changed ones rebuild) and returns their lists, lowest sort
    /// order first. The span and the lists stay valid until the next call or the next scene change.
    static std::span<const UiLayer> Collect();
};

} // namespace zb
