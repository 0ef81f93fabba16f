// The game data manager against the real local server: login, gates, the wallet, boosts, quests,
// battles and promo codes; and against scripted replies that the real server never sends.
#include "game/data/DataMgrFixture.h"

#include "datastore/StoreJsonWriter.h"
#include "net/AwsNetworkRequest.h"
#include "ui_services/GameCoreServices.h"

namespace zb::test {
namespace {

/// A login reply with only a player, to which a test adds what it needs.
std::string LoginWith(const std::string& extra)
{
    // `extra` is spliced in as further top-level members, so it must carry neither a leading comma
    // nor the closing brace. When it is empty the comma is left out too, because JSON allows no
    // trailing comma.
    return R"({"player": {"id": "p1", "sc_bank": 100, "gems": 5, "max_unlocked_plane": 4})" +
           (extra.empty() ? std::string() : ", " + extra) + "}";
}

// Builds a runner by hand with just the fields that the earnings depend on, so a test can use laps
// and amounts that no server row has to contain.
RunnerModelPtr Runner(int64_t perLoop, double loopTime, bool running)
{
    auto runner = std::make_shared<RunnerModel>();
    runner->stats = std::make_shared<RunnerStatsModel>();
    runner->stats->sc_per_loop = perLoop;
    runner->stats->loop_time = loopTime;
    runner->is_running = running;
    return runner;
}

// Follows one login from start to end: the services report it as not done before any frame has
// run, and afterwards they give the same player balance and configuration as the manager.
TEST_F(DataMgrTest, LogsInAgainstTheServerAndHandsTheServicesItsState)
{
    Boot();
    EXPECT_FALSE(GameCoreServices::Current()->IsLoginDone());
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    ASSERT_TRUE(m->_player);
    EXPECT_FALSE(m->_player->id.empty());
    EXPECT_EQ(m->_player->sc_bank, 10000);
    EXPECT_EQ(m->_stats.size(), 30u);
    // The cache and the login result share one player object after login. Later tests compare
    // these pointers to tell which calls replace the player in both places and which only in the
    // cache.
    EXPECT_EQ(m->_loginResult->player, m->_player);
    ASSERT_TRUE(m->GameConfig());
    EXPECT_EQ(m->GameConfig()->quests_unlock_level, 4); // the server's value, not the default
    EXPECT_EQ(LoadingUI::RefCount(), 0);
    EXPECT_TRUE(GameCoreServices::Current()->IsLoginDone());
    EXPECT_EQ(GameCoreServices::Current()->Player().sc_bank, 10000);
    EXPECT_EQ(GameCoreServices::Current()->GameConfig()->analytics_verbose_level,
              m->GameConfig()->analytics_verbose_level);
    EXPECT_TRUE(log.Contains("osName "));
}

// LogIn() stops as soon as either the done or the failed flag is set, so a refused connection ends
// the wait early. The loading overlay keeps its one reference, which leaves the screen covered.
TEST_F(DataMgrTest, AFailedLoginLeavesTheOverlayAndNeverCompletes)
{
    BootAgainst("http://127.0.0.1:1/zipquell/"); // nothing listens there
    EXPECT_FALSE(LogIn());
    EXPECT_TRUE(mgr()->_isLoginFailed);
    EXPECT_FALSE(mgr()->IsLoginDone());
    EXPECT_EQ(LoadingUI::RefCount(), 1);
    EXPECT_FALSE(GameCoreServices::Current()->IsLoginDone());
}

TEST_F(DataMgrTest, LoginRepliesThatLackPartsStillLogIn)
{
    // Absent lists are empty, an absent configuration has the defaults, a repeated key keeps the last.
    BootScripted(LoginWith(R"("items": [
        {"item_id": "merge", "category": "quest_counters", "quantity": 1},
        {"item_id": "merge", "category": "quest_counters", "quantity": 4},
        {"item_id": "didBattleOnce", "category": "tutorial", "quantity": 1},
        {"item_id": "3", "category": "nomlet_purchase_record", "quantity": 2},
        {"item_id": "x", "category": "elsewhere", "quantity": 9}])"));
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    EXPECT_TRUE(m->_runners.empty());
    EXPECT_TRUE(m->_stats.empty());
    EXPECT_EQ(m->GameConfig()->reboot_time, 300);
    // The counter appears twice, with 1 and then 4. The later row replaces the earlier one, so the
    // result is 4 and not the sum of 5.
    EXPECT_EQ(m->_questRecords.at("merge"), 4);
    EXPECT_TRUE(m->_didBattleOnce);
    // The player's highest level is only 4, too low to open battles by level. The tutorial record
    // of an earlier battle opens them instead.
    EXPECT_TRUE(m->IsBattleUnlocked());
    // The level of a purchase record comes from the item's id, "3", and not from its quantity of
    // 2. The item of category "elsewhere" adds no record.
    ASSERT_EQ(m->_purchaseRecords.size(), 1u);
    EXPECT_EQ(m->_purchaseRecords[0].Level(), 3);
    EXPECT_EQ(LoadingUI::RefCount(), 0);
}

TEST_F(DataMgrTest, LoginRepliesWithoutAPlayerOrUnreadableFail)
{
    // Each row is a login of its own: the manager is never reset in place.
    BootScripted(R"({"runners": [], "gameConfig": {}})");
    // The reply is valid JSON and has a configuration, but a login without a player counts as
    // failed, and _player stays null.
    EXPECT_FALSE(LogIn());
    EXPECT_TRUE(mgr()->_isLoginFailed);
    EXPECT_FALSE(mgr()->_player);
}

TEST_F(DataMgrTest, AnUnreadableLoginReplyFails)
{
    // The balance is text where a number belongs, so the whole reply is refused, not just that one
    // field.
    BootScripted(R"({"player": {"sc_bank": "lots"}})");
    EXPECT_FALSE(LogIn());
    EXPECT_TRUE(mgr()->_isLoginFailed);
}

TEST_F(DataMgrTest, AnOlderVersionIsHeldBehindTheUpdateDialog)
{
    StoreJson::SetAppVersionText("1.2"); // older than 1.2.0: the missing part ranks below 0
    BootScripted(LoginWith(R"("gameConfig": {"force_update_enabled": true, "force_update_min_version": "1.2.0"})"));
    EXPECT_TRUE(ShowsDialog("A new version of the game is ready. Please update to keep playing."));
    // The dialog is left unanswered for 100 steps of 0.01 s, one second of game time, to show that
    // the login stays held and does not complete behind it.
    for (int i = 0; i < 100; ++i)
        Step();
    EXPECT_FALSE(mgr()->IsLoginDone());
    EXPECT_TRUE(log.Contains("Force Update Required!"));

    // Versions that pass end the check at once, without a dialog.
    StoreJson::SetAppVersionText("1.2.0");
    // No frame is stepped between the call and the check, so the coroutine must finish within its
    // first run. Equal versions pass: 1.2.0 meets a minimum of 1.2.0.
    auto check = mgr()->CheckForceUpdate();
    EXPECT_TRUE(check.IsDone());
    EXPECT_TRUE(log.Contains("Min Ver Check Passed!"));
    // A version text that cannot be parsed does not lock the player out: the check logs it and
    // ends as if it had passed.
    StoreJson::SetAppVersionText("not a version");
    EXPECT_TRUE(mgr()->CheckForceUpdate().IsDone());
    EXPECT_TRUE(log.Contains("Could not parse Application Version!"));
}

TEST_F(DataMgrTest, ABattleReportIsRewrittenOnceInTheInterfaceLanguage)
{
    BootScripted(LoginWith(""));
    ASSERT_TRUE(LogIn());
    // Each row holds the content as received, then the subject and content expected after the
    // rewrite. The amount is carried over from the old text, so the third row, which has none,
    // leaves a gap between "stole" and "coins" and is logged.
    const char* reports[][3] = {
        {"You triumphed and claimed 1200 coins!", "Invasion Report",
         "Taisho raced onto your table, but you triumphed and claimed 1200 coins!"},
        {"An invader stole 40 coins!", "Invasion Report", "Taisho raced onto your table and stole 40 coins!"},
        {"Nothing happened", "Invasion Report", "Taisho raced onto your table and stole  coins!"},
    };
    for (auto& report : reports) {
        MessageModel message;
        message.subject = "Invasion Report";
        message.from_name = "Taisho";
        message.content = report[0];
        message.HackReParseMessage();
        EXPECT_EQ(message.subject, report[1]);
        EXPECT_EQ(message.content, report[2]);
        // The second call must leave the new content alone. Without a mark that the message was
        // already rewritten, "seen" would be parsed as a report and replaced.
        message.content = "seen";
        message.HackReParseMessage();
        EXPECT_EQ(message.content, "seen");
    }
    EXPECT_TRUE(log.Contains("Could not parse string: Nothing happened"));
}

TEST_F(DataMgrTest, FeatureGatesFollowTheHighestLevelAndTheQuestExperiment)
{
    BootScripted(LoginWith(R"("experiments": [
        {"experiment": "quest_system_v1", "cohort": "enabled", "valid": 1},
        {"experiment": "fb_friend_gifting_v1", "cohort": "enabled", "valid": 0},
        {"experiment": "tuned_free_drops_v1", "cohort": "control", "valid": 1}])"));
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    // Enrolment needs both the "enabled" cohort and a valid flag of 1. The second experiment fails
    // on the flag, the third on the cohort, and one that the reply does not name counts as not
    // enrolled.
    EXPECT_TRUE(m->IsEnrolled("quest_system_v1"));
    EXPECT_FALSE(m->IsEnrolled("fb_friend_gifting_v1"));
    EXPECT_FALSE(m->IsEnrolled("tuned_free_drops_v1"));
    EXPECT_FALSE(m->IsEnrolled("unknown"));
    EXPECT_TRUE(analytics->Has("ab/quest_system_v1 enabled"));

    struct Row {
        int highest;
        int questLevel;
        const char* message;
    };
    // A message belongs to the exact level that opens a feature, so level 2 has none. In the row
    // {5, 5} both the speed boost and the quests open at level 5, and the speed boost's message
    // wins.
    const Row rows[] = {
        {3, 5, "GD_MSG_SHOP_UNLOCKED"},
        {6, 5, ""}, // battles open by the quest here, not by the level
        {5, 5, "GD_MSG_SPEED_BOOST_UNLOCKED"},
        {4, 4, "GD_MSG_QUESTS_UNLOCKED"},
        {2, 5, ""},
    };
    for (const Row& row : rows) {
        m->_player->max_unlocked_plane = row.highest;
        m->GameConfig()->quests_unlock_level = row.questLevel;
        EXPECT_EQ(m->GetFeatureUnlockMessage(), row.message) << row.highest;
    }
    // Level 9 is well past the level at which battles open without the experiment, yet the gate
    // stays shut until the battle_unlock quest is claimed.
    m->_player->max_unlocked_plane = 9;
    EXPECT_FALSE(m->IsBattleUnlocked()); // the quest is not claimed
    m->SetQuestClaimed("battle_unlock");
    EXPECT_TRUE(m->IsBattleUnlocked());
    EXPECT_TRUE(m->IsQuestSystemUnlocked());
    // The first increment creates the record and the second raises it to 2. This counts only
    // because the quest system is unlocked, with the experiment on and level 9 above the quest
    // level of 5.
    m->IncrementQuestRecord("runner_lv_3");
    m->IncrementQuestRecord("runner_lv_3");
    EXPECT_EQ(m->_questRecords.at("runner_lv_3"), 2);
}

// The counterpart of the test before: with no experiment, level 6 alone opens battles and brings
// their message, while level 5 does not.
TEST_F(DataMgrTest, WithoutExperimentsBattlesOpenAtTheirLevel)
{
    BootScripted(LoginWith(""));
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    m->_player->max_unlocked_plane = 6;
    EXPECT_EQ(m->GetFeatureUnlockMessage(), "GD_MSG_BATTLE_UNLOCKED");
    EXPECT_TRUE(m->IsBattleUnlocked());
    EXPECT_FALSE(m->IsQuestSystemUnlocked());
    m->IncrementQuestRecord("runner_lv_3"); // quests are off: nothing is counted
    EXPECT_FALSE(m->_questRecords.contains("runner_lv_3"));
    m->_player->max_unlocked_plane = 5;
    EXPECT_FALSE(m->IsBattleUnlocked());
}

TEST_F(DataMgrTest, EarningsFollowTheBoostWindowsAndAZeroLapEarnsNothing)
{
    BootScripted(LoginWith(""));
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    m->_runners = {Runner(10, 3, true), Runner(10, 0, true), Runner(50, 1, false)};
    EXPECT_EQ(m->GetRate(), 3); // 10 / 3, truncated; the zero lap and the parked runner add nothing
    EXPECT_EQ(m->GetLoopTime(*m->_runners[1]), 0);

    const int64_t now = clock.UnixMillis();
    // Both windows end one second from now. The speed boost halves the lap, 3 s to 1.5 s, and the
    // other boost multiplies the lap's earnings by five, 10 to 50.
    m->_player->speed_boost_end_time = now + 1000;
    m->_player->ufo_boost_end_time = now + 1000;
    EXPECT_EQ(m->GetLoopTime(*m->_runners[0]), 1.5);
    EXPECT_EQ(m->GetLoopEarnings(*m->_runners[0]), 50);
    EXPECT_EQ(m->GetRate(), 33); // 50 / 1.5
    // A multiplier of zero would divide the lap time by zero. The lap time becomes 0 instead,
    // which GetRate() treats like a runner that earns nothing.
    m->GameConfig()->speed_boost_multiplier = 0;
    EXPECT_EQ(m->GetLoopTime(*m->_runners[0]), 0); // does not move
    EXPECT_EQ(m->GetRate(), 0);
    // The clock now stands exactly on the end time, and the boosts no longer apply: a window
    // excludes its last instant. Lap time and earnings return to 3 and 10.
    clock.Advance(1.0);
    m->GameConfig()->speed_boost_multiplier = 2;
    EXPECT_EQ(m->GetLoopTime(*m->_runners[0]), 3);
    EXPECT_EQ(m->GetLoopEarnings(*m->_runners[0]), 10);
    // Five times the largest int64_t cannot be represented, so the boosted earnings must stop at
    // the maximum and not wrap to a negative amount. The window is opened anew because the earlier
    // one has run out.
    m->_runners = {Runner(std::numeric_limits<int64_t>::max(), 1, true)};
    m->_player->ufo_boost_end_time = clock.UnixMillis() + 1000;
    EXPECT_EQ(m->GetLoopEarnings(*m->_runners[0]), std::numeric_limits<int64_t>::max());
}

TEST_F(DataMgrTest, TheFreeDropPauseCountsInPairsAndNeverGoesBelowZero)
{
    BootScripted(LoginWith(""));
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    m->PauseFreeSpawning();
    m->UnpauseFreeSpawning();
    // This unpause has no matching pause. It is logged and the count stays at 0; at -1, the next
    // pause would only bring it back to 0 and spawning would go on.
    m->UnpauseFreeSpawning();
    EXPECT_EQ(m->FreeSpawningPauseCount(), 0);
    EXPECT_TRUE(log.Contains("pause/unpause mistmatch..."));
    m->PauseFreeSpawning();
    EXPECT_EQ(m->FreeSpawningPauseCount(), 1);
}

TEST_F(DataMgrTest, BankingStoresTheClaimTimeThatTheInboxReads)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    // Before the first claim there is no stored time, and the largest DateTime stands for "none".
    EXPECT_EQ(m->LocalLastSession(), DateTime(std::numeric_limits<int64_t>::max()));
    auto before = m->_player;
    ASSERT_TRUE(Wait(m->ClaimEarnings("collection", "collecting", false, false)));
    // Claiming installs a new player object, in the cache and in the login result alike, so a
    // pointer kept from before the claim shows the old state.
    EXPECT_NE(m->_player, before);
    EXPECT_EQ(m->_loginResult->player, m->_player);
    // The claim time is stored in whole seconds, so the milliseconds are lost: 1500 ms is stored
    // as 1 and read back as 1000 ms. The expected time is therefore built from the truncated
    // value.
    const int64_t seconds = clock.UnixMillis() / 1000;
    EXPECT_EQ(settings.GetString("last_claim"), std::to_string(seconds));
    EXPECT_EQ(m->LocalLastSession(), DateTime::FromUnixMilliseconds(seconds * 1000));
    EXPECT_EQ(LoadingUI::RefCount(), 0);

