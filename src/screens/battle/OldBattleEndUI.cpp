/*
 * Shows one of three results (won, lost with a runner killed, or lost without) and waits in a
 * coroutine until Hide sets `_dismiss`. The next-battle button goes through OnNextBattleOf, which
 * uses Cover to clear the view for a dialog and Hide to leave.
 */
#include "screens/battle/OldBattleEndUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/core/SceneInstance.h"
#include "game/data/LongStaticExtensions.h"
#include "game/views/NomletUI.h"
#include "platform/Log.h"
#include "screens/battle/NextBattle.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

Ref<SceneObject> ObjectOf(const Ref<NomletUI>& viewer)
{
    return viewer ? viewer->OwnerRef() : Ref<SceneObject>();
}

} // namespace

void OldBattleEndUI::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error("Engine", "Duplicated battle end ui");
        Destroy(OwnerRef());
    }
}

void OldBattleEndUI::OnDestroy()
{
    ReleaseInstance(s_inst, *this);
}

CoroutineHandle OldBattleEndUI::Show(std::shared_ptr<CombatResultModel> result, int mvpLevel)
{
    return CoroutineMgr::StartCoroutine(DoShow(std::move(result), mvpLevel));
}

Routine OldBattleEndUI::DoShow(std::shared_ptr<CombatResultModel> result, int mvpLevel)
{
    _dismiss = false;
    _nextBattle = false;
    // Exactly one of three cases holds: won, killed, or neither, which shows the lose picture. A
    // missing result falls into the last. Each object is set on or off here, so nothing remains
    // from an earlier result.
    const bool won = result && result->win;
    const bool killed = !won && result && result->killnomlet;
    SetActive(_winPanel, won);
    SetActive(_losePanel, !won);
    SetActive(_mvpGO, won);
    SetActive(ObjectOf(_mvpNomlet), won);
    SetActive(_ripGO, killed);
    SetActive(ObjectOf(_killedNomlet), killed);
    SetActive(_tombStone, killed);
    SetActive(_loseImage, !won && !killed);
    if (won) {
        SetText(_winDescTextUI,
                FormatArgs(Localizer::Get("BATTLE_END_WON"), {LongStaticExtensions::ToFormatString(result->amount),
                                                              LongStaticExtensions::ToFormatString(result->stolen)}));
        if (_mvpNomlet)
            _mvpNomlet->SpawnNomlet(mvpLevel, "dance");
    } else if (killed) {
        if (_killedNomlet) {
            // killnomlet can be read here because killed is true only when both it and the result
            // exist.
            _killedNomlet->SpawnNomlet(result->killnomlet->Level(), "sad");
            _killedNomlet->MakeItCry();
        }
        SetText(_loseDescTextUI, Localizer::Get("BATTLE_END_LOST_DEAD"));
    } else {
        SetText(_loseDescTextUI, Localizer::Get("BATTLE_END_LOST"));
    }
    while (!_dismiss)
        co_yield nullptr;
    CoroutineMgr::SetReturnValue(!_nextBattle);
}

void OldBattleEndUI::Hide()
{
    _dismiss = true;
    SetActive(_losePanel, false);
    SetActive(_winPanel, false);
    // Both viewers are emptied, whichever of them was in use.
    if (_mvpNomlet)
        _mvpNomlet->DestroyNomlet();
    if (_killedNomlet)
        _killedNomlet->DestroyNomlet();
}

void OldBattleEndUI::OnNextBattleClicked()
{
    OnNextBattleOf(*this, &OldBattleEndUI::Cover);
}

void OldBattleEndUI::Cover(bool show)
{
    if (show) {
        // Brings back only what was remembered. After a win that is the MVP's viewer and sign,
        // while the killed runner's stay off.
        for (const auto& object : _covered)
            SetActive(object, true);
        _covered.clear();
        return;
    }
    // Objects already off are skipped, so a second call to hide adds nothing to the list.
    for (const auto& object : {ObjectOf(_killedNomlet), ObjectOf(_mvpNomlet), _mvpGO, _ripGO})
        if (object && object->ActiveSelf()) {
            object->SetActive(false);
            _covered.push_back(object);
        }
}

} // namespace zb
