// What the data manager does on the table: the runner configuration's rows, the homes, and the
// runner objects it creates and destroys.
#include "engine/scene/SceneObject.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/Drop.h"
#include "game/home/HomeMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/home/RunnerConfig.h"
#include "game/runners/RunnerCtrl.h"
#include "net/AwsNetworkRequest.h"
#include "platform/Log.h"

namespace zb {

std::shared_ptr<RunnerStatsModel> RemoteDataMgr::StatsRow(int32_t level) const
{
    auto config = RunnerConfigDB::_inst();
    return config ? config->GetStatsForLevel(level) : nullptr;
}

RunnerModel::RunnerModel(int32_t level)
    : RunnerModel(RunnerConfigDB::_inst() ? RunnerConfigDB::_inst()->GetStatsForLevel(level) : nullptr)
{}

bool RemoteDataMgr::CreateRunnerAtHome(const RunnerModelPtr& model, bool dropFromAir, bool saveSlot)
{
    // A reply that comes back after a scene reload belongs to the old table: the new scene's login
    // brings the runner, and placing it too would put it on the table twice.
    if (_inst().Get() != this)
        return false;
    auto config = RunnerConfigDB::_inst();
    if (!config || !model->stats || !config->GetStatsForLevel(model->stats->level))
        return false;
    Ref<RunnerCtrl> runner = config->InstantiateFromModel(model);
    if (!runner)
        return false;
    runner->Initialize(RunnerCtrl::Mode::HOME, model, true);
    if (saveSlot)
        runner->UpdateSlot();
    if (dropFromAir) {
        Ref<Drop> drop = runner->Owner().GetComponentInChildren<Drop>();
        if (drop)
            drop->DropInAir();
    }
    return true;
}

int32_t RemoteDataMgr::ReserveHome()
{
    auto homes = HomeMgr::_inst();
    return homes ? homes->ReserveFreeHome() : -1;
}

void RemoteDataMgr::ReleaseHome(int32_t slot)
{
    if (auto homes = HomeMgr::_inst())
        homes->ReleaseFreeHome(slot);
}

void RemoteDataMgr::DestroyRunnerObject(const RunnerModel& model)
{
    if (model.instance)
        Destroy(model.instance->OwnerRef());
}

void RemoteDataMgr::SyncLaps(const CoroutineHandle& request)
{
    auto response = ResponseOf<PlayerAndRunnersModel>(request);
    if (!response->Success() || !response->result || !response->result->player)
        return;
    // The server started, stopped and settled by its own clock, a little after the table did: the
    // pot and the places on the track become the server's as of its reply, and run on from there.
    auto field = MainUICtrl::_inst();
    if (field)
        field->SetPot(response->result->player->sc_unclaimed);
    for (const RunnerModelPtr& server : response->result->runners) {
        if (!server || !server->is_running)
            continue;
        for (const RunnerModelPtr& model : _runners)
            if (model && model->instance && model->is_running && model->runner_id == server->runner_id)
                model->instance->RestartLapAt(server->running_seconds, server->last_updated_at);
    }
}

void RemoteDataMgr::RefreshPot()
{
    if (auto field = MainUICtrl::_inst())
        field->RefreshPot();
}

void RemoteDataMgr::ReplaceConfigRows(const std::vector<std::shared_ptr<RunnerStatsModel>>& rows)
{
    auto config = RunnerConfigDB::_inst();
    if (!config)
        return;
    if (!config->_config)
        return;
    auto& entries = config->_config->_runners;
    for (const auto& row : rows) {
        if (!row)
            continue;
        const int64_t index = int64_t(row->level) - 1;
        if (index < 0 || index >= int64_t(entries.size())) {
            Log::Error("RemoteDataMgr Login", "Could not map index {} to runner config", index);
            continue;
        }
        entries[size_t(index)]._model = row;
    }
}

} // namespace zb
