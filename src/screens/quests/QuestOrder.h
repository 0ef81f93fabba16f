#pragma once
/// The order of the quest list: sort order first, then the more complete quest, then the goal key
/// (levels of "runner_lv_" keys by number, so level 9 comes before level 12, other keys as text),
/// then the smaller reward. Numbers and texts mix in the third rule, so the order need not be
/// transitive: SortQuests uses a sort that stays sound under it.
#include <memory>
#include <vector>

#include "game/data/QuestModel.h"

namespace zb {

/// Negative when `a` comes first, positive when `b` does, 0 when no rule separates them.
int CompareQuests(const QuestModel& a, const QuestModel& b);
/// Stable; null entries go last.
void SortQuests(std::vector<std::shared_ptr<QuestModel>>& quests);

} // namespace zb
