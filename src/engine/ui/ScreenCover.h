#pragma once
/// ScreenCover: marks an opaque panel that fills the whole screen (a loading screen, a story). While
/// its object is active, the renderer draws neither the screen's cameras nor the canvases of a lower
/// sort order, since nobody could see them; cameras that draw into textures go on. Put it only on a
/// panel that really hides everything at any screen shape.
#include "engine/scene/Component.h"

namespace zb {

class UiDrawList;

class ScreenCover : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const UiDrawList* _list = nullptr; ///< the draw list of the canvas it covers with
};

} // namespace zb
