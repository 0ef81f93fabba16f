#pragma once
/// RemoteDataMgr: the game data manager. One scene component holds everything the game server knows
/// about the player (wallet, runners, stats rows, quests, inventory records, experiments, the
/// current opponent) and issues every game-server call that changes it.
///
/// Contract:
/// - Every server operation is a public method that starts a routine named after it with Do in
///   front and returns its handle; a result is the handle's value (see each method).
/// - A reply replaces whole records (the cached player, a list), never single fields. A successful
///   reply without its record counts as a failure; one without a player keeps the current player.
/// - Gates, prices and earnings read `_player` and GameConfig(), so they are valid after login.
/// - Main thread only. One runner spawn (purchase or free runner) runs at a time.
///
/// The concerns live in separate sources: life and login, gates and prices, runner operations, and
/// the wallet, boost, quest, battle, social and promo calls.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/reflection/DateTime.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "game/data/CombatResultModel.h"
#include "game/data/FacebookModels.h"
#include "game/data/LoginResultModel.h"
#include "game/data/PromoCodeModel.h"
#include "game/data/RewardModel.h"

namespace zb {

class GameCoreSupply;

class RemoteDataMgr : public Component {
public:
    static constexpr const char* BATTLE_UNLOCK_QUEST_ID = "battle_unlock";
    static constexpr const char* QUEST_ENABLE_EXPERIMENT_ID = "quest_system_v1";
    static constexpr const char* TUNED_FREE_DROPS_EXPERIMENT_ID = "tuned_free_drops_v1";
    static constexpr const char* FB_APP_REQUESTS_EXPERIMENT_ID = "fb_friend_gifting_v1";
    /// Key-value settings key of the last banked claim time.
    static constexpr const char* LOCAL_LAST_SESSION_MARK = "last_claim";

    /// Reply of POST "login" (banking the pot).
    struct PlayerAndRunnersModel {
        static constexpr const char* kTypeName = "RemoteDataMgr+PlayerAndRunnersModel";
        std::shared_ptr<PlayerModel> player;
        std::vector<RunnerModelPtr> runners;

        template <class V>
        static void Describe(V& v)
        {
            v("player", &PlayerAndRunnersModel::player);
            v("runners", &PlayerAndRunnersModel::runners);
        }
    };

    /// Reply of POST "quests/claim".
    struct ClaimQuestResponse {
        static constexpr const char* kTypeName = "RemoteDataMgr+ClaimQuestResponse";
        std::shared_ptr<PlayerModel> player;
        std::shared_ptr<QuestModel> claimedQuest;
        std::vector<std::shared_ptr<QuestModel>> quests;

        template <class V>
        static void Describe(V& v)
        {
            v("player", &ClaimQuestResponse::player);
            v("claimedQuest", &ClaimQuestResponse::claimedQuest);
            v("quests", &ClaimQuestResponse::quests);
        }
    };

    /// Reply of POST "runners/buy".
    struct BuyRunnerResultModel {
        static constexpr const char* kTypeName = "RemoteDataMgr+BuyRunnerResultModel";
        std::shared_ptr<PlayerModel> player;
        std::vector<InventoryModel> purchaseRecords;

        template <class V>
        static void Describe(V& v)
        {
            v("player", &BuyRunnerResultModel::player);
            v("purchaseRecords", &BuyRunnerResultModel::purchaseRecords);
        }
    };

    /// Reply of GET "promo".
    struct PromoNetworkResult {
        static constexpr const char* kTypeName = "RemoteDataMgr+PromoNetworkResult";
        std::shared_ptr<PromoCodeModel> code;
        std::shared_ptr<PlayerModel> player; ///< may be absent
        std::string error;

        template <class V>
        static void Describe(V& v)
        {
            v("code", &PromoNetworkResult::code);
            v("player", &PromoNetworkResult::player);
            v("error", &PromoNetworkResult::error);
        }
    };

    RemoteDataMgr();
    ~RemoteDataMgr() override;

    // ---- State (read directly by screens) ----
    std::shared_ptr<LoginResultModel> _loginResult; ///< the last successful login reply
    std::shared_ptr<PlayerModel> _player;           ///< the current player; all checks read it
    std::vector<RunnerModelPtr> _runners;           ///< the runners as the client keeps them
    std::vector<std::shared_ptr<RunnerStatsModel>> _stats;
    std::shared_ptr<PlayerModel> _opponent; ///< the opponent of the battle being prepared
    int64_t _battleReward = 0;
    std::vector<InventoryModel> _purchaseRecords; ///< one per level bought; feeds the coin price
    std::map<std::string, int64_t> _questRecords;
    std::map<std::string, int64_t> _questClaimRecords; ///< above 0: claimed
    std::shared_ptr<CombatResultModel> _fightResponse;
    bool _isLoginDone = false;
    bool _didBattleOnce = false;
    bool _isLoginFailed = false;

