#pragma once
/// ImageScaler: scales its widget uniformly so that it matches its parent's width or height, or
/// covers the parent. It measures one frame after it starts, after it is enabled again, and after
/// its rect's size changes. A rect of zero width or height has no defined scale: it is left as is.
/// Main thread only.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace zb {

class RectTransform;
class Routine;

class ImageScaler : public Component {
public:
    enum class Match { ParentWidth = 0, ParentHeight = 1, Fill = 2 };

    Match _match = Match::ParentWidth;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void RequestScaleUpdate();
    Routine DoScale();

    Ref<RectTransform> _root;
    Ref<RectTransform> _parent;
    bool _started = false;
    Vec2 _seenSize{0};
};

} // namespace zb
