// The quest guidance: the quest panel once quests open, and the quest-button finger while the
// battle unlock can be claimed.
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/Widgets.h"
#include "game/data/RemoteDataMgr.h"
#include "screens/quests/QuestUI.h"
#include "screens/tutorial/QuestTutorialShow.h"
#include "screens/tutorial/TutorialMgr.h"

namespace zb {

CoroutineHandle TutorialMgr::CheckAndDoQuestTutorial()
{
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    if (!rdm || !rdm->IsQuestSystemUnlocked() || EverShowQuestTutorial() || rdm->IsBattleUnlocked())
        return {};
    return Run(DoQuestTutorial());
}

Routine TutorialMgr::DoQuestTutorial()
{
    co_yield WaitUntil([this] {
        return !(_remindPurchase || _remindCallbackNomlet || _treasureChestRemind || _runningBattleUnlocked);
    });
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    if (!rdm || rdm->IsBattleUnlocked())
        co_return;
    _remindingQuest = true;
    SetEverShowQuestTutorial(true);
    if (_questShow)
        _questShow->Owner().SetActive(true);
    if (_remindPuttingToTrack)
        PauseDoRemindPuttingToTrack();
    co_yield 0.5f;
    co_yield WaitUntil(&TutorialMgr::Tapped);
    const float hideTime = _questShow ? _questShow->_hideAnimTime : 0.0f;
    if (_questShow)
        _questShow->Hide();
    co_yield hideTime - 0.1f;
    zb::SetActive(_questHudFingerObj, true);
    co_yield WaitUntil([] {
        const Ref<QuestUI> quests = QuestUI::Inst();
        return quests && quests->IsShowing();
    });
    zb::SetActive(_questHudFingerObj, false);
    _remindingQuest = false;
}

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
    // One finger at a time: the reminders that start wait for this one, the finger to the track and
    // the quick buy's step aside, and this one waits for a reminder that asks for a tap now.
    if (_remindPuttingToTrack)
        PauseDoRemindPuttingToTrack();
    co_yield WaitUntil([this] { return !(_remindCallbackNomlet || _treasureChestRemind || _remindingQuest); });
    zb::SetActive(_questHudFingerObj, true);
    co_yield WaitUntil([] {
        const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
        return !rdm || !rdm->IsQuestClaimable(RemoteDataMgr::BATTLE_UNLOCK_QUEST_ID);
    });
}

} // namespace zb
