#pragma once
/// NomletDanceCtrl: a runner model dances while the player's UFO bonus is in effect, and idles
/// otherwise.
#include "engine/scene/Component.h"

namespace zb {

class Animator;

class NomletDanceCtrl : public Component {
public:
    Ref<Animator> _anim;

protected:
    void Start() override;
    void Update() override;
};

} // namespace zb
