/*
 * Looks up the data manager on each call, so callers should ask again after login: a reference to
 * the defaults never turns into the server's configuration.
 */
#include "game/common/GameState.h"

#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"

namespace zb {

const GameConfigModel& CurrentConfig()
{
    static const GameConfigModel defaults;
    auto data = RemoteDataMgr::_inst();
    return data && data->GameConfig() ? *data->GameConfig() : defaults;
}

int HighestLevel()
{
    auto data = RemoteDataMgr::_inst();
    return data && data->_player ? data->GetHighestLevel() : 0;
}

} // namespace zb
