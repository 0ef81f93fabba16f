#pragma once
/// BattleEndUI: the result of a battle, a win or a lose panel with both players' names and both
/// line-ups as runner viewers (the winners dance, the losers cry), the MVP on a win, the coins won
/// and the new bank, and the opponent's unclaimed pot. The player goes home or asks for the next
/// battle, which spends a ticket and loads a new opponent from here.
///
/// Show's handle ends when the screen is dismissed; its value is true for a plain dismissal and
/// false when a next battle was started (which then runs on its own). One next battle runs at a
/// time: presses while it runs are ignored, so a ticket is never spent twice.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "game/data/CombatResultModel.h"

namespace zb {

class NomletUI;
class RunnerCtrl;
class SceneObject;
class Text;

class BattleEndUI : public Component {
public:
    static constexpr int kViewers = 5;

    static Ref<BattleEndUI> _inst() { return s_inst; }

    Ref<SceneObject> _losePanel, _winPanel;
    Ref<Text> _loseP1Name, _loseP2Name, _winP1Name, _winP2Name;
    std::vector<Ref<NomletUI>> _loseP1NomletUI, _loseP2NomletUI, _winP1NomletUI, _winP2NomletUI;
    std::vector<Ref<SceneObject>> _loseP1RIPs, _winP2RIPs;
    std::vector<Ref<SceneObject>> _loseP2MVPs, _winP1MVPs;
    Ref<Text> _totalAmtText, _winAmtText;
    Ref<Text> _loseOpponentChestText, _winOpponentChestText;

    CoroutineHandle Show(std::shared_ptr<CombatResultModel> result, std::vector<Ref<RunnerCtrl>> attackers,
                         std::vector<Ref<RunnerCtrl>> defenders);
    void Hide();
    void OnNextBattleClicked();
    bool IsShowing() const { return !_dismiss; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine DoShow(std::shared_ptr<CombatResultModel> result, std::vector<Ref<RunnerCtrl>> attackers,
                   std::vector<Ref<RunnerCtrl>> defenders);
    void ShowViewerGroups(bool show);
    template <class Screen>
    friend void OnNextBattleOf(Screen& screen, void (Screen::*cover)(bool show));

    bool _dismiss = true;
    bool _nextBattle = false;
    CoroutineHandle _nextBattleCo;
    static inline Ref<BattleEndUI> s_inst;
};

} // namespace zb
