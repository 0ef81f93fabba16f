#include "game/views/NomletDanceCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/data/RemoteDataMgr.h"

namespace zb {

void NomletDanceCtrl::Start()
{
    _anim = Owner().GetComponentInChildren<Animator>(true);
}

void NomletDanceCtrl::Update()
{
    auto rdm = RemoteDataMgr::_inst();
    if (!_anim || !rdm || !rdm->_player)
        return;
    const char* wanted = rdm->_player->IsUFOBonusInEffect() ? "dance" : "idle";
    if (_anim->CurrentState() != wanted)
        _anim->Play(wanted);
}

} // namespace zb
