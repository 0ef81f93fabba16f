/*
 * Fills the win or lose panel from a combat result and both line-ups, then keeps a coroutine
 * waiting until the screen is dismissed. Show starts DoShow, which polls `_dismiss`; Hide sets
 * that flag, clears the panels and viewers, and so lets the coroutine end. A next battle goes
 * through OnNextBattleOf, which marks `_nextBattle` and calls Hide, and that turns the handle's
 * value to false.
 */
#include "screens/battle/BattleEndUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/PlayerNames.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/runners/RunnerCtrl.h"
#include "game/views/NomletUI.h"
#include "platform/Log.h"
#include "screens/battle/NextBattle.h"
#include "screens/tutorial/TutorialMgr.h"

namespace zb {
namespace {

// Gives an empty reference past the end, so a line-up may be longer than the list of viewers or
// signs set up for it.
template <class T>
Ref<T> At(const std::vector<Ref<T>>& list, size_t i)
{
    return i < list.size() ? list[i] : Ref<T>();
}

// 0 stands for a missing runner or model, and ShowRunner leaves such a slot empty.
int LevelOf(const Ref<RunnerCtrl>& runner)
{
    return runner && runner->_model ? runner->_model->Level() : 0;
}

void ShowRunner(const Ref<NomletUI>& viewer, int level, const char* state, bool cry)
{
    if (!viewer || level <= 0)
        return;
    viewer->SpawnNomlet(level, state);
    if (cry)
        viewer->MakeItCry();
}

} // namespace

void BattleEndUI::Awake()
{
    // A second instance destroys its whole object, not just this component.
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("Engine", "Duplicated battle end ui");
        Destroy(OwnerRef());
    }
}

void BattleEndUI::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

CoroutineHandle BattleEndUI::Show(std::shared_ptr<CombatResultModel> result, std::vector<Ref<RunnerCtrl>> attackers,
                                  std::vector<Ref<RunnerCtrl>> defenders)
{
    return CoroutineMgr::StartCoroutine(DoShow(std::move(result), std::move(attackers), std::move(defenders)));
}

Routine BattleEndUI::DoShow(std::shared_ptr<CombatResultModel> result, std::vector<Ref<RunnerCtrl>> attackers,
                            std::vector<Ref<RunnerCtrl>> defenders)
{
    _dismiss = false;
    _nextBattle = false;
    auto rdm = RemoteDataMgr::_inst();
    const auto player = rdm ? rdm->_player : nullptr;
    const auto opponent = rdm ? rdm->_opponent : nullptr;
    const std::string playerName = player ? ShownPlayerName(player->name) : "";
    const std::string opponentName = opponent ? ShownPlayerName(opponent->name) : "";
    const std::string pot = LongStaticExtensions::ToFormatString(opponent ? opponent->sc_unclaimed : 0);
    // A missing result counts as a loss.
    if (result && result->win) {
        SetText(_winOpponentChestText, pot);
        int64_t won = 0;
        // The sum stops at the largest 64-bit value instead of overflowing: 1200 won and 300
        // stolen show as 1500.
        if (__builtin_add_overflow(result->amount, result->stolen, &won))
            won = INT64_MAX;
        SetText(_winAmtText, LongStaticExtensions::ToFormatString(won));
        SetText(_totalAmtText, LongStaticExtensions::ToFormatString(player ? player->sc_bank : 0));
        SetActive(_losePanel, false);
        SetActive(_winPanel, true);
        SetText(_winP1Name, playerName);
        SetText(_winP2Name, opponentName);
        const int mvp = MainUICtrl::_inst() ? MainUICtrl::_inst()->_lastKillerLevel : 0;
        bool mvpShown = false;
        for (size_t i = 0; i < attackers.size(); ++i) {
            // Only the first attacker of the killer's level gets the sign: with levels 4, 7, 7 and
            // a last killer of level 7, the second slot is marked and the third is not.
            const bool isMvp = !mvpShown && LevelOf(attackers[i]) == mvp;
            mvpShown = mvpShown || isMvp;
            SetActive(At(_winP1MVPs, i), isMvp);
            ShowRunner(At(_winP1NomletUI, i), LevelOf(attackers[i]), "dance", false);
        }
        for (size_t i = 0; i < defenders.size(); ++i)
            ShowRunner(At(_winP2NomletUI, i), LevelOf(defenders[i]), "sad", true);
        // The tutorial step runs to its end before the wait below. A dismissal in the meantime is
        // kept in `_dismiss`, so the loop then ends at once.
        if (auto tutorial = TutorialMgr::_inst())
            co_yield tutorial->CheckBattleEndWinTutorial();
    } else {
        SetText(_loseOpponentChestText, pot);
        SetActive(_losePanel, true);
        SetActive(_winPanel, false);
        SetText(_loseP1Name, playerName);
        SetText(_loseP2Name, opponentName);
        for (size_t i = 0; i < attackers.size(); ++i) {
            SetActive(At(_loseP1RIPs, i), false);
            ShowRunner(At(_loseP1NomletUI, i), LevelOf(attackers[i]), "sad", true);
        }
        for (size_t i = 0; i < defenders.size(); ++i)
            ShowRunner(At(_loseP2NomletUI, i), LevelOf(defenders[i]), "dance", false);
    }
    while (!_dismiss)
        co_yield nullptr;
    CoroutineMgr::SetReturnValue(!_nextBattle);
}

// Works on both panels and on every slot up to kViewers, so it need not know which result was
// showing or how long the line-ups were.
void BattleEndUI::Hide()
{
    _dismiss = true;
    SetActive(_losePanel, false);
    SetActive(_winPanel, false);
    for (size_t i = 0; i < size_t(kViewers); ++i) {
        SetActive(At(_winP1MVPs, i), false);
        SetActive(At(_loseP1RIPs, i), false);
        for (const auto* viewers : {&_loseP1NomletUI, &_loseP2NomletUI, &_winP1NomletUI, &_winP2NomletUI})
            if (auto viewer = At(*viewers, i))
                viewer->DestroyNomlet();
    }
}

void BattleEndUI::OnNextBattleClicked()
{
    OnNextBattleOf(*this, &BattleEndUI::ShowViewerGroups);
}

// Switches the viewers by group and not one by one. From the first viewer of each list it climbs
// at most three parents, stopping early at the root, and toggles the object it reaches. The other
// viewers of a list follow only if they hang under that same ancestor.
void BattleEndUI::ShowViewerGroups(bool show)
{
    for (const auto* viewers : {&_loseP1NomletUI, &_loseP2NomletUI, &_winP1NomletUI, &_winP2NomletUI}) {
        auto first = At(*viewers, 0);
        if (!first)
            continue;
        Transform* group = &first->transform();
        for (int up = 0; up < 3 && group->Parent(); ++up)
            group = group->Parent();
        group->Owner().SetActive(show);
    }
}

} // namespace zb
