/*
 * Serves the login, the wallet, daily rewards, the name, quests and messages. Most handlers pass
 * the caller's state by reference to a rule that changes it in place, then build the reply from
 * it, so the rule has to run first. GetLogin instead works on a copy and writes it back only in
 * certain cases. Where a rule shares its handler's name, the call is spelled zb::server::, since
 * the bare name would find the handler.
 */
#include "server/Refusal.h"
#include "server/api/Handlers.h"
#include "server/rules/Battles.h"
#include "server/rules/Players.h"
#include "server/rules/Quests.h"
#include "server/rules/Wallet.h"

namespace zb::server::api {
namespace {

Json ListOf(const auto& records)
{
    Json out = Json::array();
    for (const auto& r : records)
        out.push_back(ToJson(r));
    return out;
}

Json ItemsJson(const PlayerState& state, const char* only = nullptr)
{
    Json out = Json::array();
    // Server items are the server's own marks, such as redeemed promo codes, and stay out of the
    // reply. A null `only` lets every other category through.
    for (const auto& [key, quantity] : state.items)
        if (key.first != Category::Server && (!only || key.first == only))
            out.push_back(ItemJson(state.player.id, key, quantity));
    return out;
}

/// True when a rival raided the player.
bool Invade(Call& call, PlayerState& me, int64_t away)
{
    const auto& rivals = call.catalog().rivals;
    const Rival& rival = rivals[size_t(call.world().rng.Between(0, int64_t(rivals.size()) - 1))];
    // Drawing a tutorial rival means no raid at this login; there is no second draw.
    if (rival.tutorial)
        return false;
    auto report = MaybeInvade(call.world(), me, rival, away);
    if (report)
        call.store().AddMessage(*report);
    return report.has_value();
}

} // namespace

Json RunnersJson(const Call& call, const PlayerState& state)
{
    Json out = Json::array();
    for (const auto& [id, r] : state.runners)
        out.push_back(ToJson(r, call.catalog()));
    return out;
}

Json GetLogin(Call& call)
{
    // The login shows the settled pot but stores it only with a change of its own (the first login,
    // a raid), so that a plain login is a read; settling later gives the same coins.
    PlayerState& stored = call.Me();
    PlayerState me = stored;
    // Measured before Login gets to change the copy, so it is the absence up to this call.
    int64_t away = call.now() - me.player.lastSeenAt;
    LoginNews news = Login(call.world(), me);
    // Invade stands on the left so that it runs at every login; the other way round, a first login
    // would skip it.
    if (Invade(call, me, away) || !stored.player.welcomed)
        stored = me;
    const Tuning& t = call.catalog().tuning;
    Json stats = Json::array();
    for (const Stats& row : call.catalog().stats)
        stats.push_back(ToJson(row));
    return {{"player", ToJson(me.player)},
            {"runners", RunnersJson(call, me)},
            {"stats", stats},
            {"quests", ListOf(OpenQuests(call.world(), me))},
            {"firstTimeReferalInstall", news.firstReferral},
            {"hasOfflineBonus", news.offlineBonus},
            {"messages", ListOf(call.store().Messages(me.player.id))},
            {"gameConfig", Json::parse(call.catalog().gameConfigText)},
            {"shopConfig",
             {{"ticket_price", t.ticketPrice}, {"ticket_pack", t.ticketPack}, {"ticket_for_ad", t.ticketForAd}}},
            {"items", ItemsJson(me)},
            {"experiments", ListOf(Experiments(call.world(), me))},
            {"battleReward", 0}};
}

Json BankPot(Call& call)
{
    PlayerState& me = call.Me();
    Bank(call.world(), me, call.Flag("gems"), call.Flag("ads"));
    return {{"player", ToJson(me.player)}, {"runners", RunnersJson(call, me)}};
}

Json GetPlayer(Call& call)
{
    return ToJson(call.Me().player);
}

Json SpendGems(Call& call)
{
    PlayerState& me = call.Me();
    zb::server::SpendGems(me, call.Number("gems", 0, INT64_MAX));
    return ToJson(me.player);
}

Json SpendTicket(Call& call)
{
    PlayerState& me = call.Me();
    SpendBattleTicket(me);
    return ToJson(me.player);
}

Json SpendSkip(Call& call)
{
    PlayerState& me = call.Me();
    PaySkip(call.world(), me, call.Number("skip", 0, 1000));
    return ToJson(me.player);
}

Json DailyRewards(Call& call)
{
    PlayerState& me = call.Me();
    bool claim = call.Flag("claim");
    auto rewards = zb::server::DailyRewards(call.world(), me, claim);
    Json list = Json::array();
    for (const DailyReward& r : rewards)
        list.push_back({{"id", r.id}, {"reward_id", r.id}, {"item", r.item}, {"count", r.count}});
    // Without `claim` the list may be filled, yet rewarded stays false: it says that a claim was
    // made and brought something.
    return {{"rewarded", claim && !rewards.empty()}, {"player", ToJson(me.player)}, {"rewards", list}};
}

Json PurchaseTickets(Call& call)
{
    PlayerState& me = call.Me();
    BuyTicketPack(call.world(), me);
    return ToJson(me.player);
}

Json AdVideoTicket(Call& call)
{
    PlayerState& me = call.Me();
    TicketForAd(call.world(), me);
    return ToJson(me.player);
}

Json SetName(Call& call)
{
    PlayerState& me = call.Me();
    me.player.name = CleanName(call.Text("name"));
    // Sends back the name as stored, which CleanName may have changed from the text sent.
    return {{"name", me.player.name}};
}

Json ClaimQuest(Call& call)
{
    PlayerState& me = call.Me();
    std::string id = call.Text("questId");
    zb::server::ClaimQuest(call.world(), me, id);
    // The lookup is dereferenced directly, so an id unknown to the catalog must not get past the
    // claim above. The open quests are listed after the claim and so reflect it.
    return {{"player", ToJson(me.player)},
            {"claimedQuest", ToJson(*call.catalog().FindQuest(id))},
            {"quests", ListOf(OpenQuests(call.world(), me))}};
}

Json GetMessages(Call& call)
{
    // A caller who is not known gets an empty list before Me() is reached.
    if (!call.Known())
        return Json::array();
    return ListOf(call.store().Messages(call.Me().player.id));
}

} // namespace zb::server::api
