#pragma once
/// RunnerConfig and RunnerConfigDB: the registry that turns a runner level into its stats row and a
/// runner object, and the merge rule. The rows start from the built-in table and are replaced by
/// the server's at login, so after login a level's row is the authoritative one.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/data/RunnerModel.h"

namespace zb {

class RunnerCtrl;

struct RunnerConfig {
    struct RunnerData {
        std::shared_ptr<RunnerStatsModel> _model;
        /// The runner object template of the level: a RunnerCtrl, a box collider, an animator in its
        /// children and the inactive drift particle objects.
        Ref<SceneObject> _template;
    };

    std::vector<RunnerData> _runners; ///< row index = level - 1
    Ref<SceneObject> _ghostTemplate;  ///< carries a GhostCtrl
    Ref<SceneObject> _skidTemplate1;  ///< skid marks of an attacker
    Ref<SceneObject> _skidTemplate2;  ///< skid marks of any other runner
};

/// The built-in stats rows in level order, read from the game's data table; throws AssetError.
std::vector<std::shared_ptr<RunnerStatsModel>> LoadRunnerStats();

class RunnerConfigDB : public Component {
public:
    static constexpr int kMaxLevel = 30;

    std::shared_ptr<RunnerConfig> _config;

    static Ref<RunnerConfigDB> _inst() { return s_inst; }

    /// The row of the level, or null (logged) outside 1..row count.
    std::shared_ptr<RunnerStatsModel> GetStatsForLevel(int level) const;
    /// The runner object of the model's level, linked both ways with the model and not yet
    /// initialised; null for a level outside the table.
    Ref<RunnerCtrl> InstantiateFromModel(const RunnerModelPtr& model) const;
    /// The level's model without its runner behaviour, for display.
    Ref<SceneObject> InstantiateForUI(int level) const;
    Ref<SceneObject> InstantiateSkid(bool attacker) const;
    /// The level two runners merge into, or -1 when they do not merge.
    static int MergeResult(const RunnerCtrl& runner1, const RunnerCtrl& runner2);
    /// The template object of the level, or null (logged).
    Ref<SceneObject> GetNomletTemplate(int level) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const RunnerConfig::RunnerData* Row(int level) const;

    static inline Ref<RunnerConfigDB> s_inst;
};

} // namespace zb
