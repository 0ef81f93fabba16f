#include "game/views/ScreenVFX.h"

#include "game/data/RemoteDataMgr.h"

namespace zb {

void ScreenVFX::Update()
{
    auto rdm = RemoteDataMgr::_inst();
    if (!_initialized) {
        _initialized = rdm && rdm->IsLoginDone();
        if (!_initialized)
            return;
    }
    if (!_screenVFX || !rdm || !rdm->_player)
        return;
    const bool show = rdm->_player->InSpeedBoostInEffect() && !(_combatTrack && _combatTrack->ActiveInHierarchy());
    if (_screenVFX->ActiveSelf() != show)
        _screenVFX->SetActive(show);
}

} // namespace zb