    // ---- Singleton and life ----
    /// The first manager to wake, until it is destroyed; later ones leave it unchanged.
    static Ref<RemoteDataMgr> _inst();
    /// Starts the login routine (the manager starts it itself when it starts).
    CoroutineHandle Login();
    bool IsLoginDone() const { return _isLoginDone; }
    /// The latest login result's configuration, or null before a login reply.
    std::shared_ptr<GameConfigModel> GameConfig() const;
    /// Starts the force-update check on its own; login runs it itself.
    CoroutineHandle CheckForceUpdate();
    bool IsSpawning() const { return _isSpawning; }
    void PauseFreeSpawning();
    /// Below 0 the counter is set to 0 and "pause/unpause mistmatch..." is logged.
    void UnpauseFreeSpawning();
    /// Free drops are held while above 0.
    int32_t FreeSpawningPauseCount() const { return _pauseFreeSpawning; }

    // ---- Gates and lookups ----
    /// Asked every frame by the HUD: looks the name up without copying it.
    bool IsEnrolled(std::string_view experimentName) const;
    bool IsBattleUnlocked() const;
    bool IsQuestSystemUnlocked() const;
    /// The localisation key of the feature the current highest level opens, or "" for none.
    std::string GetFeatureUnlockMessage() const;
    /// Shows that message in a one-button dialog and waits for it; nothing for none.
    CoroutineHandle ShowFeatureUnlockDialog();
    int32_t GetHighestLevel() const;
    bool HasEnoughCars() const;
    std::shared_ptr<QuestModel> GetQuestById(const std::string& key) const;
    bool IsQuestClaimed(const std::string& key) const;
    bool IsQuestClaimable(const std::string& key) const;
    /// Counts 1 more for the key while the quest system is unlocked.
    void IncrementQuestRecord(const std::string& key);
    void SetQuestClaimed(const std::string& key);
    /// The last banked claim; the largest date when none is stored or it cannot be read.
    DateTime LocalLastSession() const;
    /// Removes the first runner with that runner_id and destroys its object; none: nothing.
    void KillNomlet(const RunnerModel& killNomlet);

    // ---- Prices and earnings ----
    /// Coin price of one runner of the level: the row's price grown by the purchases made of it.
    int64_t GetNomletCoinPrice(int32_t level) const;
    void LocallyIncrementPurchaseRecord(int32_t level);
    /// Coin cost of skipping an opponent for the skipCount-th time.
    int64_t GetSkipCost(int32_t skipCount) const;
    /// Seconds per lap; 0 for a runner that cannot run (no stats, lap time or multiplier of 0).
    double GetLoopTime(const RunnerModel& runner) const;
    int64_t GetLoopEarnings(const RunnerModel& runner) const;
    /// Moves a running runner on its lap from `from` to `to` (Unix ms), as the server counts it:
    /// `runMs` is its place in boosted milliseconds, the speed and coin boosts count inside their
    /// windows, and a lap pays at three quarters of its length. Returns the coins of the pay points
    /// passed, so that the chest shows what a claim banks.
    int64_t RunLaps(const RunnerModel& runner, double& runMs, int64_t from, int64_t to) const;
    /// The coins of the pay points between two places (boosted ms), at the coin boost of now.
    int64_t PaidBetween(const RunnerModel& runner, double beforeMs, double afterMs, double lapMs) const;
    /// The exact boosted milliseconds of a place given in seconds (the server's `running_seconds`).
    static double RunMillis(double seconds);
    /// Coins per second of all running runners, truncated to a whole number.
    double GetRate() const;

    // ---- Runner operations ----
    /// Value: bool, bought. `upgradedLevel` (0 none) is received at the price of `level`;
    /// `beforeShowError` runs just before any error dialog; `reservedSlot` -1 reserves a home here.
    CoroutineHandle BuyRunner(std::string location, int32_t level, int32_t upgradedLevel, bool withGems,
                              std::function<void()> beforeShowError, int32_t reservedSlot);
    /// Value: bool, the runner arrived. `reason`: "free_drop", "ads", "social_gift".
    CoroutineHandle GetFreePlane(int32_t level, std::string reason, int32_t reservedSlot);
    /// The local list changes whatever the reply: the two go, `merged` stays.
    CoroutineHandle MergeRunners(RunnerModelPtr runner1, RunnerModelPtr runner2, RunnerModelPtr merged);
    CoroutineHandle StartRunning(RunnerModelPtr model);
    CoroutineHandle StopRunning(RunnerModelPtr model);
    /// Removes the model from `_runners` at once, then tells the server.
    CoroutineHandle TrashRunner(RunnerModelPtr model);
    /// Value: the text response of the request, for the caller to inspect.
    CoroutineHandle UpdateRunnerSlot(RunnerModelPtr model);

