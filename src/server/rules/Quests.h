#pragma once
/// Quests: progress from the counters (or the highest level), one claim each.
#include <string>
#include <vector>

#include "server/Models.h"
#include "server/rules/World.h"

namespace zb::server {

/// The quests not yet claimed, in display order; the game would offer a claimed one again.
std::vector<Quest> OpenQuests(const World& world, const PlayerState& state);

/// Grants the quest's reward once. False for a repeated claim, which grants nothing.
bool ClaimQuest(const World& world, PlayerState& state, const std::string& questId);

} // namespace zb::server
