// Banking the pot, the wallet calls, daily rewards, the speed and UFO boosts and runner rewards.
#include "framework/routines/CoroutineMgr.h"
#include "game/core/Saturate.h"
#include "game/data/RemoteDataMgr.h"
#include "net/AwsNetworkRequest.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"

namespace zb {
namespace {

/// The reply decoded into its record: a success without a record counts as a failure.
template <class T>
std::shared_ptr<T> RecordOf(const CoroutineHandle& request)
{
    // Reads a finished request, so callers co_yield the request before they come here.
    auto response = ResponseOf<T>(request);
    return response->Success() ? response->result : nullptr;
}

/// As RecordOf, and the body must not be empty.
template <class T>
std::shared_ptr<T> RecordWithBodyOf(const CoroutineHandle& request)
{
    auto response = ResponseOf<T>(request);
    // The body test is separate from the record test: a success whose raw body is empty gives null
    // even if a record is set.
    return response->Success() && !response->rawResponse.empty() ? response->result : nullptr;
}

// Makes `count` separate models of one level, each with its own GUID. A count of zero or less
// gives an empty list, and an unknown level gives models with null stats.
std::vector<RunnerModelPtr> NewRunners(int32_t level, int32_t count)
{
    std::vector<RunnerModelPtr> runners;
    for (int32_t i = 0; i < count; ++i)
        runners.push_back(std::make_shared<RunnerModel>(level));
    return runners;
}

/// The bodies of the runner boosts: copies of the new runners, written when the request is sent.
std::vector<RunnerModel> Copies(const std::vector<RunnerModelPtr>& runners)
{
    // Each pointer is dereferenced, so the list must hold no null; NewRunners never puts one in.
    std::vector<RunnerModel> copies;
    for (const auto& runner : runners)
        copies.push_back(*runner);
    return copies;
}

} // namespace

// Starts the routine and hands back its handle, as the other public calls here do. The strings are
// taken by value and moved on, so the routine owns them across its yields.
CoroutineHandle RemoteDataMgr::ClaimEarnings(std::string location, std::string reason, bool offlineGems,
                                             bool offlineAds)
{
    return CoroutineMgr::StartCoroutine(
        DoClaimEarnings(std::move(location), std::move(reason), offlineGems, offlineAds));
}

// Banks the pot through the login call and takes over the returned player. The result is true on
// success; a failed call sets no result and leaves the player, the login result and the session
// mark as they were.
Routine RemoteDataMgr::DoClaimEarnings(std::string location, std::string reason, bool offlineGems, bool offlineAds)
{
    // Read before the request, because `_player` is replaced further down. A bank of 500 that
    // comes back as 800 is logged as +300.
    const int64_t bankBefore = Bank();
    ShowOverlay();
    QueryParameters query;
    // A flag that is off is left out of the query rather than sent as "false".
    if (offlineGems)
        query.Set("gems", "true");
    if (offlineAds)
        query.Set("ads", "true");
    auto request = AwsNetworkRequest<PlayerAndRunnersModel>::Post("login", nullptr, nullptr, std::move(query));
    co_yield request;
    // Comes before the reply is checked, so that a failed call takes the overlay down too.
    HideOverlay();
    auto reply = RecordOf<PlayerAndRunnersModel>(request);
    if (!reply || !reply->player)
        co_return;
    // Keeps the stored login result on the same player record as `_player`.
    if (_loginResult) {
        _loginResult->player = reply->player;
        _loginResult->runners = reply->runners; // the table's own list stays as it is
    }
    _player = reply->player;
    LogBalanceChange("coins", SaturatingSub(_player->sc_bank, bankBefore), location, reason);
    // The mark is in whole seconds: 1700000000999 ms is stored as "1700000000".
    const int64_t seconds = Clock::Current().UnixMillis() / 1000;
    KeyValueSettings::Current().SetString(LOCAL_LAST_SESSION_MARK, std::to_string(seconds));
    CoroutineMgr::SetReturnValue(true);
}

CoroutineHandle RemoteDataMgr::RefreshPlayer()
{
    return CoroutineMgr::StartCoroutine(DoRefreshPlayer());
}

// A failure is only logged: the player already held stays, and no result is set in either case.
Routine RemoteDataMgr::DoRefreshPlayer()
{
    auto request = AwsNetworkRequest<PlayerModel>::Get("inventory/player");
    co_yield request;
    if (auto player = RecordOf<PlayerModel>(request))
        TakePlayer(player, false);
    else
        Log::Error("RemoteDataMgr", "Failed to get player model...");
}

CoroutineHandle RemoteDataMgr::SpendGems(std::string location, std::string reason, int64_t gems)
{
    return CoroutineMgr::StartCoroutine(DoSpendGems(std::move(location), std::move(reason), gems));
}

// Checks the held gems first, then lets the server spend them. It ends in one of three ways: no
// result when the gems fall short, false when the request fails, true when the returned player has
// been taken over.
Routine RemoteDataMgr::DoSpendGems(std::string location, std::string reason, int64_t gems)
{
    // Without a player the balance counts as 0, so a positive price stops at the dialog.
    const int64_t held = _player ? _player->gems : 0;
    if (held < gems) {
        co_yield ShowOkDialog("GD_TITLE_SORRY", "GD_MSG_INSUFFICIENT_GEMS");
        LogEvent(2, "spend_gems", "insufficient_gems", {}, {held, gems});
        co_return; // no result: nothing was sent
    }
    auto request = AwsNetworkRequest<PlayerModel>::Get("inventory/spend_gems", nullptr,
                                                       QueryParameters{{"gems", std::to_string(gems)}});
    co_yield request;
    auto player = RecordOf<PlayerModel>(request);
    if (!player) {
        Log::Error("RemoteDataMgr", "Failed spend gems");
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    TakePlayer(player, false);
    // The logged amount is the price asked for, not a difference of balances as it is for coins.
    LogBalanceChange("gems", -gems, location, reason);
    CoroutineMgr::SetReturnValue(true);
}

CoroutineHandle RemoteDataMgr::SpendTicketsForBattle()
{
    return CoroutineMgr::StartCoroutine(DoSpendTicketsForBattle());
}

// The request carries no amount; the log entry is a fixed one ticket, written only when a player
// comes back.
Routine RemoteDataMgr::DoSpendTicketsForBattle()
{
    auto request = AwsNetworkRequest<PlayerModel>::Get("inventory/spend_tickets_for_battle");
    co_yield request;
    auto player = RecordOf<PlayerModel>(request);
    if (player) {
        TakePlayer(player, false);
        LogBalanceChange("tickets", -1, "battle", "entry");
    }
    CoroutineMgr::SetReturnValue(player != nullptr);
}

CoroutineHandle RemoteDataMgr::PayCoinSkipCost(int32_t skipCount)
{
    return CoroutineMgr::StartCoroutine(DoPayCoinSkipCost(skipCount));
}

// Sends only the number of skips, so the cost is found from the bank before and after: 1000
// falling to 850 is logged as -150.
Routine RemoteDataMgr::DoPayCoinSkipCost(int32_t skipCount)
{
    const int64_t bankBefore = Bank();
    auto request = AwsNetworkRequest<PlayerModel>::Get("inventory/spend_coins_for_skip", nullptr,
                                                       QueryParameters{{"skip", std::to_string(skipCount)}});
    co_yield request;
    auto player = RecordOf<PlayerModel>(request);
    if (player) {
        TakePlayer(player, false);
        LogBalanceChange("coins", SaturatingSub(player->sc_bank, bankBefore), "battle", "skip");
    }
    CoroutineMgr::SetReturnValue(player != nullptr);
}

CoroutineHandle RemoteDataMgr::CheckDailyRewards(bool claim)
{
    return CoroutineMgr::StartCoroutine(DoCheckDailyRewards(claim));
}

// With `claim` the call takes over the returned player and logs the rewards; without it the reply
// is only passed on and the held player stays.
Routine RemoteDataMgr::DoCheckDailyRewards(bool claim)
{
    QueryParameters query;
    if (claim)
        query.Set("claim", "true");
    auto request = AwsNetworkRequest<DailyRewarModel>::Get("inventory/daily_rewards", nullptr, std::move(query));
    co_yield request;
    auto reply = RecordOf<DailyRewarModel>(request);
    if (reply && claim) {
        TakePlayer(reply->player, false);
        // A claim can succeed without granting anything, and then its reward list is not logged.
        if (reply->rewarded)
            for (const RewardModel& reward : reply->rewards)
                LogBalanceChange(reward.item, reward.count, "daily_bonus", "reward");
    }
    // The result is the reply record itself, null when the call failed, rather than a bool.
    CoroutineMgr::SetReturnValue(reply);
}

CoroutineHandle RemoteDataMgr::AddSpeedBoost(std::string reason)
{
    return CoroutineMgr::StartCoroutine(DoAddSpeedBoost(std::move(reason)));
}

Routine RemoteDataMgr::DoAddSpeedBoost(std::string reason)
{
    // Not a coroutine itself: it returns the routine of DoTimedBoost, which takes its strings by
    // value and so keeps them alive while it waits.
    return DoTimedBoost("boost/speed", std::move(reason), &GameConfigModel::speed_boost_gem_price, "speed_boost");
}

CoroutineHandle RemoteDataMgr::UFOCoinBoost(std::string reason)
{
    return CoroutineMgr::StartCoroutine(DoUFOCoinBoost(std::move(reason)));
}

Routine RemoteDataMgr::DoUFOCoinBoost(std::string reason)
{
    return DoTimedBoost("boost/ufo", std::move(reason), &GameConfigModel::ufo_boost_gem_price, "coin_boost");
}

// Shared body of the speed and UFO coin boosts. `gemPrice` points to the configuration field with
// the boost's price, which is used only for the balance log.
Routine RemoteDataMgr::DoTimedBoost(std::string key, std::string reason, int32_t GameConfigModel::* gemPrice,
                                    std::string gemReason)
{
    ShowOverlay();
    auto request = AwsNetworkRequest<PlayerModel>::Post(key, nullptr, nullptr, QueryParameters{{"reason", reason}});
    co_yield request;
    HideOverlay();
    auto player = RecordWithBodyOf<PlayerModel>(request);
    if (player) {
        TakePlayer(player, true); // the window arrives in the returned player
        // Only the reason "gems" is logged as a spend. The price comes from the client's
        // configuration, and without one the entry is 0.
        if (reason == "gems")
            LogBalanceChange("gems", -int64_t(GameConfig() ? (*GameConfig()).*gemPrice : 0), "tea", gemReason);
    }
    CoroutineMgr::SetReturnValue(player != nullptr);
}

// The level of a free UFO runner. Players in the experiment get the level named in the row of
// their highest level; if that row can't be found, the general rule below applies to them too.
int32_t RemoteDataMgr::UfoRunnerLevel() const
{
    auto config = GameConfig();
    // Stands in when no configuration is there; it is a local so that the reference below stays
    // valid to the end of the method.
    const GameConfigModel defaults;
    const GameConfigModel& c = config ? *config : defaults;
    const int32_t highest = GetHighestLevel();
    if (IsEnrolled(TUNED_FREE_DROPS_EXPERIMENT_ID))
        if (auto row = StatsRow(highest))
            return row->ufo_free_runner_level;
    // A fixed depth below the highest level, but not under the minimum. With a minimum of 2 and a
    // depth of 5, highest level 12 gives 7 and highest level 4 gives 2.
    return std::max(c.ufo_min_nomlet_level, highest - c.ufo_nomlet_depth);
}

CoroutineHandle RemoteDataMgr::UFONomletBoost(std::string reason, int32_t amount)
{
    return CoroutineMgr::StartCoroutine(DoUFONomletBoost(std::move(reason), amount));
}

Routine RemoteDataMgr::DoUFONomletBoost(std::string reason, int32_t amount)
{
    return DoGrantRunners(std::move(reason), UfoRunnerLevel(), amount);
}

CoroutineHandle RemoteDataMgr::ClaimNomletReward(std::string reason, int32_t level, int32_t count)
{
    return CoroutineMgr::StartCoroutine(DoClaimNomletReward(std::move(reason), level, count));
}

Routine RemoteDataMgr::DoClaimNomletReward(std::string reason, int32_t level, int32_t count)
{
    return DoGrantRunners(std::move(reason), level, count);
}

// Makes the runners here, posts copies of them and, once the server accepts, puts the same models
// on the table, so that both sides know them by the same GUIDs. On failure the new models are
// simply dropped.
Routine RemoteDataMgr::DoGrantRunners(std::string reason, int32_t level, int32_t count)
{
    auto runners = NewRunners(level, count);
    ShowOverlay();
    QueryParameters query{{"reason", reason}, {"level", std::to_string(level)}};
    auto request =
        AwsNetworkRequest<PlayerModel>::Post("boost/ufonomlet", RequestBody::Json(Copies(runners)), nullptr, query);
    co_yield request;
    HideOverlay();
    auto player = RecordWithBodyOf<PlayerModel>(request);
    // Set ahead of the early exit, so that failure gives false instead of no result.
    CoroutineMgr::SetReturnValue(player != nullptr);
    if (!player)
        co_return;
    TakePlayer(player, true);
    if (reason == "gems") // a UFO box bought with gems
        LogBalanceChange("gems", -int64_t(GameConfig() ? GameConfig()->ufo_boost_gem_price : 0), "tea", "nomlet_boost");
    // Runs as a routine of its own, so this one ends without waiting for the placing. `runners` is
    // moved from here on; the event below uses `level` and `count` instead.
    CoroutineMgr::StartCoroutine(DoPlaceBonusRunners(std::move(runners)));
    if (reason.starts_with("promo_"))
        LogEvent(2, "promo_nomlet", reason.substr(6), {}, {level, count});
}

CoroutineHandle RemoteDataMgr::PostFacebookForNewNomlet(int32_t level)
{
    return CoroutineMgr::StartCoroutine(DoPostFacebookForNewNomlet(level));
}

// Sets no result; a success shows only in the player it takes over.
Routine RemoteDataMgr::DoPostFacebookForNewNomlet(int32_t level)
{
    ShowOverlay();
    auto request = AwsNetworkRequest<PlayerModel>::Post("boost/unlocknomletfb", nullptr, nullptr,
                                                        QueryParameters{{"level", std::to_string(level)}});
    co_yield request;
    HideOverlay();
    if (auto player = RecordOf<PlayerModel>(request))
        TakePlayer(player, true);
}

} // namespace zb
