/*
 * Lists the unclaimed quests and pays out the finished ones. The quantity under QuestClaimed is
 * the shared mark: OpenQuests leaves marked quests out, and ClaimQuest tests it before the
 * progress, so a repeat returns false instead of a refusal.
 */
#include "server/rules/Quests.h"

#include <algorithm>

#include "server/Refusal.h"
#include "server/rules/Economy.h"

namespace zb::server {

std::vector<Quest> OpenQuests(const World& world, const PlayerState& state)
{
    std::vector<Quest> out;
    for (const Quest& q : world.catalog.quests)
        if (state.Item(Category::QuestClaimed, q.id) == 0)
            out.push_back(q);
    std::sort(out.begin(), out.end(), [](const Quest& a, const Quest& b) {
        return a.sort_order != b.sort_order ? a.sort_order < b.sort_order : a.id < b.id;
    });
    return out;
}

bool ClaimQuest(const World& world, PlayerState& state, const std::string& questId)
{
    const Quest* quest = world.catalog.FindQuest(questId);
    if (!quest)
        throw Refusal("no quest " + questId, 404);
    if (state.Item(Category::QuestClaimed, questId) != 0)
        return false;
    // An unlock_level goal is measured by the highest level reached, other goals by the counter of
    // their own key.
    int64_t progress = quest->goal_key == "unlock_level" ? state.player.max_unlocked_plane
                                                         : state.Item(Category::QuestCounters, quest->goal_key);
    if (progress < quest->goal_quantity)
        throw Refusal("quest not complete", 403);
    // battle_unlock names no currency and CurrencyNamed would refuse it, so such a claim is
    // recorded without a grant.
    if (quest->reward_key != "battle_unlock")
        Grant(state.player, CurrencyNamed(quest->reward_key), quest->reward_quantity);
    state.items[{Category::QuestClaimed, questId}] = 1;
    return true;
}

} // namespace zb::server
