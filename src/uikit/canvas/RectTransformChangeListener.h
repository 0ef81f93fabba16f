#pragma once
/// RectTransformChangeListener: turns the notice that its rect changed its size into an event.
#include "engine/scene/Component.h"
#include "framework/util/SafeAction.h"
#include "uikit/canvas/WorldRect.h"

namespace zb {

class RectTransformChangeListener : public Component, public IRectChangeListener {
public:
    SafeAction<> _onTransformChanged;

    void OnRectTransformDimensionsChange() override { _onTransformChanged.Call(); }
};

} // namespace zb
