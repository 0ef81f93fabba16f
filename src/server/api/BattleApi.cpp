/*
 * Answers requests about battles, the leaderboard event and the revenue board. A battle takes two
 * calls: GetOpponent leaves a pending mark among the caller's items, and PostFight spends that
 * mark to run the fight once. The event calls share CurrentEnrollment, which finds or creates the
 * caller's entry for the present event, and Rank, which counts stored players and computer rivals
 * together. Changes to player states stay in memory until Call::Finish writes them, whereas
 * enrollments and messages are handed to the store at once.
 */
#include <algorithm>

#include "server/Refusal.h"
#include "server/api/Handlers.h"
#include "server/rules/Battles.h"
#include "server/rules/Economy.h"
#include "server/rules/Leaderboard.h"

namespace zb::server::api {
namespace {

// Names the item, kept under Category::Server, that is 1 while a battle against this opponent is
// prepared and 0 once it is reported. GetOpponent and PostFight must build the same key.
std::string PendingKey(const std::string& opponentId)
{
    return "opponent:" + opponentId;
}

bool IsTutorialRival(const Call& call, const std::string& id)
{
    return id == call.catalog().tuning.tutorialBattleId;
}

/// Someone near the player's level; rivals fill in on an empty server.
std::string PickOpponent(Call& call, const PlayerState& me)
{
    int h = me.player.max_unlocked_plane;
    // Widens the search step by step: at level 5 it asks for levels 3 to 7, then -1 to 11, then
    // -25 to 35, and stops at the first range holding a non-tutorial player.
    for (int spread : {2, 6, 30}) {
        for (const Player& p : call.store().Opponents(h - spread, h + spread, me.player.id, 8))
            if (!IsTutorialRival(call, p.id))
                return p.id;
    }
    throw Refusal("no opponent found", 404);
}

std::string ChooseOpponent(Call& call, const PlayerState& me)
{
    // Until a first fight is reported, the tutorial rival is served whatever opponent the query
    // names.
    if (me.Item(Category::Tutorial, "didBattleOnce") == 0)
        return call.catalog().tuning.tutorialBattleId;
    if (auto id = call.OptionalText("opponentId"))
        return *id;
    if (auto fbId = call.OptionalText("opponentFbId")) {
        auto friendPlayer = call.store().PlayerByFbId(*fbId);
        if (!friendPlayer)
            throw Refusal("no player with that social id", 404);
        return friendPlayer->id;
    }
    return PickOpponent(call, me);
}

// One more than the stored entries and rivals counted above: 3 and 2 of them give rank 6. Without
// points the rank is 0, meaning unranked. The time goes to the rivals' count, so a past event can
// be ranked as of its end.
int64_t Rank(Call& call, const LeaderboardEvent& event, int64_t time, int64_t points)
{
    if (points <= 0)
        return 0;
    return 1 + call.store().EnrollmentsAbove(event.id, points) + RivalsAbove(call.world(), event, time, points);
}

Enrollment CurrentEnrollment(Call& call, PlayerState& me)
{
    LeaderboardEvent event = EventAt(call.world(), call.now());
    auto found = call.store().FindEnrollment(me.player.id, event.id);
    Enrollment e;
    if (found) {
        e = *found;
    } else {
        // The id follows from event and player, so event 12 and player p1 give lb12-p1 each time.
        e.id = "lb" + std::to_string(event.id) + "-" + me.player.id;
        e.player_id = me.player.id;
        e.lb_event_id = event.id;
        e.lb_bucket_id = std::to_string(event.id);
        e.start_date = event.start;
        e.end_date = event.end;
    }
    // Refreshed on each call so that a changed name reaches the stored entry. The rank is filled
    // in after the write, since it shifts as others score.
    e.playerName = me.player.name;
    call.store().PutEnrollment(e);
    e.rank = Rank(call, event, call.now(), e.points);
    return e;
}

/// Ranks at the event's end, with the band the rank earns.
Enrollment Finished(Call& call, Enrollment e)
{
    LeaderboardEvent event = EventById(call.world(), e.lb_event_id);
    e.rank = Rank(call, event, event.end, e.points);
    if (const Band* band = call.catalog().BandForRank(e.rank))
        e.reward_id = band->lb_reward_id;
    return e;
}

Json HighRankers(Call& call, const LeaderboardEvent& event)
{
    // Ten stored entries are enough: one behind ten others cannot reach the merged top ten,
    // wherever the rivals fall.
    std::vector<Enrollment> all = call.store().TopEnrollments(event.id, 10);
    for (size_t i = 0; i < call.catalog().rivals.size(); ++i)
        if (!call.catalog().rivals[i].tutorial)
            all.push_back(RivalEnrollment(call.world(), i, event, call.now()));
    std::sort(all.begin(), all.end(), [](const Enrollment& a, const Enrollment& b) {
        return a.points != b.points ? a.points > b.points : a.id < b.id;
    });
    Json out = Json::array();
    for (size_t i = 0; i < all.size() && i < 10; ++i) {
        all[i].rank = int64_t(i + 1);
        out.push_back(ToJson(all[i]));
    }
    return out;
}

/// The opponent's runners, or runners of the levels a test set, seated as the opponent's own.
std::vector<Runner> Defenders(const Call& call, const PlayerState& opponent)
{
    const std::vector<int>& levels = call.scriptedLineUp();
    // With levels {3, 5} set, opponent p1 defends with p1-scripted-0 at level 3 in slot 0 and
    // p1-scripted-1 at level 5 in slot 1.
    if (levels.empty())
        return LineUp(opponent);
    std::vector<Runner> out;
    for (size_t i = 0; i < levels.size(); ++i) {
        Runner r;
        r.owner_id = opponent.player.id;
        r.runner_id = opponent.player.id + "-scripted-" + std::to_string(i);
        r.level = levels[i];
        r.slot = int(i);
        out.push_back(r);
    }
    return out;
}

} // namespace

Json GetOpponent(Call& call)
{
    PlayerState& me = call.Me();
    std::string id = ChooseOpponent(call, me);
    // The caller's own id turns into null here and is refused like an unknown one.
    PlayerState* opponent = id == me.player.id ? nullptr : call.Other(id);
    if (!opponent || opponent->runners.empty())
        throw Refusal("no such opponent", 404);
    if (IsTutorialRival(call, id) && me.Item(Category::Tutorial, "didBattleOnce") != 0)
        throw Refusal("no such opponent", 404);
    SettlePot(call.world(), *opponent);
    // Set only after the last refusal, and assigned rather than added, so asking twice still
    // allows a single report.
    me.items[{Category::Server, PendingKey(id)}] = 1;
    Json runners = Json::array();
    for (const Runner& r : Defenders(call, *opponent))
        runners.push_back(ToJson(r, call.catalog()));
    return {
        {"player", ToJson(opponent->player)}, {"runners", runners}, {"battleReward", BattleReward(call.world(), me)}};
}

Json PostFight(Call& call)
{
    PlayerState& me = call.Me();
    std::string id = call.Text("opponentId");
    const Json& body = call.Body();
    if (!body.is_array() || body.size() != 1 || !body[0].is_string())
        throw Refusal("body must be [\"non_failure\"] or [\"failure\"]");
    std::string outcome = body[0].get<std::string>();
    if (outcome != "non_failure" && outcome != "failure")
        throw Refusal("body must be [\"non_failure\"] or [\"failure\"]");
    if (me.Item(Category::Server, PendingKey(id)) == 0) {
        // A report sent again (its reply was lost) answers as the first did and changes nothing.
        Json last = me.player.lastFight.empty() ? Json() : ParseJson(me.player.lastFight);
        // Only the latest fight is kept, so a repeat must match it in both opponent and outcome.
        // An empty record gives a null Json, which is_object stops before the lookups.
        if (last.is_object() && last["opponent"] == id && last["outcome"] == outcome)
            return last["answer"];
        throw Refusal("no battle prepared against this opponent", 409);
    }
    PlayerState* opponent = call.Other(id);
    if (!opponent)
        throw Refusal("no such opponent", 404);
    // Spent before the fight, so a second report of it finds 0 and takes the replay branch above.
    me.items[{Category::Server, PendingKey(id)}] = 0;
    me.items[{Category::Tutorial, "didBattleOnce"}] = 1;
    FightResult result = Fight(call.world(), me, *opponent, outcome == "non_failure");
    if (result.report)
        call.store().AddMessage(*result.report);
    Json answer = {{"win", result.win},
                   {"amount", result.amount},
                   {"stolen", result.stolen},
                   {"actions", Json::array()},
                   {"killnomlet", result.killed ? ToJson(*result.killed, call.catalog()) : Json(nullptr)}};
    // Holds the very answer returned below, so a repeat gets the same result without a second
    // Fight.
    me.player.lastFight = Json{{"opponent", id}, {"outcome", outcome}, {"answer", answer}}.dump();
    return answer;
}

Json GetLeaderboard(Call& call)
{
    PlayerState& me = call.Me();
    LeaderboardEvent event = EventAt(call.world(), call.now());
    Json bands = Json::array();
    for (const Band& b : call.catalog().bands)
        bands.push_back(ToJson(b));
    Json pending = Json::array();
    for (const Enrollment& e : call.store().PendingEnrollments(me.player.id, event.id))
        if (e.points > 0)
            pending.push_back(ToJson(Finished(call, e)));
    // Braced lists are evaluated left to right, so CurrentEnrollment stores the caller's entry
    // before HighRankers reads the top ones.
    return {{"isRunning", true},
            {"enrollment", ToJson(CurrentEnrollment(call, me))},
            {"rewards", bands},
            {"highRankers", HighRankers(call, event)},
            {"pendingRewards", pending}};
}

Json GetRevenueBoard(Call& call)
{
    PlayerState& me = call.Me();
    int64_t rank = call.store().RevenueRank(me.player.lifetime_revenue);
    me.player.lifetime_revenue_rank = rank;
    Json high = Json::array();
    for (const Player& p : call.store().TopByRevenue(10))
        high.push_back(ToJson(p));
    return {{"rank", rank}, {"player", ToJson(me.player)}, {"highPlayers", high}};
}

Json AddLeaderboardPoints(Call& call)
{
    PlayerState& me = call.Me();
    Enrollment e = CurrentEnrollment(call, me);
    AddPoints(e, call.Number("points", 0, 1000));
    call.store().PutEnrollment(e);
    LeaderboardEvent event = EventAt(call.world(), call.now());
    // The rank from CurrentEnrollment belongs to the points before the addition, so it is worked
    // out again.
    e.rank = Rank(call, event, call.now(), e.points);
    return ToJson(e);
}

Json ClaimLeaderboardReward(Call& call)
{
    PlayerState& me = call.Me();
    auto found = call.store().EnrollmentById(call.Text("enrollmentId"));
    if (!found || found->player_id != me.player.id)
        throw Refusal("no such enrollment of this player", 404);
    // An event ending exactly now counts as ended.
    if (found->end_date > call.now())
        throw Refusal("the event has not ended", 403);
    Enrollment e = Finished(call, *found);
    const Band* band = call.catalog().BandForRank(e.rank);
    if (!band)
        throw Refusal("no reward for this rank", 403);
    // A repeated claim skips the grants yet still answers with the reward and the present
    // balances.
    if (!e.rewarded) {
        Grant(me.player, Currency::Gems, band->gems);
        Grant(me.player, Currency::Tickets, band->tickets);
        Grant(me.player, Currency::Coins, band->coins);
        e.rewarded = true;
        call.store().PutEnrollment(e);
    }
    return {{"reward", ToJson(*band)}, {"player", ToJson(me.player)}, {"rank", e.rank}, {"points", e.points}};
}

} // namespace zb::server::api
