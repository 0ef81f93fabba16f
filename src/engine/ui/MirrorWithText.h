#pragma once
/// MirrorWithText: lays a row out from the right while its caption reads right to left. Each child
/// of the row has its anchors, pivot and position mirrored about the row's vertical centre line, so
/// a caption at the left with a switch at its right becomes a switch at the left with the caption at
/// its right. The caption is a Text of the row; for text that runs left to right nothing changes,
/// and a caption that changes direction flips the row back.
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace zb {

class RectTransform;

class MirrorWithText : public Component {
public:
    Ref<Text> caption;

    bool Mirrored() const { return _mirrored; }
    /// Mirrors one rect about its parent's vertical centre line.
    static void Mirror(RectTransform& rect);

protected:
    void LateUpdate() override;

private:
    bool _mirrored = false;
};

} // namespace zb
