/*
 * Shows an opponent's name in its slot, and destroys whatever slots the list holds when it is
 * switched off. Switching it on starts a routine that finishes without adding any.
 */
#include "game/battle/CombatMenuCtrl.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/data/PlayerModel.h"

namespace zb {

void OpponentSlotCtrl::SetPlayerModel(std::shared_ptr<PlayerModel> model)
{
    _opponentModel = std::move(model);
    // A null model blanks the label, so a reused slot does not keep the previous name.
    if (_opponentName)
        _opponentName->SetText(_opponentModel ? _opponentModel->name : "");
}

void CombatMenuCtrl::OnEnable()
{
    CoroutineMgr::StartCoroutine(DoOpen());
}

Routine CombatMenuCtrl::DoOpen()
{
    co_return;
}

void CombatMenuCtrl::OnDisable()
{
    // Destroys each slot's whole object, not just the component; clearing the list afterwards
    // leaves no references to them.
    for (const auto& slot : _slots)
        if (slot)
            Destroy(slot->OwnerRef());
    _slots.clear();
}

} // namespace zb
