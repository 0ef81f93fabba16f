/*
 * Works out where a piece is from game time alone, keeping nothing between frames.
 */
#include "scenes/art/FallingPieces.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace zb {

void FallingPieces::Update()
{
    const float t = Time::time();
    for (const Piece& p : pieces) {
        if (!p.rect)
            continue;
        // With phase 0, speed 200 and span 1000, a piece at 6 seconds has fallen 200.
        const float y = p.top - std::fmod(p.phase + t * p.speed, p.span);
        p.rect->SetAnchoredPosition({p.x + p.sway * std::sin(t * 2 + p.phase), y});
        if (p.spin != 0)
            p.rect->Owner().transform().SetLocalScale({std::abs(std::cos(t * p.spin + p.phase)) * 0.9f + 0.1f, 1, 1});
    }
}

} // namespace zb
