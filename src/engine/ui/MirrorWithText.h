#pragma once
/// MirrorWithText: lays a row out from the right while its caption reads right to left. Each child
/// of the row has its anchors, pivot and position mirrored about the row's vertical centre line, so
/// a caption at the left with a switch at its right becomes a switch at the left with the caption at
/// its right. A row that places its children with a horizontal layout places them from the last.
/// With `wholeTree` the parts of the parts are mirrored too, each within its own parent: for a row
/// whose parts hold parts of their own (a picture with a badge, a button with an icon and a price).
/// The row's texts that have no direction of their own ("???", a number) then read right to left as
/// well, so that they align with the words around them, as do its texts that run left to right (a
/// player's name in Latin letters); its bars fill from the right.
///
/// The caption is a Text of the row, or one whose words the row goes with where the row holds only
/// players' names and numbers (a screen's title); while the caption runs left to right nothing
/// changes, and a caption that changes direction flips the row back.
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace zb {

class RectTransform;
class SceneObject;

class MirrorWithText : public Component {
public:
    Ref<Text> caption;
    bool wholeTree = false;

    /// Puts one on `row`, read by `caption`.
    static Ref<MirrorWithText> Add(SceneObject& row, const Ref<Text>& caption, bool wholeTree = false);

    bool Mirrored() const { return _mirrored; }
    /// Mirrors one rect about its parent's vertical centre line.
    static void Mirror(RectTransform& rect);

protected:
    void LateUpdate() override;

private:
    /// Mirrors the children of `object`, and below them when `deep`.
    void MirrorChildren(SceneObject& object, bool deep);
    /// Runs a horizontal layout on `object` the other way round.
    static void MirrorLayout(SceneObject& object);

    bool _mirrored = false;
};

} // namespace zb
