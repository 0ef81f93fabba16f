#pragma once
/// Runners: buying, free runners, merging, running, trashing and homes. A repeated request (the same
/// runner id) changes nothing and reports success, so a retry after a time-out never charges twice.
#include <string>
#include <vector>

#include "server/Models.h"
#include "server/rules/World.h"

namespace zb::server {

inline constexpr int kMaxSlots = 12;

struct Purchase {
    Runner runner;        ///< as posted: its id, level and home
    int level = 0;        ///< the level received
    int levelToCount = 0; ///< the level paid for and counted
    bool withGems = false;
};
/// Charges the server's own price of `levelToCount` (or the gem price of `level`) and stores the runner.
void BuyRunner(const World& world, PlayerState& state, const Purchase& purchase);

/// Stores a runner given for free ("free_drop", "ads", "social_gift"). A free drop of the table comes
/// at most at the level its rule gives and once an interval; a video's runner once its interval.
void FreeRunner(const World& world, PlayerState& state, Runner runner, int level, const std::string& reason);

/// Replaces two owned runners of one level below the top with `merged`, one level higher.
void MergeRunners(const World& world, PlayerState& state, const std::string& first, const std::string& second,
                  Runner merged);

void SetRunning(const World& world, PlayerState& state, const std::string& runnerId, bool running);
void TrashRunner(const World& world, PlayerState& state, const std::string& runnerId);
void MoveRunner(PlayerState& state, const std::string& runnerId, int slot);

/// Stores granted runners, which may go beyond the table's homes. False when they are stored
/// already (a repeat). Refuses ids owned by another player.
bool AddGrantedRunners(const World& world, PlayerState& state, std::vector<Runner> runners, int level);

/// The runner, or a refusal naming the id.
Runner& OwnedRunner(PlayerState& state, const std::string& runnerId);

} // namespace zb::server
