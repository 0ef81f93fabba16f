#pragma once
/// RunnerHome: one home of the table. It holds the player's runner that belongs to it (sitting on
/// it or out on the track, when its ghost marker shows the runner's level), and in battle mode the
/// opponent's runner shown in its place. A tap on the home of a running runner calls it back.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace zb {

class GhostCtrl;
class RunnerCtrl;

class RunnerHome : public Component, public PointerClickHandler {
public:
    Ref<RunnerCtrl> _homeRunner;
    Ref<RunnerCtrl> _battleRunner;
    int _slot = 0;    ///< written by HomeMgr on wake
    Vec3 _homeRot{0}; ///< local Euler angles of a runner snapped onto this home
    bool _battleMode = false;
    Ref<GhostCtrl> _ghostCtrl;

    /// The active runner: the opponent's in battle mode, else the player's.
    Ref<RunnerCtrl> _runner() const { return _battleMode ? _battleRunner : _homeRunner; }
    void SetActiveRunner(const Ref<RunnerCtrl>& runner);
    bool _isBattleMode() const { return _battleMode; }

    void SetNewRunner(const Ref<RunnerCtrl>& runner, bool precacheGhost, bool defender);
    /// This home is the drop target; `otherHome` holds the runner being dropped.
    void SwapRunner(Ref<RunnerHome> otherHome);
    void SetToBattleMode(bool battle);
    void SpawnGhost();
    void KillGhost();

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace zb