    // ---- Wallet, boosts, inventory, quests, battles, social, promo ----
    /// Value: bool, true once the server banked the pot.
    CoroutineHandle ClaimEarnings(std::string location, std::string reason, bool offlineGems, bool offlineAds);
    Routine DoClaimEarnings(std::string location, std::string reason, bool offlineGems, bool offlineAds);
    CoroutineHandle RefreshPlayer();
    /// Value: bool; none when short of gems (a dialog is shown and nothing is sent).
    CoroutineHandle SpendGems(std::string location, std::string reason, int64_t gems);
    /// Value: bool.
    CoroutineHandle SpendTicketsForBattle();
    /// Value: bool.
    CoroutineHandle PayCoinSkipCost(int32_t skipCount);
    /// Value: std::shared_ptr<DailyRewarModel>, null on failure.
    CoroutineHandle CheckDailyRewards(bool claim);
    Routine DoCheckDailyRewards(bool claim);
    /// Value: bool.
    CoroutineHandle AddSpeedBoost(std::string reason);
    /// Value: bool.
    CoroutineHandle UFOCoinBoost(std::string reason);
    /// Value: bool; the new runners then land one per free home.
    CoroutineHandle UFONomletBoost(std::string reason, int32_t amount);
    /// Value: bool; the new runners then land one per free home.
    CoroutineHandle ClaimNomletReward(std::string reason, int32_t level, int32_t count);
    CoroutineHandle PostFacebookForNewNomlet(int32_t level);
    /// Value: the response, std::shared_ptr<NetworkResponse<ClaimQuestResponse>>.
    CoroutineHandle ClaimQuestReward(std::string questId, bool silent);
    Routine DoClaimQuestReward(std::string questId, bool silent);
    /// Value: the response, std::shared_ptr<NetworkResponse<LoginResultModel>>.
    CoroutineHandle GetOpponent(std::string opponentId, std::string fbId);
    /// Value: the response, std::shared_ptr<NetworkResponse<CombatResultModel>>.
    CoroutineHandle Fight(std::string opponent, std::vector<std::string> roster);
    CoroutineHandle SetName(std::string name);
    CoroutineHandle UpdateFacebookRecord(FacebookAccountModel fbAcct);
    /// Value: the response, std::shared_ptr<NetworkResponse<std::vector<FacebookDataResultModel>>>.
    CoroutineHandle GetDataForFacebookUsers(std::vector<std::string> fbIds);
    /// Value: std::shared_ptr<PromoCodeModel>, null when the reply has no record.
    CoroutineHandle GetPromoReward(std::string promoCode);
    CoroutineHandle GetAndShowMessages();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// The login of this scene; it ends with the scene, so that a reply after a reload never places
    /// runners on the next scene's table.
    CoroutineHandle _loginCo;
    Routine DoLogin();
    Routine DoCheckForceUpdate();
    Routine DoReferral();
    Routine DoShowFeatureUnlockDialog();
    Routine DoBuyRunner(std::string location, int32_t level, int32_t upgradedLevel, bool withGems,
                        std::function<void()> beforeShowError, int32_t reservedSlot);
    Routine DoGetFreePlane(int32_t level, std::string reason, int32_t reservedSlot);
    Routine DoMergeRunners(RunnerModelPtr runner1, RunnerModelPtr runner2, RunnerModelPtr merged);
    Routine DoStartRunning(RunnerModelPtr model);
    Routine DoStopRunning(RunnerModelPtr model);
    Routine DoTrashRunner(RunnerModelPtr model);
    Routine DoUpdateRunnerSlot(RunnerModelPtr model);
    /// Puts server-accepted runners on the table, one per free home, as homes free up.
    Routine DoPlaceBonusRunners(std::vector<RunnerModelPtr> models);
    Routine DoRefreshPlayer();
    Routine DoSpendGems(std::string location, std::string reason, int64_t gems);
    Routine DoSpendTicketsForBattle();
    Routine DoPayCoinSkipCost(int32_t skipCount);
    Routine DoAddSpeedBoost(std::string reason);
    Routine DoUFOCoinBoost(std::string reason);
    /// A boost whose window arrives in the returned player; value: bool.
    Routine DoTimedBoost(std::string key, std::string reason, int32_t GameConfigModel::* gemPrice,
                         std::string gemReason);
    Routine DoUFONomletBoost(std::string reason, int32_t amount);
    Routine DoClaimNomletReward(std::string reason, int32_t level, int32_t count);
    /// POST "boost/ufonomlet" with `count` new runners of `level`; they land once granted. Value: bool.
    Routine DoGrantRunners(std::string reason, int32_t level, int32_t count);
    Routine DoPostFacebookForNewNomlet(int32_t level);
    Routine DoGetOpponent(std::string opponentId, std::string fbId);
    Routine DoFight(std::string opponent, std::vector<std::string> roster);
    Routine DoSetName(std::string name);
    Routine DoUpdateFacebookRecord(FacebookAccountModel fbAcct);
    Routine DoGetDataForFacebookUsers(std::vector<std::string> fbIds);
    Routine DoGetPromoReward(std::string promoCode);
    Routine DoGetAndShowMessages();

