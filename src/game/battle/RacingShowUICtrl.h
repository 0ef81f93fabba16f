#pragma once
/// RacingShowUICtrl: the sound cues of the race show, called by the events of its animation: the
/// countdown's three beats, the win fanfare and the sigh of a lost race.
#include "engine/scene/Component.h"

namespace zb {

class RacingShowUICtrl : public Component {
public:
    void Play3();
    void Play2();
    void Play1();
    void PlayWin();
    void PlayLose();
};

} // namespace zb
