/*
 * Lifts the visual root to `_height`, then tweens it to local zero with a bounce.
 */
#include "game/home/Drop.h"

#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"

namespace zb {

void Drop::DropInAir()
{
    if (!_root)
        return;
    _root->transform().SetLocalPosition({0, _height, 0});
    Tween::MoveLocal(_root, Vec3(0), 0.5f).SetEase(Ease::OutBounce);
}

} // namespace zb