    // Text that is not a number, a negative value, one too large for int64_t and one with a
    // trailing space are each read as if nothing were stored. The whole text must parse, not just
    // its beginning.
    for (const char* bad : {"soon", "-5", "99999999999999999999", "12 "}) {
        settings.SetString("last_claim", bad);
        EXPECT_EQ(m->LocalLastSession(), DateTime(std::numeric_limits<int64_t>::max())) << bad;
    }
}

TEST_F(DataMgrTest, SpendingGemsChecksTheWalletBeforeSending)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    const int64_t gems = m->_player->gems;
    // One gem more than the player owns is the smallest amount that must be refused. The dialog is
    // answered before the wait, so the wait cannot hang on a coroutine that stays open with it.
    auto tooMuch = m->SpendGems("nomlet_shop", "upgrade", gems + 1);
    EXPECT_TRUE(ShowsDialog("You don't have enough gems."));
    PressDialogButton();
    ASSERT_TRUE(Wait(tooMuch));
    EXPECT_FALSE(tooMuch.ReturnValue().has_value()); // no result: nothing was sent
    EXPECT_TRUE(
        analytics->Has("spend_gems/insufficient_gems " + std::to_string(gems) + " " + std::to_string(gems + 1)));

    auto spend = m->SpendGems("nomlet_shop", "upgrade", 2);
    ASSERT_TRUE(Wait(spend));
    EXPECT_TRUE(spend.Result<bool>());
    EXPECT_EQ(m->_player->gems, gems - 2);
    EXPECT_TRUE(analytics->Has("bc/gems nomlet_shop upgrade -2"));
    // Fetching the player again shows that the server booked the same spend as the cache. It also
    // replaces the player in the cache, while the login result keeps the earlier object, unlike
    // after a claim.
    ASSERT_TRUE(Wait(m->RefreshPlayer()));
    EXPECT_EQ(m->_player->gems, gems - 2);          // the server agrees
    EXPECT_NE(m->_loginResult->player, m->_player); // replaced in the cache only
}

