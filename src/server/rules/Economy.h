#pragma once
/// Prices, earnings and the wallet arithmetic shared by every feature. Amounts saturate rather than
/// wrap, and every charge checks the balance first.
#include <cstdint>

#include "server/Models.h"
#include "server/rules/World.h"

namespace zb::server {

/// a + b, held at the 64-bit limits.
int64_t SaturatingAdd(int64_t a, int64_t b);
/// a × b for non-negative factors, held at the 64-bit limit.
int64_t SaturatingMul(int64_t a, int64_t b);

/// trunc(float(base) × powf(ratio, count)) in single precision, as the game computes it; held at the
/// 64-bit limit instead of overflowing.
int64_t GrowingPrice(int64_t base, float ratio, int64_t count);
/// The coin price of the next runner of `level` for this player.
int64_t CoinPrice(const World& world, const PlayerState& state, int level);
/// Coins to skip an opponent for the skip-th time (counting from 0).
int64_t SkipCost(const World& world, const PlayerState& state, int64_t skip);

/// Adds to the pot what every running runner has earned since it was last settled, with the speed
/// and coin boosts inside their windows: one lap's coins at each pay point passed, three quarters
/// into every lap, as the game pays them into its chest. Idempotent for one `now`.
void SettlePot(const World& world, PlayerState& state);
/// Time away from the game earns for at most the configured offline time: when the player's last
/// request lies further back, the runners earn up to that bound and then stand still until now.
/// A game that is open calls often enough that this never takes a lap from it.
void SkipTimeAway(const World& world, PlayerState& state);

enum class Currency { Coins, Gems, Tickets };
/// Takes `amount` from the balance or refuses ("not enough ...") without a change.
void Charge(Player& player, Currency currency, int64_t amount);
void Grant(Player& player, Currency currency, int64_t amount);
/// The currency named by a reward key ("coins", "gems", "tickets"); refuses any other.
Currency CurrencyNamed(const std::string& name);

/// Quest counters move only once quests are open, as in the game.
bool QuestsUnlocked(const World& world, const PlayerState& state);
void CountQuestProgress(const World& world, PlayerState& state, const std::string& key);

} // namespace zb::server
