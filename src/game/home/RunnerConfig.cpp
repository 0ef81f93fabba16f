/*
 * Turns a runner level into its stats row, its template and live runner objects, and decides
 * merges. Level lookups go through Row, which checks the range and logs, so its callers only pass
 * a null on. LoadRunnerStats reads the built-in rows, and its order check matches the rule by
 * which Row uses level - 1 as the index.
 */
#include "game/home/RunnerConfig.h"

#include "framework/json/Json.h"
#include "framework/json/JsonMapper.h"
#include "framework/pools/Template.h"
#include "framework/util/L.h"
#include "game/core/SceneInstance.h"
#include "game/runners/RunnerCtrl.h"
#include "platform/Assets.h"

namespace zb {

std::vector<std::shared_ptr<RunnerStatsModel>> LoadRunnerStats()
{
    std::vector<std::shared_ptr<RunnerStatsModel>> rows;
    try {
        FromJson(Json::Parse(Assets::ReadText("data/runner_stats.json")), rows);
    } catch (const AssetError&) {
        // An AssetError leaves unchanged; other standard exceptions are rethrown as one with the
        // path added, so a caller has a single type to catch.
        throw;
    } catch (const std::exception& e) {
        throw AssetError(std::string("data/runner_stats.json: ") + e.what());
    }
    // Row 0 must be level 1, row 1 level 2 and so on; a null, skipped or swapped row stops the
    // load.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i] || rows[i]->level != int(i) + 1)
            throw AssetError("data/runner_stats.json: row " + std::to_string(i) + " is not level " +
                             std::to_string(i + 1));
    return rows;
}

void RunnerConfigDB::Awake()
{
    ClaimInstance(s_inst, *this);
}

void RunnerConfigDB::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

// The result points into the vector, so it must not be kept across a change of `_runners` or
// `_config`.
const RunnerConfig::RunnerData* RunnerConfigDB::Row(int level) const
{
    if (!_config || level < 1 || level > int(_config->_runners.size())) {
        L::e("RunnerConfigDB", "Unknown level: " + std::to_string(level), this);
        return nullptr;
    }
    return &_config->_runners[size_t(level - 1)];
}

std::shared_ptr<RunnerStatsModel> RunnerConfigDB::GetStatsForLevel(int level) const
{
    const auto* row = Row(level);
    return row ? row->_model : nullptr;
}

Ref<SceneObject> RunnerConfigDB::GetNomletTemplate(int level) const
{
    const auto* row = Row(level);
    return row ? row->_template : Ref<SceneObject>();
}

Ref<RunnerCtrl> RunnerConfigDB::InstantiateFromModel(const RunnerModelPtr& model) const
{
    if (!model)
        return {};
    auto object = Instantiate(GetNomletTemplate(model->Level()));
    if (!object)
        return {};
    auto runner = object->GetComponent<RunnerCtrl>();
    if (!runner) {
        L::e("RunnerConfigDB", "The template of level " + std::to_string(model->Level()) + " has no runner", this);
        // Without this the new object would stay in the scene with no model linked to it.
        Destroy(object);
        return {};
    }
    runner->_model = model;
    model->instance = runner;
    return runner;
}

Ref<SceneObject> RunnerConfigDB::InstantiateForUI(int level) const
{
    auto object = Instantiate(GetNomletTemplate(level));
    if (object)
        if (auto runner = object->GetComponent<RunnerCtrl>())
            Destroy(runner);
    return object;
}

Ref<SceneObject> RunnerConfigDB::InstantiateSkid(bool attacker) const
{
    if (!_config)
        return {};
    return Instantiate(attacker ? _config->_skidTemplate1 : _config->_skidTemplate2);
}

int RunnerConfigDB::MergeResult(const RunnerCtrl& runner1, const RunnerCtrl& runner2)
{
    const int a = runner1._model ? runner1._model->Level() : 0;
    const int b = runner2._model ? runner2._model->Level() : 0;
    // Two runners of level 5 give 6. Levels 5 and 6, two of level 30, or a runner without a model
    // (level 0) give -1.
    return a == b && a >= 1 && a < kMaxLevel ? a + 1 : -1;
}

} // namespace zb