TEST_F(DataMgrTest, BoostsOpenTheirWindowsOnTheReturnedPlayer)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    EXPECT_FALSE(m->_player->InSpeedBoostInEffect());
    auto speed = m->AddSpeedBoost("gems");
    ASSERT_TRUE(Wait(speed));
    EXPECT_TRUE(speed.Result<bool>());
    EXPECT_TRUE(m->_player->InSpeedBoostInEffect());
    EXPECT_EQ(m->_loginResult->player, m->_player);
    // Paying with gems is recorded as a negative amount equal to the configured price. The boost
    // paid with "ads" below must open its window without leaving such a record.
    EXPECT_TRUE(analytics->Has("bc/gems tea speed_boost -" + std::to_string(m->GameConfig()->speed_boost_gem_price)));
    auto ufo = m->UFOCoinBoost("ads");
    ASSERT_TRUE(Wait(ufo));
    EXPECT_TRUE(ufo.Result<bool>());
    EXPECT_TRUE(m->_player->IsUFOBonusInEffect());
    EXPECT_FALSE(analytics->Has("bc/gems tea coin_boost -" + std::to_string(m->GameConfig()->ufo_boost_gem_price)));
    EXPECT_EQ(LoadingUI::RefCount(), 0);
}

TEST_F(DataMgrTest, AQuestClaimThatFailsSaysSoUnlessSilent)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    // Silent suppresses only the dialog. The caller still gets the failed response and has to
    // check it.
    auto silent = m->ClaimQuestReward("no_such_quest", true);
    ASSERT_TRUE(Wait(silent));
    EXPECT_FALSE(GenericDialog::IsShowing());
    EXPECT_FALSE(ResponseOf<RemoteDataMgr::ClaimQuestResponse>(silent)->Success());

    auto loud = m->ClaimQuestReward("no_such_quest", false);
    EXPECT_TRUE(ShowsDialog("This reward has already been claimed."));
    PressDialogButton();
    EXPECT_TRUE(Wait(loud));
    // A refused claim must not mark the quest as claimed locally, or the client would disagree
    // with the server.
    EXPECT_FALSE(m->IsQuestClaimed("no_such_quest"));
}

