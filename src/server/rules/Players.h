#pragma once
/// Players: the first sight of a device, login, the pot and the name.
#include <string>
#include <vector>

#include "server/Models.h"
#include "server/rules/World.h"

namespace zb::server {

/// A new player with the starting wallet, no runners and level 1.
PlayerState NewPlayer(const World& world, const std::string& userId, const std::string& playerId);

struct LoginNews {
    bool offlineBonus = false;  ///< away long enough and the pot holds coins
    bool firstReferral = false; ///< the first login of a referred install
};
/// Settles the pot and works out what the login reply announces; marks the first login answered.
LoginNews Login(const World& world, PlayerState& state);

/// Moves the pot to the bank, times the offline multiplier bought with gems or earned with an ad.
void Bank(const World& world, PlayerState& state, bool withGems, bool withAd);

/// Keeps a display name readable by others: control characters dropped, at most 24 characters.
/// Refuses a name that is empty afterwards.
std::string CleanName(const std::string& name);

std::vector<Experiment> Experiments(const World& world, const PlayerState& state);

} // namespace zb::server

namespace zb::server {
/// A rival as a stored player: its line-up running, its bank, the level of its best runner.
PlayerState RivalState(const World& world, const Rival& rival);
} // namespace zb::server
