#pragma once
/// The wallet's own calls: spending gems and tickets, skipping opponents, buying and earning tickets,
/// and the daily reward.
#include <cstdint>
#include <vector>

#include "server/Models.h"
#include "server/rules/World.h"

namespace zb::server {

void SpendGems(PlayerState& state, int64_t gems);
void SpendBattleTicket(PlayerState& state);
void PaySkip(const World& world, PlayerState& state, int64_t skip);
void BuyTicketPack(const World& world, PlayerState& state);
void TicketForAd(const World& world, PlayerState& state);

/// The rewards due now, empty when none; with `claim` they are granted and the streak moves on.
std::vector<DailyReward> DailyRewards(const World& world, PlayerState& state, bool claim);

} // namespace zb::server
