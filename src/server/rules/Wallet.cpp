/*
 * Spends and earns gems and tickets, prices skips and hands out the daily reward. Each purchase
 * charges first and changes the rest only afterwards, so a refused charge leaves no half-done
 * purchase. The skip count and the daily streak live among the player's items under the Server
 * category.
 */
#include "server/rules/Wallet.h"

#include "server/Refusal.h"
#include "server/rules/Economy.h"

namespace zb::server {

void SpendGems(PlayerState& state, int64_t gems)
{
    Charge(state.player, Currency::Gems, gems);
}

void SpendBattleTicket(PlayerState& state)
{
    Charge(state.player, Currency::Tickets, 1);
    state.items[{Category::Server, "skips"}] = 0; // a battle entered: skips cost from the start again
}

void PaySkip(const World& world, PlayerState& state, int64_t skip)
{
    if (skip < 0)
        throw Refusal("skip must not be negative");
    // The price grows with the skips since the battle was entered, as the server counts them; the
    // count the game sends is its own display's.
    const int64_t count = state.Item(Category::Server, "skips");
    // The count is read before it goes up, so the first skip after entering a battle is priced as
    // number 0.
    Charge(state.player, Currency::Coins, SkipCost(world, state, count));
    state.AddItem(Category::Server, "skips", 1);
}

void BuyTicketPack(const World& world, PlayerState& state)
{
    const Tuning& t = world.catalog.tuning;
    Charge(state.player, Currency::Gems, int64_t(t.ticketPack) * t.ticketPrice);
    Grant(state.player, Currency::Tickets, t.ticketPack);
}

void TicketForAd(const World& world, PlayerState& state)
{
    Grant(state.player, Currency::Tickets, world.catalog.tuning.ticketForAd);
}

std::vector<DailyReward> DailyRewards(const World& world, PlayerState& state, bool claim)
{
    const Catalog& c = world.catalog;
    if (c.daily.empty())
        return {};
    int64_t last = state.Item(Category::Server, "daily_last");
    int64_t interval = c.dailyInterval * 1000;
    if (last != 0 && world.now - last < interval)
        return {};
    // With an interval of 24 h, nothing is due before 24 h, a claim after 30 h continues the
    // streak, and one after 48 h or more starts again from 0.
    int64_t streak = last != 0 && world.now - last < 2 * interval ? state.Item(Category::Server, "daily_streak") : 0;
    // The streak keeps counting and wraps over the list: with 7 entries, a streak of 7 gives the
    // first entry again.
    std::vector<DailyReward> due = c.daily[size_t(streak) % c.daily.size()].rewards;
    if (claim) {
        for (const DailyReward& r : due)
            Grant(state.player, CurrencyNamed(r.item), r.count);
        state.items[{Category::Server, "daily_last"}] = world.now;
        state.items[{Category::Server, "daily_streak"}] = streak + 1;
    }
    return due;
}

} // namespace zb::server
