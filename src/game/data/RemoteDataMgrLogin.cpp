// The login that fills the manager at start-up, the force-update check and the referral greeting.
#include "datastore/DeviceID.h"
#include "datastore/StoreJsonWriter.h"
#include "datastore/Version.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/data/RemoteDataMgr.h"
#include "net/AwsNetworkRequest.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "screens/inbox/Inbox.h"
#include "screens/quests/QuestUI.h"

namespace zb {
namespace {

/// One attempt of 20 seconds: the start-up screen reports a failure and reloads.
std::shared_ptr<const RetryPolicy> LoginPolicy()
{
    // The static is built on the first call and shared by later ones, so a reload reuses the same
    // object. It is const, so no request can change it for another.
    static const auto policy = std::make_shared<const RetryPolicy>(0, 20.0f, 0.0f);
    return policy;
}

} // namespace

// The handle is kept in _loginCo as well as returned, so the manager can still refer to the
// running login.
CoroutineHandle RemoteDataMgr::Login()
{
    _loginCo = CoroutineMgr::StartCoroutine(DoLogin());
    return _loginCo;
}

// Runs the version check on its own, apart from a login; DoLogin yields the same routine directly.
CoroutineHandle RemoteDataMgr::CheckForceUpdate()
{
    return CoroutineMgr::StartCoroutine(DoCheckForceUpdate());
}

// Sends the request, hands a good reply to ApplyLoginResult and waits for the update check before
// it marks the login done. While a required update keeps its dialog open, neither _isLoginDone nor
// _isLoginFailed gets set here.
Routine RemoteDataMgr::DoLogin()
{
    _isLoginDone = false;
    ShowOverlay();
    QueryParameters query;
    query.Set("osName", DeviceID::OsName());
    query.Set("osVersion", DeviceID::OsVersion());
    Log::Info("RemoteDataMgr", "osName {}", DeviceID::OsName());
    Log::Info("RemoteDataMgr", "osVersion {}", DeviceID::OsVersion());
    // Both maps are filled key by key from the reply, so entries of an earlier login that the new
    // reply lacks would survive without this.
    _questRecords.clear();
    _questClaimRecords.clear();

    auto request = AwsNetworkRequest<LoginResultModel>::Get("login", nullptr, std::move(query), LoginPolicy());
    co_yield request;
    auto response = ResponseOf<LoginResultModel>(request);
    // A reply without a player is no login: nothing could be shown or checked.
    if (!response->Success() || !response->result || !response->result->player) {
        if (auto config = GameConfig())
            config->reboot_time = 0;
        _isLoginFailed = true;
        co_return; // the overlay stays for the start-up screen's error and reload
    }
    ApplyLoginResult(response->result);
    // Yielding the check keeps the overlay up and _isLoginDone false until it ends.
    co_yield DoCheckForceUpdate();
    HideOverlay();
    _isLoginDone = true;
}

// Needs a result with a player, which DoLogin has tested. There is no yield inside, so the state
// is replaced in one go.
void RemoteDataMgr::ApplyLoginResult(std::shared_ptr<LoginResultModel> result)
{
    // From here on the stored result holds a config object, a default one if the reply had none.
    if (!result->gameConfig)
        result->gameConfig = std::make_shared<GameConfigModel>();
    _loginResult = result;
    _player = result->player;
    _runners = result->runners;
    _stats = result->stats;
    // Started but not awaited: the greeting waits for the start-up screen to go and must not hold
    // up the login.
    if (result->firstTimeReferalInstall)
        CoroutineMgr::StartCoroutine(DoReferral());
    SortInventoryItems(result->items);
    if (auto inbox = Inbox::Inst())
        inbox->UpdateInboxMessages(result->messages);
    RecordEnrollments(result->experiments);
    UpdateHudFeatures();
    QuestUI::RefreshBadge();
    // Reads the _runners set above and rewrites it, so it has to follow that assignment.
    PlaceOwnedRunners();
    ReplaceConfigRows(_stats);
}

// Routes items by category; other categories are skipped, as is a tutorial item with another id.
// Two quest records for one id with quantities 3 and 5 leave 5 in the map.
void RemoteDataMgr::SortInventoryItems(const std::vector<InventoryModel>& items)
{
    for (const InventoryModel& item : items) {
        if (item.category == InventoryModel::NomletPurchaseRecordCategory)
            _purchaseRecords.push_back(item);
        else if (item.category == InventoryModel::QuestRecordCategory)
            _questRecords[item.item_id] = item.quantity; // a repeated key: the last one holds
        else if (item.category == InventoryModel::QuestClaimedCategory)
            _questClaimRecords[item.item_id] = item.quantity;
        else if (item.category == InventoryModel::TutorialCategory && item.item_id == InventoryModel::didBattleOnceID)
            _didBattleOnce = true;
    }
}

// A non-empty list replaces the whole lookup. An experiment listed twice is logged twice, but its
// later cohort is the one kept.
void RemoteDataMgr::RecordEnrollments(const std::vector<ExperimentEnrollmentModel>& experiments)
{
    if (experiments.empty())
        return; // the lookup from construction stands
    _enrollmentLookup.clear();
    for (const ExperimentEnrollmentModel& enrollment : experiments) {
        _enrollmentLookup[enrollment.experiment] = enrollment;
        LogEvent(1, "ab", enrollment.experiment, {enrollment.cohort});
    }
}

// Collects the placed runners in a second list, in their old order, so nothing is erased during
// the loop. Afterwards _runners holds no null entry.
void RemoteDataMgr::PlaceOwnedRunners()
{
    std::vector<RunnerModelPtr> placed;
    placed.reserve(_runners.size());
    for (const RunnerModelPtr& model : _runners) {
        if (model && CreateRunnerAtHome(model, false, true))
            placed.push_back(model);
        else
            Log::Error("RemoteDataMgr Login", "runner {} of unknown level {} left out", model ? model->runner_id : "",
                       model ? model->Level() : 0);
    }
    _runners = std::move(placed);
}

// Stops the player in one case only: the check is enabled, both versions parse and the app is
// older. The other outcomes write a log line and let the game go on.
Routine RemoteDataMgr::DoCheckForceUpdate()
{
    const auto appVersion = Version::Parse(StoreJson::AppVersionText());
    if (!appVersion) {
        Log::Error("RemoteDataMgr", "Could not parse Application Version! Please check player settings!");
        co_return;
    }
    auto config = GameConfig();
    if (!config || !config->force_update_enabled) {
        Log::Info("RemoteDataMgr", "Force update disabled.");
        co_return;
    }
    const auto minimum = Version::Parse(config->force_update_min_version);
    if (!minimum) {
        Log::Error("RemoteDataMgr", "Could not parse Minimum Version! Please check config console!");
        co_return;
    }
    // Equal versions pass: with a minimum of 1.4.0, an app at 1.4.0 goes on and one at 1.3.9 gets
    // the dialog.
    if (*appVersion >= *minimum) {
        Log::Info("RemoteDataMgr", "Min Ver Check Passed!");
        co_return;
    }
    Log::Error("RemoteDataMgr", "Force Update Required!");
    // No click closes it: the game stays behind the dialog until the app is replaced.
    co_yield ShowForceUpdateDialog(config->google_play_app_store_url);
}

Routine RemoteDataMgr::DoReferral()
{
    Log::Info("RemoteDataMgr", "========== This is first time install from referal! =========");
    // Waits until the start-up screen is gone, so that the greeting does not open while it is
    // active.
    while (IsStartUpScreenActive())
        co_yield nullptr;
    ShowOkDialog("GD_TITLE_REFERRAL_REWARD", "GD_MSG_REFERRAL_REWARD");
    LogEvent(1, "referral", "install_dection");
    co_return;
}

} // namespace zb
