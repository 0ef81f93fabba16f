// The quest guidance: the quest panel once quests open, and the quest-button finger while the
// battle unlock can be claimed.
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/Widgets.h"
#include "game/data/RemoteDataMgr.h"
#include "screens/tutorial/QuestTutorialShow.h"
#include "screens/tutorial/TutorialMgr.h"

namespace zb {

void TutorialMgr::StartBattleUnlockedTutorial()
{
    Run(DoBattleUnlockedTutorial());
}

Routine TutorialMgr::DoBattleUnlockedTutorial()
{
    _runningBattleUnlocked = true;
    CoroutineMgr::RegisterCleanup([self = RefOf(*this)] {
        if (!self)
            return;
        self->_runningBattleUnlocked = false;
        zb::SetActive(self->_questHudFingerObj, false);
    });
    zb::SetActive(_questHudFingerObj, true);
    co_yield WaitUntil([] {
        const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
        return !rdm || !rdm->IsQuestClaimable(RemoteDataMgr::BATTLE_UNLOCK_QUEST_ID);
    });
}

} // namespace zb
