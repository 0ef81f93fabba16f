/*
 * Fills one list cell from a quest and sends its claim. ScrollCellContent stores the quest in
 * _data, which OnClaimClicked later reads, so the button acts on the quest shown last. After a
 * successful claim the open quest screen rebuilds its list.
 */
#include "screens/quests/QuestItemScrollReceiver.h"

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/audio/SFXPlayer.h"
#include "game/common/TextArgs.h"
#include "game/common/Widgets.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/RemoteDataMgr.h"
#include "net/AwsNetworkRequest.h"
#include "screens/quests/QuestUI.h"

namespace zb {

void QuestItemScrollReceiver::ScrollCellContent(std::shared_ptr<QuestModel> quest)
{
    _data = std::move(quest);
    // A null quest has already replaced the old one in _data, so a click on the claim button then
    // does nothing.
    if (!_data)
        return;
    const QuestModel& q = *_data;
    SetText(_descriptionText, q.GetLocalizedDescription());
    SetText(_rewardQuantityText, FormatArgs("x {0}", {LongStaticExtensions::ToFormatString(q.reward_quantity)}));
    if (q.reward_key == "gems") {
        ShowIcon(_gemImg);
    } else if (q.reward_key == "coins") {
        ShowIcon(_coinImg);
    } else if (q.reward_key == "tickets") {
        ShowIcon(_ticketImg);
    } else if (q.reward_key == "battle_unlock") {
        ShowIcon(_chestImg);
        // Clears the quantity written above, as this reward is shown by its icon alone.
        SetText(_rewardQuantityText, "");
    } else {
        ShowIcon(nullptr);
    }
    const float ratio = q.CompletionRatio();
    SetText(_progressText,
            FormatArgs("({0}/{1})", {std::to_string(q.CompletionQuantity()), std::to_string(q.goal_quantity)}));
    if (_progressBar)
        _progressBar->transform().SetLocalScale({ratio, 1, 1});
    if (_claimButton)
        _claimButton->Owner().SetActive(ratio == 1.0f);
}

void QuestItemScrollReceiver::ShowIcon(const Ref<SceneObject>& shown)
{
    // Testing `shown` first keeps a null argument from matching an icon that is not assigned.
    for (const Ref<SceneObject>& icon : {_gemImg, _coinImg, _chestImg, _ticketImg})
        SetActive(icon, shown && icon == shown);
}

void QuestItemScrollReceiver::OnClaimClicked()
{
    if (!_data)
        return;
    // The id is passed by value because the cell may be given another quest while the request
    // runs.
    CoroutineMgr::StartCoroutine(DoClaim(_data->id));
}

Routine QuestItemScrollReceiver::DoClaim(std::string questId)
{
    if (auto sound = SFXPlayer::_inst())
        sound->PlaySFX("button", 0, -1);
    auto data = RemoteDataMgr::_inst();
    if (!data)
        co_return;
    auto claim = data->ClaimQuestReward(std::move(questId), false);
    co_yield claim;
    using Response = NetworkResponse<RemoteDataMgr::ClaimQuestResponse>;
    auto response = claim.ResultOr<std::shared_ptr<Response>>(nullptr);
    auto screen = QuestUI::Inst();
    // Show would open a closed screen, so the list is rebuilt only if the player still has it
    // open.
    if (response && response->Success() && response->result && screen && screen->IsShowing())
        screen->Show();
}

} // namespace zb
