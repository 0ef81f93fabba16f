#pragma once
/// RunnerModel: one owned runner. The client makes runners (with its own GUIDs) and posts them; the
/// server checks and stores them. `instance` links the model to its runner object on the table.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "framework/reflection/Record.h"
#include "game/data/RunnerStatsModel.h"

namespace zb {

class RunnerCtrl;

struct RunnerModel {
    static constexpr const char* kTypeName = "RunnerModel";

    std::string owner_id;
    std::string runner_id;                   ///< lower-case 8-4-4-4-12 GUID made by the client
    std::shared_ptr<RunnerStatsModel> stats; ///< the row of its level; stats->level is its level
    bool is_running = false;                 ///< earning on the track rather than parked at home
    int32_t slot = 0;                        ///< home slot, 0 to PlayerModel::MAX_SLOTS - 1
    double running_seconds = 0;
    int64_t started_running_at = 0;
    int64_t last_updated_at = 0;
    std::string json;
    /// The runner object on the table; not serialised (not in the field list).
    Ref<RunnerCtrl> instance;

    /// All zero.
    RunnerModel() = default;
    /// A new runner of the row: owner = the current player's id, a new GUID, not running, slot 0.
    explicit RunnerModel(std::shared_ptr<RunnerStatsModel> row);
    /// A new runner of the level's configured row (null stats when the level is unknown).
    explicit RunnerModel(int32_t level);
    /// Every field of `other` with is_running cleared and no instance (the battle roster's copy).
    static RunnerModel CopyOf(const RunnerModel& other);

    /// The level, 0 without stats.
    int32_t Level() const { return stats ? stats->level : 0; }

    /// Localizer::Get("NOMLET_NAME_" + level).
    static std::string GetNomletName(int32_t level);

    template <class V>
    static void Describe(V& v)
    {
        v("owner_id", &RunnerModel::owner_id);
        v("runner_id", &RunnerModel::runner_id);
        v("stats", &RunnerModel::stats);
        v("is_running", &RunnerModel::is_running);
        v("slot", &RunnerModel::slot);
        v("running_seconds", &RunnerModel::running_seconds);
        v("started_running_at", &RunnerModel::started_running_at);
        v("last_updated_at", &RunnerModel::last_updated_at);
        v("json", &RunnerModel::json);
    }
};

using RunnerModelPtr = std::shared_ptr<RunnerModel>;

} // namespace zb
