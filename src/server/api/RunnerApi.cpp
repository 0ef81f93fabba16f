/*
 * Serves the runner and boost endpoints. Each handler reads its parameters, passes them with the
 * caller's state to a rule, and replies from the state that the rule left behind. The zb::server::
 * prefix picks the rule over the handler of the same name.
 */
#include "server/Refusal.h"
#include "server/api/Handlers.h"
#include "server/rules/Boosts.h"
#include "server/rules/Runners.h"

namespace zb::server::api {
namespace {

/// The runner of the body, which must be owned by the caller or new.
Runner PostedRunner(Call& call)
{
    return RunnerFromJson(call.Body());
}

Json Done(const Call& call, const PlayerState& me)
{
    return {{"player", ToJson(me.player)}, {"runners", RunnersJson(call, me)}};
}

// The upper bound comes from the catalog, so it follows the level table. `name` lets BuyRunner
// read its second level under the same limits.
int Level(const Call& call, const char* name = "level")
{
    return int(call.Number(name, 1, call.catalog().MaxLevel()));
}

} // namespace

Json BuyRunner(Call& call)
{
    PlayerState& me = call.Me();
    // Braces evaluate from left to right, so a bad body is reported before a bad level.
    Purchase buy{PostedRunner(call), Level(call), Level(call, "level_to_count"), call.Flag("withGems")};
    call.Number("price", 0, INT64_MAX); // the game's idea of the price; the server charges its own
    zb::server::BuyRunner(call.world(), me, buy);
    // Built after the purchase, and lists all of the player's purchase records, not just the one
    // for this level.
    Json records = Json::array();
    for (const auto& [key, quantity] : me.items)
        if (key.first == Category::Purchases)
            records.push_back(ItemJson(me.player.id, key, quantity));
    return {{"player", ToJson(me.player)}, {"purchaseRecords", records}};
}

Json FreeRunner(Call& call)
{
    PlayerState& me = call.Me();
    Runner runner = PostedRunner(call);
    zb::server::FreeRunner(call.world(), me, runner, Level(call), call.Text("reason"));
    return ToJson(me.player);
}

Json MergeRunners(Call& call)
{
    PlayerState& me = call.Me();
    zb::server::MergeRunners(call.world(), me, call.Text("runner1"), call.Text("runner2"), PostedRunner(call));
    return ToJson(me.player);
}

Json StartRunner(Call& call)
{
    PlayerState& me = call.Me();
    SetRunning(call.world(), me, call.Text("runnerId"), true);
    return Done(call, me);
}

Json StopRunner(Call& call)
{
    PlayerState& me = call.Me();
    SetRunning(call.world(), me, call.Text("runnerId"), false);
    return Done(call, me);
}

Json TrashRunner(Call& call)
{
    PlayerState& me = call.Me();
    zb::server::TrashRunner(call.world(), me, call.Text("runnerId"));
    return Done(call, me);
}

Json MoveRunner(Call& call)
{
    PlayerState& me = call.Me();
    Runner posted = PostedRunner(call);
    zb::server::MoveRunner(me, posted.runner_id, posted.slot);
    // Echoes the posted id and slot rather than reading them back from the state.
    return {{"runner_id", posted.runner_id}, {"slot", posted.slot}};
}

Json SpeedBoost(Call& call)
{
    PlayerState& me = call.Me();
    zb::server::SpeedBoost(call.world(), me, call.Text("reason"));
    return ToJson(me.player);
}

Json UfoBoost(Call& call)
{
    PlayerState& me = call.Me();
    zb::server::UfoBoost(call.world(), me, call.Text("reason"));
    return ToJson(me.player);
}

Json UfoRunners(Call& call)
{
    PlayerState& me = call.Me();
    const Json& body = call.Body();
    if (!body.is_array())
        throw Refusal("body must be a list of runners");
    // The whole list is converted before the rule runs, so one bad entry refuses the call with no
    // runner added.
    std::vector<Runner> runners;
    for (const Json& item : body)
        runners.push_back(RunnerFromJson(item));
    // The list is moved from here and must not be used afterwards.
    zb::server::UfoRunners(call.world(), me, call.Text("reason"), Level(call), std::move(runners));
    return ToJson(me.player);
}

Json UnlockShare(Call& call)
{
    // The level is read for its range and then dropped; the player is returned unchanged.
    Level(call);
    return ToJson(call.Me().player);
}

} // namespace zb::server::api
