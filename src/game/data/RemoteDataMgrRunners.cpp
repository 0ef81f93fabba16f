// Runner operations: buy, free runner, merge, run, recall, trash, slot, and the bonus placement.
// One spawn (purchase or free runner) runs at a time, so two never race for a home or the wallet.
#include <algorithm>

#include "framework/routines/CoroutineMgr.h"
#include "game/common/TextArgs.h"
#include "game/data/RemoteDataMgr.h"
#include "game/hud/HUD.h"
#include "game/runners/RunnerCtrl.h"
#include "net/AwsNetworkRequest.h"
#include "platform/Log.h"
#include "screens/quests/QuestUI.h"
#include "screens/tutorial/TutorialMgr.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

/// Clears the spawn flag however the routine that owns it ends.
struct SpawnGuard {
    // Tested before the flag is written: the flag lies inside the manager, so the raw pointer is
    // of use only while the manager exists.
    Ref<RemoteDataMgr> manager;
    bool* flag;
    void operator()() const
    {
        if (manager)
            *flag = false;
    }
};

// Compares pointers, not ids: two model objects with the same runner_id count as different.
bool Contains(const std::vector<RunnerModelPtr>& list, const RunnerModelPtr& model)
{
    return std::find(list.begin(), list.end(), model) != list.end();
}

// Erases each entry that points to this model; a model that is not in the list changes nothing.
void Remove(std::vector<RunnerModelPtr>& list, const RunnerModelPtr& model)
{
    std::erase(list, model);
}

QueryParameters RunnerQuery(const RunnerModelPtr& model)
{
    return {{"runnerId", model ? model->runner_id : std::string()}};
}

} // namespace

// A reservedSlot of -1 means the caller holds no home and the routine finds one. Any other value
// passes that home to the routine, which releases it when the purchase is turned down before
// sending or the request fails.
CoroutineHandle RemoteDataMgr::BuyRunner(std::string location, int32_t level, int32_t upgradedLevel, bool withGems,
                                         std::function<void()> beforeShowError, int32_t reservedSlot)
{
    return CoroutineMgr::StartCoroutine(
        DoBuyRunner(std::move(location), level, upgradedLevel, withGems, std::move(beforeShowError), reservedSlot));
}

CoroutineHandle RemoteDataMgr::GetFreePlane(int32_t level, std::string reason, int32_t reservedSlot)
{
    return CoroutineMgr::StartCoroutine(DoGetFreePlane(level, std::move(reason), reservedSlot));
}

CoroutineHandle RemoteDataMgr::MergeRunners(RunnerModelPtr runner1, RunnerModelPtr runner2, RunnerModelPtr merged)
{
    return CoroutineMgr::StartCoroutine(DoMergeRunners(std::move(runner1), std::move(runner2), std::move(merged)));
}

CoroutineHandle RemoteDataMgr::StartRunning(RunnerModelPtr model)
{
    return CoroutineMgr::StartCoroutine(DoStartRunning(std::move(model)));
}

CoroutineHandle RemoteDataMgr::StopRunning(RunnerModelPtr model)
{
    return CoroutineMgr::StartCoroutine(DoStopRunning(std::move(model)));
}

CoroutineHandle RemoteDataMgr::TrashRunner(RunnerModelPtr model)
{
    return CoroutineMgr::StartCoroutine(DoTrashRunner(std::move(model)));
}

CoroutineHandle RemoteDataMgr::UpdateRunnerSlot(RunnerModelPtr model)
{
    return CoroutineMgr::StartCoroutine(DoUpdateRunnerSlot(std::move(model)));
}

