#pragma once
/// UiComponent: the base of the components that a canvas reads when it checks for changes each frame
/// (rects, graphics, layout groups, canvases). Each has a version that grows whenever something that
/// changes the layout or the drawing changes, so one cast and one compare a component tell a canvas
/// that nothing changed.
#include <cstdint>

#include "engine/scene/Component.h"

namespace zb {

class UiComponent : public Component {
public:
    enum class Kind { Rect, Graphic, Layout, Canvas };

    explicit UiComponent(Kind kind) : _kind(kind) {}

    Kind UiKind() const { return _kind; }
    uint64_t Version() const { return _version; }

protected:
    void Changed() { ++_version; }

private:
    Kind _kind;
    uint64_t _version = 1;
};

} // namespace zb
