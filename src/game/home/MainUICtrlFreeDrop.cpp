// Free drops: a runner lands on the table at random intervals while the table has room.
#include <algorithm>

#include "engine/core/Random.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerConfig.h"

namespace zb {

int MainUICtrl::FreeDropLevel() const
{
    const int max = _rdm && _rdm->_player ? _rdm->_player->max_unlocked_plane : 1;
    const auto config = _rdm ? _rdm->GameConfig() : nullptr;
    const int depth = config ? config->free_plane_drop_depth : 12;
    const int byDepth = std::max(1, max - depth);
    if (!_rdm || !_rdm->IsEnrolled(RemoteDataMgr::TUNED_FREE_DROPS_EXPERIMENT_ID))
        return byDepth;
    auto db = RunnerConfigDB::_inst();
    auto row = db ? db->GetStatsForLevel(max) : nullptr;
    return row ? row->free_drop_runner_level : byDepth;
}

Routine MainUICtrl::DoFreeDrop()
{
    for (;;) {
        const auto config = _rdm ? _rdm->GameConfig() : nullptr;
        const int low = config ? config->free_plane_drop_min_interval : 15;
        const int high = config ? config->free_plane_drop_max_interval : 30;
        co_yield float(high > low ? Random::Range(low, high) : low);
        while (_rdm && int(_rdm->_runners.size()) >= PlayerModel::MAX_SLOTS)
            co_yield nullptr;
        while (_pauseFreeDrop)
            co_yield nullptr;
        // A paused drop would reserve a home only to release it: the try is skipped at once.
        auto homes = HomeMgr::_inst();
        if (_rdm && homes && homes->IsEmptySpaceAvailable() && _rdm->FreeSpawningPauseCount() == 0)
            co_yield _rdm->GetFreePlane(FreeDropLevel(), "free_drop", -1);
    }
}

} // namespace zb
