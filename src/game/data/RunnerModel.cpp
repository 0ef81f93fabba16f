/*
 * Fills in new runners, makes copies detached from the table, and finds a level's display name by
 * its localization key.
 */
#include "game/data/RunnerModel.h"

#include "framework/util/Guid.h"
#include "game/data/RemoteDataMgr.h"
#include "ui_services/localization/Localizer.h"

namespace zb {

RunnerModel::RunnerModel(std::shared_ptr<RunnerStatsModel> row) : runner_id(NewGuid()), stats(std::move(row))
{
    auto manager = RemoteDataMgr::_inst();
    // Without a manager or a player, owner_id stays empty.
    if (manager && manager->_player)
        owner_id = manager->_player->id;
}

RunnerModel RunnerModel::CopyOf(const RunnerModel& other)
{
    RunnerModel copy = other;
    copy.is_running = false;
    copy.instance.Reset();
    return copy;
}

std::string RunnerModel::GetNomletName(int32_t level)
{
    return Localizer::Get("NOMLET_NAME_" + std::to_string(level));
}

} // namespace zb
