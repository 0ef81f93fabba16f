#pragma once
/// Battles: the line-up an opponent defends with, the reward, the result, the defender's report,
/// and the rivals that invade players who are away.
#include <optional>
#include <string>
#include <vector>

#include "server/Models.h"
#include "server/rules/World.h"

namespace zb::server {

/// The defender's runners, strongest first.
std::vector<Runner> LineUp(const PlayerState& defender);
/// Coins a win pays this attacker.
int64_t BattleReward(const World& world, const PlayerState& attacker);

struct FightResult {
    bool win = false;
    int64_t amount = 0, stolen = 0;
    std::optional<Runner> killed;  ///< the attacker's runner lost with the battle
    std::optional<Message> report; ///< for the defender, when it is a person
};
/// Settles both pots, pays the winner and takes a runner from a beaten attacker now and then.
FightResult Fight(const World& world, PlayerState& attacker, PlayerState& defender, bool win);

/// Now and then a rival raids a player who comes back after a long time away.
std::optional<Message> MaybeInvade(const World& world, PlayerState& player, const Rival& rival, int64_t awayMs);

} // namespace zb::server
