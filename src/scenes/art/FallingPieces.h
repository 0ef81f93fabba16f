#pragma once
/// FallingPieces: the pieces of a screen effect falling down a canvas, each at its own pace, and
/// starting again at the top once they have fallen their span. A piece may swing from side to side
/// and turn about its up axis as it falls. Game time drives them.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace zb {

class FallingPieces : public Component {
public:
    struct Piece {
        Ref<RectTransform> rect;
        float x;        ///< anchored x at rest
        float top;      ///< anchored y where each fall starts
        float span;     ///< how far it falls before it starts again
        float speed;    ///< units a second
        float phase;    ///< how far it had fallen at time 0; also shifts its swing and turn
        float sway = 0; ///< how far it swings to either side, at 2 radians a second
        float spin = 0; ///< how fast it turns, in radians a second; 0 leaves its width alone
    };
    std::vector<Piece> pieces;

protected:
    void Update() override;
};

} // namespace zb