    /// Login's handling of a successful reply, in the order the game relies on.
    void ApplyLoginResult(std::shared_ptr<LoginResultModel> result);
    void SortInventoryItems(const std::vector<InventoryModel>& items);
    void RecordEnrollments(const std::vector<ExperimentEnrollmentModel>& experiments);
    void PlaceOwnedRunners();
    void ReplaceStatsRows();
    /// Replaces the cached player and, with `both`, the login result's.
    void TakePlayer(std::shared_ptr<PlayerModel> player, bool both);
    /// The level of bonus runners of a UFO runner boost.
    int32_t UfoRunnerLevel() const;
    /// The coins and gems a player holds, read safely before any player arrived.
    int64_t Bank() const { return _player ? _player->sc_bank : 0; }

    // What the manager does on the table (the play field's registry, homes and runner objects).
    std::shared_ptr<RunnerStatsModel> StatsRow(int32_t level) const;
    /// Creates the model's runner object at its home; false (logged) when the level has none.
    bool CreateRunnerAtHome(const RunnerModelPtr& model, bool dropFromAir, bool saveSlot);
    int32_t ReserveHome();
    void ReleaseHome(int32_t slot);
    void DestroyRunnerObject(const RunnerModel& model);
    void RefreshPot();
    /// Takes the pot and the running runners' places from a reply that carries the player and the
    /// runners as the server settled them.
    void SyncLaps(const CoroutineHandle& request);
    /// Puts the server's stats rows into the runner configuration, by level.
    void ReplaceConfigRows(const std::vector<std::shared_ptr<RunnerStatsModel>>& rows);

    // What the manager shows and reports (dialog, loading overlay, analytics).
    /// The one-button dialog that closes on click; the handle ends when it is gone.
    static CoroutineHandle ShowOkDialog(std::string title, std::string message);
    /// The force-update dialog: no click closes it, every click opens the store page.
    static CoroutineHandle ShowForceUpdateDialog(std::string storeUrl);
    static void ShowOverlay();
    static void HideOverlay();
    /// The reward dialog for one new runner of `level`; a null (done) handle while it is busy.
    static CoroutineHandle ShowReward(int32_t level, std::string title, std::string message, bool share);
    /// The mystery box, opened; its value is the pressed button (MysteryBoxUI::PressedButton).
    static CoroutineHandle ShowMysteryBox(std::string title, std::string message);
    /// A reward dialog exists and is not yet ready for another request.
    static bool IsRewardDialogBusy();
    static bool IsStartUpScreenActive();
    static void UpdateHudFeatures();
    static void PressHudBattleButton();
    /// An analytics event with text attributes ("arg0"...) and numbers ("int0"...), in order.
    static void LogEvent(int verbose, const std::string& category, const std::string& name,
                         std::vector<std::string> texts = {}, std::vector<int64_t> numbers = {});
    static void LogBalanceChange(const std::string& currency, int64_t change, const std::string& location,
                                 const std::string& reason);

    bool _isSpawning = false;
    int32_t _pauseFreeSpawning = 0;
    std::map<std::string, ExperimentEnrollmentModel, std::less<>> _enrollmentLookup;
    std::set<std::string> _trashedRunnerIds; ///< a merge reply must not bring these back
    std::unique_ptr<GameCoreSupply> _gameCoreSupply;
};

} // namespace zb
