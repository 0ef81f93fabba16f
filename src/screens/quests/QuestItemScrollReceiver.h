#pragma once
/// QuestItemScrollReceiver: one cell of the quest list. It shows a quest's description, progress
/// "(done/goal)" with its bar, the reward with its icon, and the claim button once the quest is
/// complete. A reward it has no icon for shows none, so a recycled cell keeps no stale icon.
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/routines/Routine.h"
#include "game/data/QuestModel.h"

namespace zb {

class QuestItemScrollReceiver : public Component {
public:
    Ref<Text> _descriptionText, _progressText, _rewardQuantityText;
    Ref<Button> _claimButton;
    /// Scaled along x to the completion ratio.
    Ref<SceneObject> _progressBar;
    Ref<SceneObject> _gemImg, _coinImg, _chestImg, _ticketImg;
    std::shared_ptr<QuestModel> _data;

    void ScrollCellContent(std::shared_ptr<QuestModel> quest);
    void OnClaimClicked();

private:
    Routine DoClaim(std::string questId);
    void ShowIcon(const Ref<SceneObject>& shown);
};

} // namespace zb
