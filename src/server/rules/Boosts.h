#pragma once
/// Boosts: the speed window, the UFO coin window, and runners granted by the UFO or a promo.
#include <string>
#include <vector>

#include "server/Models.h"
#include "server/rules/World.h"

namespace zb::server {

/// Reasons: "free" (once), "ads", "gems" (charged), "fb" (the longer window).
void SpeedBoost(const World& world, PlayerState& state, const std::string& reason);
/// Reasons: "ads", "gems" (charged), "fb".
void UfoBoost(const World& world, PlayerState& state, const std::string& reason);

/// Runners from the golden box ("ufo", "gems", "fb") or from a redeemed promo ("promo_" + code).
void UfoRunners(const World& world, PlayerState& state, const std::string& reason, int level,
                std::vector<Runner> runners);

} // namespace zb::server