TEST_F(DataMgrTest, APromoCodeGivesItsRecordAndThePlayerOnce)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    const int64_t gems = m->_player->gems;
    auto promo = m->GetPromoReward("NOMNOM");
    ASSERT_TRUE(Wait(promo));
    auto code = promo.Result<std::shared_ptr<PromoCodeModel>>();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->id, "NOMNOM");
    EXPECT_EQ(code->nomlet_count, 2);
    EXPECT_EQ(m->_player->gems, gems + 20);

    // The coroutine still completes when the code is refused, but its result is a null pointer, so
    // callers must test it. The missing player in the reply must leave the cached one, and its
    // gems, in place.
    auto again = m->GetPromoReward("NOMNOM"); // refused: the reply has no code and no player
    ASSERT_TRUE(Wait(again));
    EXPECT_FALSE(again.Result<std::shared_ptr<PromoCodeModel>>());
    EXPECT_EQ(m->_player->gems, gems + 20);
}

TEST_F(DataMgrTest, AnOpponentAndAWonBattleShowAtOnce)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    auto opponent = m->GetOpponent("", "");
    ASSERT_TRUE(Wait(opponent));
    ASSERT_TRUE(ResponseOf<LoginResultModel>(opponent)->Success());
    ASSERT_TRUE(m->_opponent);
    EXPECT_NE(m->_opponent->id, m->_player->id);

    // The ticket is paid before the fight, and the balance is read only after that, so the
    // difference checked below comes from the fight alone.
    ASSERT_TRUE(Wait(m->SpendTicketsForBattle()));
    const int64_t bank = m->_player->sc_bank;
    auto fight = m->Fight(m->_opponent->id, {"non_failure"});
    ASSERT_TRUE(Wait(fight));
    auto response = ResponseOf<CombatResultModel>(fight);
    ASSERT_TRUE(response->Success()) << response->rawResponse;
    ASSERT_TRUE(m->_fightResponse);
    // The test does not fix who wins, so the balance is checked only after a win. It must then
    // hold both parts at once: with 10000 in the bank, an amount of 200 and 50 stolen, it shows
    // 10250.
    if (m->_fightResponse->win)
        EXPECT_EQ(m->_player->sc_bank, bank + m->_fightResponse->amount + m->_fightResponse->stolen);
}

TEST_F(DataMgrTest, DailyRewardsReplaceThePlayerOnlyWhenClaiming)
{
    Boot();
    ASSERT_TRUE(LogIn());
    auto m = mgr();
    auto player = m->_player;
    auto look = m->CheckDailyRewards(false);
    ASSERT_TRUE(Wait(look));
    ASSERT_TRUE(look.Result<std::shared_ptr<DailyRewarModel>>());
    // Looking returns the rewards but must leave the very same player object in place. Comparing
    // pointers catches a replacement even when the new player has equal balances.
    EXPECT_EQ(m->_player, player);
    auto claim = m->CheckDailyRewards(true);
    ASSERT_TRUE(Wait(claim));
    auto reply = claim.Result<std::shared_ptr<DailyRewarModel>>();
    ASSERT_TRUE(reply);
    EXPECT_NE(m->_player, player);
}

} // namespace
} // namespace zb::test
