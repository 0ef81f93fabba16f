/*
 * Maps a method and key pair to its handler through one fixed table. The pair is matched as a
 * whole, so one key can serve two handlers: GET login leads to GetLogin and POST login to BankPot.
 * GET does not mean read-only here, as inventory/spend_gems and promo change the player.
 */
#include "server/api/Routes.h"

#include <map>
#include <utility>

namespace zb::server::api {

Handler FindRoute(const std::string& method, const std::string& key)
{
    // Built once, at the first call, and constant from then on. Keys carry no leading slash. If a
    // pair were listed twice, the map would keep the first entry and drop the other without a
    // word.
    static const std::map<std::pair<std::string, std::string>, Handler> routes = {
        {{"GET", "login"}, GetLogin},
        {{"POST", "login"}, BankPot},
        {{"POST", "runners/buy"}, BuyRunner},
        {{"POST", "runners/free"}, FreeRunner},
        {{"POST", "runners/merge"}, MergeRunners},
        {{"POST", "runners/start"}, StartRunner},
        {{"POST", "runners/stop"}, StopRunner},
        {{"POST", "runners/trash"}, TrashRunner},
        {{"POST", "runners/slot"}, MoveRunner},
        {{"GET", "inventory/player"}, GetPlayer},
        {{"GET", "inventory/spend_gems"}, SpendGems},
        {{"GET", "inventory/spend_tickets_for_battle"}, SpendTicket},
        {{"GET", "inventory/spend_coins_for_skip"}, SpendSkip},
        {{"GET", "inventory/daily_rewards"}, DailyRewards},
        {{"GET", "inventory/purchase_tickets"}, PurchaseTickets},
        {{"GET", "inventory/ad_video_ticket"}, AdVideoTicket},
        {{"POST", "boost/speed"}, SpeedBoost},
        {{"POST", "boost/ufo"}, UfoBoost},
        {{"POST", "boost/ufonomlet"}, UfoRunners},
        {{"POST", "boost/unlocknomletfb"}, UnlockShare},
        {{"POST", "quests/claim"}, ClaimQuest},
        {{"GET", "racingcombat"}, GetOpponent},
        {{"POST", "racingcombat"}, PostFight},
        {{"POST", "setname"}, SetName},
        {{"POST", "fbid"}, LinkSocialId},
        {{"POST", "fbplayers"}, GetFriends},
        {{"GET", "promo"}, RedeemPromo},
        {{"GET", "messages"}, GetMessages},
        {{"POST", "messages/mark_read"}, MarkMessagesRead},
        {{"POST", "messages/delete"}, DeleteMessages},
        {{"GET", "newsfeed"}, GetNews},
        {{"GET", "referalreward"}, ReferralReward},
        {{"GET", "iap"}, GetOffers},
        {{"POST", "iap"}, VerifyPurchase},
        {{"GET", "leaderboard"}, GetLeaderboard},
        {{"GET", "leaderboard/revenue"}, GetRevenueBoard},
        {{"POST", "leaderboard/points"}, AddLeaderboardPoints},
        {{"POST", "leaderboard/rewards"}, ClaimLeaderboardReward},
    };
    // The match is exact and minds case: GET with "iap" finds GetOffers, while "get" or "iap/"
    // finds nothing.
    auto it = routes.find({method, key});
    // Callers must test for null before they call the result.
    return it == routes.end() ? nullptr : it->second;
}

} // namespace zb::server::api
