#pragma once
/// The display order of the friends list: two friends who both have a leaderboard entry go by rank
/// (ascending); else two who both have a game record go by highest level (descending); else by
/// name. That order is not transitive (a ranked friend, one with only a level and one with
/// neither can form a cycle), so the list is sorted by insertion, which needs no transitivity:
/// it stays within the list, ends after at most n² / 2 comparisons, and leaves equals in place.
#include <memory>
#include <vector>

#include "game/data/FacebookModels.h"

namespace zb {

/// True when `a` is listed before `b`.
bool FriendBefore(const FacebookDataResultModel& a, const FacebookDataResultModel& b);
using FriendList = std::vector<std::shared_ptr<FacebookDataResultModel>>;
void SortFriends(FriendList& friends);
/// The level of a claimed gift runner for a player of highest level `highest`: by the stats row
/// for players in the tuned free drops experiment, else by the configuration's gift depth.
int GiftRunnerLevel(int highest);
/// `highest` less `depth`, raised to at least 2 and then lowered to at most 20.
int GiftLevelByDepth(int highest, int depth);

} // namespace zb
