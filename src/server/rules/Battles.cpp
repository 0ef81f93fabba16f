/*
 * Settles fights between players and raids by rivals, moving coins between pots and banks. Fight
 * brings both pots up to date, then either pays the attacker a reward plus a share of the
 * defender's pot, or pays the defender and may cost the attacker a runner. LineUp supplies the
 * order for both the theft and the loss, and Report words the outcome for the defender.
 */
#include "server/rules/Battles.h"

#include <algorithm>

#include "server/rules/Economy.h"

namespace zb::server {
namespace {

// `result` is seen from the receiver's side: -250 reads as 250 coins stolen, and the message keeps
// the signed number.
Message Report(const Player& from, const Player& to, int64_t now, int64_t result)
{
    Message m;
    m.to_id = to.id;
    m.from_id = from.id;
    m.from_name = from.name;
    m.subject = "Invasion Report";
    m.content = result >= 0 ? "You triumphed and claimed " + std::to_string(result) + " coins!"
                            : "An invader stole " + std::to_string(-result) + " coins!";
    m.time = now;
    m.result = result;
    return m;
}

// Returns coins, not a fraction. The steal values of the three strongest runners add up, and the
// share stops at half: with a stealPercent of 0.125, a sum of 2 takes 250 from a pot of 1000, and
// a sum of 6 takes 500 instead of 750.
int64_t StealFraction(const World& world, const PlayerState& attacker, int64_t pot)
{
    int steal = 0;
    auto lineUp = LineUp(attacker);
    for (size_t i = 0; i < lineUp.size() && i < 3; ++i)
        if (const Stats* row = world.catalog.Row(lineUp[i].level))
            steal += row->steal;
    double share = std::min(0.5, double(world.catalog.tuning.stealPercent) * steal);
    return std::min(pot, int64_t(double(pot) * share));
}

} // namespace

std::vector<Runner> LineUp(const PlayerState& defender)
{
    std::vector<Runner> out;
    for (const auto& [id, r] : defender.runners)
        out.push_back(r);
    // Ties go to the lower runner_id, which makes the order repeatable. Fight relies on the last
    // entry being the weakest.
    std::sort(out.begin(), out.end(), [](const Runner& a, const Runner& b) {
        return a.level != b.level ? a.level > b.level : a.runner_id < b.runner_id;
    });
    return out;
}

int64_t BattleReward(const World& world, const PlayerState& attacker)
{
    const Tuning& t = world.catalog.tuning;
    // The reward follows a level some way below the best one reached, but at least 1: with a depth
    // of 4, level 10 pays by row 6 and level 3 by row 1.
    const Stats* row = world.catalog.Row(std::max(1, attacker.player.max_unlocked_plane - t.coinsPurchaseDepth));
    return row ? int64_t(double(row->sc_price) * double(t.rewardPricePercent)) : 0;
}

FightResult Fight(const World& world, PlayerState& attacker, PlayerState& defender, bool win)
{
    // Settling comes first so that the theft counts coins earned up to now, and a runner lost
    // below has already paid for its running time.
    SettlePot(world, attacker);
    SettlePot(world, defender);
    FightResult out;
    out.win = win;
    int64_t reward = BattleReward(world, attacker);
    bool person = !defender.player.userId.empty();
    if (win) {
        out.amount = reward;
        out.stolen = StealFraction(world, attacker, defender.player.sc_unclaimed);
        defender.player.sc_unclaimed -= out.stolen;
        int64_t gain = SaturatingAdd(out.amount, out.stolen);
        attacker.player.sc_bank = SaturatingAdd(attacker.player.sc_bank, gain);
        attacker.player.lifetime_revenue = SaturatingAdd(attacker.player.lifetime_revenue, gain);
        if (person)
            out.report = Report(attacker.player, defender.player, world.now, -out.stolen);
        return out;
    }
    int64_t prize = int64_t(double(reward) * double(world.catalog.tuning.defenderRewardPercent));
    defender.player.sc_bank = SaturatingAdd(defender.player.sc_bank, prize);
    if (person)
        out.report = Report(attacker.player, defender.player, world.now, prize);
    auto lineUp = LineUp(attacker);
    // Only an attacker with more than three runners can lose one, so at least three remain.
    if (lineUp.size() > 3 && world.rng.Chance(world.catalog.tuning.lossKillChance)) {
        out.killed = lineUp.back();
        attacker.runners.erase(out.killed->runner_id);
    }
    return out;
}

std::optional<Message> MaybeInvade(const World& world, PlayerState& player, const Rival& rival, int64_t awayMs)
{
    Player& p = player.player;
    bool battles = player.Item(Category::Tutorial, "didBattleOnce") != 0;
    // `awayMs` is in milliseconds and offlineMinTime in seconds. The random draw comes last, so it
    // is made only for players who qualify.
    if (!p.welcomed || !battles || awayMs < world.catalog.tuning.offlineMinTime * 1000 || !world.rng.Chance(0.3))
        return std::nullopt;
    Player raider;
    raider.id = rival.id;
    raider.name = rival.name;
    // The pot is taken as it stands, without settling it here. With an empty pot the raid can only
    // end in a prize, a tenth of the battle reward.
    if (world.rng.Chance(0.5) && p.sc_unclaimed > 0) {
        int64_t stolen = p.sc_unclaimed / 10;
        p.sc_unclaimed -= stolen;
        return Report(raider, p, world.now, -stolen);
    }
    int64_t prize = BattleReward(world, player) / 10;
    p.sc_bank = SaturatingAdd(p.sc_bank, prize);
    return Report(raider, p, world.now, prize);
}

} // namespace zb::server
