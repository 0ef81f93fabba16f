#pragma once
/// OldBattleEndUI: the earlier result screen with a single runner, kept with the screens though the
/// battle flow shows BattleEndUI. A win shows the coins won and the MVP dancing; a loss shows the
/// runner lost, sad and crying at its tomb stone, or the plain lose picture when none was lost.
///
/// Show's handle ends when the screen is dismissed; its value is true for a plain dismissal and false
/// when a next battle was started from it. A next battle without tickets hides, behind the dialog,
/// exactly the viewers and signs that showed, and shows them again afterwards.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "game/data/CombatResultModel.h"

namespace zb {

class NomletUI;
class SceneObject;
class Text;

class OldBattleEndUI : public Component {
public:
    static Ref<OldBattleEndUI> _inst() { return s_inst; }

    Ref<SceneObject> _losePanel, _winPanel;
    Ref<Text> _loseDescTextUI, _winDescTextUI;
    Ref<SceneObject> _loseImage, _tombStone;
    Ref<NomletUI> _killedNomlet, _mvpNomlet;
    Ref<SceneObject> _ripGO, _mvpGO;

    CoroutineHandle Show(std::shared_ptr<CombatResultModel> result, int mvpLevel);
    void Hide();
    void OnNextBattleClicked();
    bool IsShowing() const { return !_dismiss; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine DoShow(std::shared_ptr<CombatResultModel> result, int mvpLevel);
    /// Hides the shown viewers and signs (remembering which), or shows the remembered ones again.
    void Cover(bool show);
    template <class Screen>
    friend void OnNextBattleOf(Screen& screen, void (Screen::*cover)(bool show));

    bool _dismiss = true;
    bool _nextBattle = false;
    CoroutineHandle _nextBattleCo;
    std::vector<Ref<SceneObject>> _covered;
    static inline Ref<OldBattleEndUI> s_inst;
};

} // namespace zb
