/*
 * Fills a tutorial label with the battle unlock level, and on Hide shrinks the tutorial into the
 * quest HUD before switching its owner off.
 */
#include "screens/tutorial/QuestTutorialShow.h"

#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/TextArgs.h"
#include "game/data/GameConfigModel.h"
#include "game/data/LoginResultModel.h"
#include "game/data/QuestModel.h"
#include "game/data/RemoteDataMgr.h"
#include "ui_services/localization/Localizer.h"

namespace zb {

void QuestTutorialShow::Start()
{
    const Ref<RemoteDataMgr> rdm = RemoteDataMgr::_inst();
    int64_t level = GameConfigModel{}.battle_unlock_level;
    if (rdm) {
        // The quest's goal wins over the login configuration; with neither, the model's default
        // from above stays.
        if (const auto quest = rdm->GetQuestById(RemoteDataMgr::BATTLE_UNLOCK_QUEST_ID))
            level = quest->goal_quantity;
        else if (rdm->_loginResult && rdm->_loginResult->gameConfig)
            level = rdm->_loginResult->gameConfig->battle_unlock_level;
    }
    if (!_tutorialText)
        return;
    // The label's initial text serves as the localization key and is kept, because SetText below
    // overwrites it.
    if (_key.empty())
        _key = _tutorialText->GetText();
    _tutorialText->SetText(FormatArgs(Localizer::Get(_key), {std::to_string(level)}));
}

void QuestTutorialShow::Hide()
{
    if (_obj) {
        // Without a quest HUD the target is the object's own position, so it shrinks in place.
        const Vec3 target = _questHudObj ? _questHudObj->transform().Position() : _obj->transform().Position();
        Tween::Move(_obj, target, _hideAnimTime);
        Tween::ScaleLocal(_obj, Vec3{0}, _hideAnimTime);
    }
    CoroutineMgr::StartCoroutine(DoHide());
}

Routine QuestTutorialShow::DoHide()
{
    // Waits as long as the tweens last, so that the owner goes inactive only after the animation
    // has had its time.
    co_yield _hideAnimTime;
    Owner().SetActive(false);
}

} // namespace zb