// Waits for its turn, checks level and wallet, takes a home, deducts, sends and then creates the
// runner. An upgradedLevel of 0 means no upgrade. With level 3 and upgradedLevel 5 the buyer gets
// a level 5 runner and pays the coin price of level 3, or the gem price of level 5.
Routine RemoteDataMgr::DoBuyRunner(std::string location, int32_t level, int32_t upgradedLevel, bool withGems,
                                   std::function<void()> beforeShowError, int32_t reservedSlot)
{
    // A loop, because another waiting spawn may take the flag first. No yield lies between leaving
    // it and setting the flag, so only one waiter gets through.
    while (_isSpawning)
        co_yield nullptr;
    // The flag is ours from here on; the clean-up is registered only now.
    auto self = RefOf(*this);
    _isSpawning = true;
    // Registered before the wait, it would let a routine that is stopped while waiting clear the
    // flag of the spawn that holds it.
    CoroutineMgr::RegisterCleanup(Cleanup(SpawnGuard{self, &_isSpawning}));

    const int32_t levelToUse = upgradedLevel != 0 ? upgradedLevel : level;
    const int64_t price = GetNomletCoinPrice(level);
    auto model = std::make_shared<RunnerModel>(levelToUse);
    // Runs the caller's callback, if there is one, before the dialog opens. Capturing by reference
    // works because the routine's frame holds these variables across the yields.
    const auto fail = [&](const char* message) {
        if (beforeShowError)
            beforeShowError();
        return ShowOkDialog("GD_TITLE_SORRY", message);
    };
    // Both levels need a row: model->stats covers the level received, StatsRow(level) the level
    // paid for.
    if (!_player || !model->stats || !StatsRow(level)) {
        // A level outside the table fails before anything is sent or reserved.
        Log::Error("RemoteDataMgr", "no runner of level {} to buy", levelToUse);
        if (reservedSlot != -1)
            ReleaseHome(reservedSlot);
        co_yield fail("GD_MSG_NOMLET_PURCHASE_FAILED");
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    const int64_t gemPrice = model->stats->gem_price;
    // Only the currency in use is checked, and a balance equal to the price is enough: at a price
    // of 500, 500 coins pass and 499 do not.
    const bool shortOfGems = withGems && _player->gems < gemPrice;
    const bool shortOfCoins = !withGems && _player->sc_bank < price;
    if (shortOfGems || shortOfCoins) {
        if (reservedSlot != -1)
            ReleaseHome(reservedSlot); // the caller's home must not stay promised
        co_yield fail(shortOfGems ? "GD_MSG_INSUFFICIENT_GEMS" : "GD_MSG_INSUFFICIENT_COINS");
        if (shortOfGems)
            LogEvent(3, "buy_runner", "insufficient_gems", {}, {_player->gems, gemPrice});
        else
            LogEvent(2, "buy_runner", "insufficient_coins", {}, {_player->sc_bank, price, _player->sc_unclaimed});
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    // Reserved only after the wallet check, so a buyer who is short takes no home. The result is
    // -1 only if the caller brought no home and none could be reserved.
    const int32_t home = reservedSlot == -1 ? ReserveHome() : reservedSlot;
    if (home == -1) {
        co_yield fail("GD_MSG_NO_TABLE_SPACES");
        LogEvent(2, "buy_runner", "table_full");
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }

    ShowOverlay();
    // Taken from the local wallet ahead of the reply. On success TakePlayer puts the server's
    // player, if the reply has one, in place of this estimate.
    const int64_t deducted = withGems ? gemPrice : price;
    (withGems ? _player->gems : _player->sc_bank) -= deducted;
    LogBalanceChange(withGems ? "gems" : "coins", -deducted, location, "nomlet_lv" + std::to_string(level));
    QueryParameters query;
    if (withGems)
        query.Set("withGems", "true");
    LocallyIncrementPurchaseRecord(levelToUse);
    // The price sent is the coin price, even for a purchase with gems. For level 3 upgraded to 5
    // the query carries level=5 and level_to_count=3.
    query.Set("price", std::to_string(price));
    query.Set("level", std::to_string(levelToUse));
    query.Set("level_to_count", std::to_string(level));
    // Must be set before the request below turns the model into JSON, or the body would lack the
    // home.
    model->slot = home;

    auto request = AwsNetworkRequest<BuyRunnerResultModel>::Post("runners/buy", RequestBody::Json(*model), nullptr,
                                                                 std::move(query));
    co_yield request;
    HideOverlay();
    auto response = ResponseOf<BuyRunnerResultModel>(request);
    if (!response->Success() || !response->result || response->rawResponse.empty()) {
        ReleaseHome(home);
        co_yield fail("GD_MSG_NOMLET_PURCHASE_FAILED");
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    // The quest key is built from the level received, for example runner_lv_5 for an upgrade from
    // 3 to 5.
    IncrementQuestRecord("runner_lv_" + std::to_string(levelToUse));
    if (CreateRunnerAtHome(model, true, false))
        _runners.push_back(model);
    // Comes after the new runner has joined _runners, because TakePlayer walks that list to hand
    // out a changed speed boost.
    TakePlayer(response->result->player, false);
    _purchaseRecords = response->result->purchaseRecords;
    RefreshPot();
    CoroutineMgr::SetReturnValue(true);
}

// Takes the home first and the spawn turn second, so the home stays reserved during the wait. No
// wallet is checked or charged. The return value tells whether the runner was placed.
Routine RemoteDataMgr::DoGetFreePlane(int32_t level, std::string reason, int32_t reservedSlot)
{
    const bool freeDrop = reason == "free_drop";
    const int32_t home = reservedSlot == -1 ? ReserveHome() : reservedSlot;
    if (home == -1) {
        // A free drop on a full table fails quietly; for other reasons the player is told.
        if (!freeDrop) {
            co_yield ShowOkDialog("GD_TITLE_SORRY", "GD_MSG_NO_TABLE_SPACES");
            LogEvent(2, "free_drop", "table_full");
        }
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    // The pause is a count, and anything above 0 stops free drops but no other reason. The home
    // goes back even if the caller had reserved it.
    if (freeDrop && _pauseFreeSpawning > 0) {
        ReleaseHome(home);
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    while (_isSpawning)
        co_yield nullptr;
    auto self = RefOf(*this);
    _isSpawning = true;
    CoroutineMgr::RegisterCleanup(Cleanup(SpawnGuard{self, &_isSpawning}));

    auto model = std::make_shared<RunnerModel>(level);
    if (!model->stats) {
        ReleaseHome(home); // a level outside the table is not sent
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    model->slot = home;
    QueryParameters query{{"level", std::to_string(level)}, {"reason", reason}};
    auto request =
        AwsNetworkRequest<PlayerModel>::Post("runners/free", RequestBody::Json(*model), nullptr, std::move(query));
    co_yield request;
    auto response = ResponseOf<PlayerModel>(request);
    // Success, a parsed result and a non-empty raw reply are all required before the runner is
    // created.
    if (!response->Success() || !response->result || response->rawResponse.empty()) {
        ReleaseHome(home);
        CoroutineMgr::SetReturnValue(false);
        co_return;
    }
    TakePlayer(response->result, true);
    const bool placed = CreateRunnerAtHome(model, true, false);
    if (placed)
        _runners.push_back(model);
    CoroutineMgr::SetReturnValue(placed);
}

// Swaps two runners for the merged one, which the caller has built. If the server accepts and the
// level is a new record, the unlock reward follows, then the battle quest.
Routine RemoteDataMgr::DoMergeRunners(RunnerModelPtr runner1, RunnerModelPtr runner2, RunnerModelPtr merged)
{
    if (!runner1 || !runner2 || !merged || !merged->stats)
        co_return;
    const int32_t mergedLevel = merged->stats->level;
    // Worked out before the request, because TakePlayer replaces _player and the new maximum may
    // already include this level. Merging into level 7 with a maximum of 6 gives true, with a
    // maximum of 7 false.
    const bool newLevel = _player && mergedLevel > _player->max_unlocked_plane;
    QueryParameters query{{"runner1", runner1->runner_id}, {"runner2", runner2->runner_id}};
    auto request =
        AwsNetworkRequest<PlayerModel>::Post("runners/merge", RequestBody::Json(*merged), nullptr, std::move(query));
    co_yield request;
    auto response = ResponseOf<PlayerModel>(request);
    const bool accepted = response->Success() && response->result && !response->rawResponse.empty();
    if (accepted) {
        IncrementQuestRecord("runner_lv_" + std::to_string(mergedLevel));
        TakePlayer(response->result, true);
    }
    // The table shows the merged runner whatever the reply, unless it was trashed meanwhile.
    Remove(_runners, runner1);
    Remove(_runners, runner2);
    // DoTrashRunner may have run during the yield and left the id in this set. The second test
    // prevents a duplicate entry.
    if (!_trashedRunnerIds.contains(merged->runner_id) && !Contains(_runners, merged))
        _runners.push_back(merged);
    // A refused merge reached no new level: nothing to announce.
    if (!newLevel || !accepted)
        co_return;

    std::string message = Localizer::Get("RW_MSG_NOMLET_UNLOCKED");
    // An empty key means no feature was unlocked and the message keeps its single line; otherwise
    // the feature's text goes on a second line.
    const std::string feature = GetFeatureUnlockMessage();
    if (!feature.empty())
        message = FormatArgs("{0}\n{1}", {message, Localizer::Get(feature)});
    const bool share = _player && _player->CanPostOnFacebook() && merged->stats->unlock_fb_bonus > 0;
    // Awaited, so the HUD, the badge and the battle quest have their turn after the reward.
    co_yield ShowReward(mergedLevel, "RW_TITLE_NOMLET_UNLOCKED", message, share);
    UpdateHudFeatures();
    QuestUI::RefreshBadge();
    LogEvent(2, "progress", "nomlet_level", {}, {mergedLevel});
    auto battleQuest = GetQuestById(BATTLE_UNLOCK_QUEST_ID);
    if (IsQuestSystemUnlocked() && battleQuest && battleQuest->CompletionRatio() == 1.0f && !IsBattleUnlocked()) {
        // With a goal of 8 and the quest complete, merging into level 9 claims the reward, merging
        // into 8 starts the tutorial, and merging into 7 does neither.
        if (battleQuest->goal_quantity < mergedLevel)
            co_yield ClaimQuestReward(BATTLE_UNLOCK_QUEST_ID, false);
        else if (battleQuest->goal_quantity == mergedLevel)
            if (auto tutorial = TutorialMgr::_inst())
                tutorial->StartBattleUnlockedTutorial();
    }
}

Routine RemoteDataMgr::DoStartRunning(RunnerModelPtr model)
{
    if (!model)
        co_return;
    auto request = AwsNetworkRequest<PlayerAndRunnersModel>::Post("runners/start", RequestBody::Json(*model), nullptr,
                                                                  RunnerQuery(model));
    co_yield request;
    // SyncLaps gets the request itself, so judging the reply is left to it. Stop and trash end in
    // the same way.
    SyncLaps(request);
}

Routine RemoteDataMgr::DoStopRunning(RunnerModelPtr model)
{
    if (!model)
        co_return;
    auto request = AwsNetworkRequest<PlayerAndRunnersModel>::Post("runners/stop", RequestBody::Json(*model), nullptr,
                                                                  RunnerQuery(model));
    co_yield request;
    SyncLaps(request);
}

// Drops the runner from the list before the server is asked, so the table does not wait for the
// reply.
Routine RemoteDataMgr::DoTrashRunner(RunnerModelPtr model)
{
    if (!model)
        co_return;
    Remove(_runners, model);
    // Must happen before the yield: a merge still waiting for its reply looks here before it adds
    // its runner.
    _trashedRunnerIds.insert(model->runner_id);
    auto request = AwsNetworkRequest<PlayerAndRunnersModel>::Post("runners/trash", RequestBody::Json(*model), nullptr,
                                                                  RunnerQuery(model));
    co_yield request;
    SyncLaps(request);
}

// Passes the response on for the caller to judge. DoPlaceBonusRunners starts this without waiting
// for it.
Routine RemoteDataMgr::DoUpdateRunnerSlot(RunnerModelPtr model)
{
    if (!model)
        co_return;
    auto request = AwsNetworkRequest<std::string>::Post("runners/slot", RequestBody::Json(*model));
    co_yield request;
    CoroutineMgr::SetReturnValue(ResponseOf<std::string>(request));
}

// Places the runners one by one, each waiting as long as it takes for a home and for a running
// spawn to end. A full table therefore delays the rest instead of dropping them.
Routine RemoteDataMgr::DoPlaceBonusRunners(std::vector<RunnerModelPtr> models)
{
    auto self = RefOf(*this);
    for (RunnerModelPtr model : models) {
        int32_t home = -1;
        while (true) {
            // A home once reserved is kept for later passes. If home 4 is held while a spawn runs,
            // the loop yields and comes back still holding 4.
            if (home == -1)
                home = ReserveHome();
            if (home != -1 && !_isSpawning)
                break;
            co_yield nullptr;
        }
        // No yield separates the end of the wait from the placement, so the spawn flag need not be
        // set here.
        model->slot = home;
        if (CreateRunnerAtHome(model, true, false)) {
            _runners.push_back(model);
            // The server stored the runner before it had a home: the home it took is sent now, or
            // the next login would find it elsewhere.
            UpdateRunnerSlot(model);
        } else {
            ReleaseHome(home);
        }
    }
}

// Looks the runner up by id, since the caller's model may be a different object from the one in
// the list. An unknown id does nothing.
void RemoteDataMgr::KillNomlet(const RunnerModel& killNomlet)
{
    auto it = std::find_if(_runners.begin(), _runners.end(),
                           [&](const RunnerModelPtr& r) { return r && r->runner_id == killNomlet.runner_id; });
    if (it == _runners.end())
        return;
    // This copy keeps the model alive after erase drops the list's pointer, because
    // DestroyRunnerObject still needs it.
    RunnerModelPtr gone = *it;
    _runners.erase(it);
    DestroyRunnerObject(*gone);
}

// Swaps in the server's player and passes a changed speed boost on to the runners on the table.
// With both set, the player in _loginResult is replaced too, so the two stay the same object.
void RemoteDataMgr::TakePlayer(std::shared_ptr<PlayerModel> player, bool both)
{
    if (!player)
        return; // a reply without a player keeps the current one
    // Compared before _player is overwritten, or the new times would be compared with themselves.
    // Moving either the start or the end counts as a change; a first player with no predecessor
    // does not.
    const bool newSpeedBoost = _player && (player->speed_boost_start_time != _player->speed_boost_start_time ||
                                           player->speed_boost_end_time != _player->speed_boost_end_time);
    _player = player;
    if (both && _loginResult)
        _loginResult->player = player;
    // The player is already stored at this point; the config is needed only for the boost
    // multiplier.
    auto config = GameConfig();
    if (!newSpeedBoost || !config)
        return;
    // A model without an instance has no object that could take the boost, so it is passed over.
    for (const RunnerModelPtr& model : _runners)
        if (model && model->instance)
            model->instance->TakeLateSpeedBoost(player->speed_boost_start_time, player->speed_boost_end_time,
                                                config->speed_boost_multiplier);
}

} // namespace zb
