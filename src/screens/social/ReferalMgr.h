#pragma once
/// ReferalMgr: once a scene, asks the game server whether players installed the game through this
/// player's invitations; when some did, it shows the gem reward after the start-up screen and takes
/// the player record of the reply (the server has added the gems). Main thread.
#include "engine/scene/Component.h"
#include "framework/routines/Routine.h"

namespace zb {

class ReferalMgr : public Component {
protected:
    void Start() override;

private:
    Routine DoCheck();
};

} // namespace zb
