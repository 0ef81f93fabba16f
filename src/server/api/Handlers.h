#pragma once
/// The request handlers, one per endpoint, grouped by feature. Each reads the call, applies the
/// feature's rules and returns the reply body; a Refusal turns into a 4xx and no change.
#include "server/Json.h"
#include "server/api/Call.h"

namespace zb::server::api {

using Handler = Json (*)(Call&);

// Players and the wallet
Json GetLogin(Call& call);
Json BankPot(Call& call);
Json GetPlayer(Call& call);
Json SpendGems(Call& call);
Json SpendTicket(Call& call);
Json SpendSkip(Call& call);
Json DailyRewards(Call& call);
Json PurchaseTickets(Call& call);
Json AdVideoTicket(Call& call);
Json SetName(Call& call);
// Runners
Json BuyRunner(Call& call);
Json FreeRunner(Call& call);
Json MergeRunners(Call& call);
Json StartRunner(Call& call);
Json StopRunner(Call& call);
Json TrashRunner(Call& call);
Json MoveRunner(Call& call);
// Boosts
Json SpeedBoost(Call& call);
Json UfoBoost(Call& call);
Json UfoRunners(Call& call);
Json UnlockShare(Call& call);
// Battles and leaderboards
Json GetOpponent(Call& call);
Json PostFight(Call& call);
Json GetLeaderboard(Call& call);
Json GetRevenueBoard(Call& call);
Json AddLeaderboardPoints(Call& call);
Json ClaimLeaderboardReward(Call& call);
// Quests, inbox, news, social, purchases
Json ClaimQuest(Call& call);
Json GetMessages(Call& call);
Json MarkMessagesRead(Call& call);
Json DeleteMessages(Call& call);
Json GetNews(Call& call);
Json RedeemPromo(Call& call);
Json LinkSocialId(Call& call);
Json GetFriends(Call& call);
Json ReferralReward(Call& call);
Json GetOffers(Call& call);
Json VerifyPurchase(Call& call);

/// The runners of a player as sent, each with its level's row.
Json RunnersJson(const Call& call, const PlayerState& state);

} // namespace zb::server::api
