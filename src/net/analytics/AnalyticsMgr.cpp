/*
 * Turns each logging call into two forms of the same event, a parameter list for the engine's
 * analytics and an attribute set for the cloud client, and sends both. The public calls funnel
 * into Log, which adds the defaults and the numbered extras. The verbosity level holds back only
 * the engine form. Services are shared by the static functions and should be set through Configure
 * before the first event, while the live manager adds session, location and verbosity. Failures
 * while sending are caught, so they do not reach the code that logged.
 */
#include "net/analytics/AnalyticsMgr.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "datastore/DeviceID.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/json/Json.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/routines/ThreadSwitch.h"
#include "framework/util/Guid.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"
#include "platform/Log.h"
#include "platform/http/HttpClient.h"
#include "ui_services/GameCoreServices.h"

namespace zb {
namespace {

AnalyticsServices& Services()
{
    // Built on first use, so it does not depend on the initialization order of other statics.
    static AnalyticsServices services;
    return services;
}

/// The login is done: the balances are known.
const GameCoreServices* LoggedIn()
{
    const GameCoreServices* game = GameCoreServices::Current();
    // Folds a missing game and an unfinished login into one null, so callers need a single check.
    return game && game->IsLoginDone() ? game : nullptr;
}

/// The service's clock, shifted by whole minutes, as UTC "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd".
std::string UtcText(int minuteAdjust, bool withTime)
{
    using namespace std::chrono;
    const sys_time<milliseconds> now{milliseconds(Clock::Current().UnixMillis()) + minutes(minuteAdjust)};
    // The day is floored from the shifted time and the clock part is taken relative to it, so both
    // roll over together: a shift of -90 at 01:00:00 gives 23:30:00 of the previous day.
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{floor<seconds>(now - day)};
    const std::string text =
        fmt::format("{:04}-{:02}-{:02}", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    if (!withTime)
        return text;
    return text +
           fmt::format(" {:02}:{:02}:{:02}", time.hours().count(), time.minutes().count(), time.seconds().count());
}

void AddAttributeSafe(CloudEvent& event, const std::string& key, const std::optional<std::string>& value)
{
    AWScustomExtention::AddAttributeSafe(event, key, value);
}

// Log indexes these tables by position without a bounds check. A call that passes more than three
// texts or three integers needs longer tables first.
constexpr const char* kTextKeys[] = {"arg0", "arg1", "arg2"};
constexpr const char* kNumberKeys[] = {"int0", "int1", "int2"};

} // namespace

void AWScustomExtention::AddAttributeSafe(CloudEvent& ev, const std::string& key, const std::optional<std::string>& val)
{
    // An absent value is passed on as empty text, so the cloud form cannot tell absent from empty.
    ev.AddAttribute(key, val.value_or(""));
}

/// The extra values of one call: texts first ("arg0".."arg2"), then integers ("int0".."int2").
struct AnalyticsMgr::Extras {
    // An absent text still takes its slot, so later texts keep their keys: a, absent, b go out as
    // arg0, arg1 and arg2.
    std::vector<Text> texts;
    std::vector<int64_t> numbers;
};

void AnalyticsMgr::Configure(AnalyticsServices services)
{
    Services() = std::move(services);
    // The cached client came from the previous services; dropping it makes the next cloud event
    // fetch one from the new ones.
    _mgr.reset();
}

void AnalyticsMgr::StaticCleanup()
{
    Services() = {};
    _mgr.reset();
    // Unlike Configure, this also forgets the user id, so the next event reads the device id
    // again.
    _userId.clear();
}

const std::string& AnalyticsMgr::UserId()
{
    // Empty doubles as "not read yet"; the device id is fetched once and reused as long as it is
    // not empty.
    if (_userId.empty())
        _userId = DeviceID::Get();
    return _userId;
}

// ---- logging operations ----

void AnalyticsMgr::LogGenericEvent(int verbose, const std::string& category, const std::string& eventName)
{
    Log(verbose, category, eventName, {});
}

void AnalyticsMgr::LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1)
{
    Log(verbose, category, eventName, {{std::move(data1)}, {}});
}

void AnalyticsMgr::LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1,
                                   Text data2)
{
    Log(verbose, category, eventName, {{std::move(data1), std::move(data2)}, {}});
}

void AnalyticsMgr::LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1,
                                   Text data2, Text data3)
{
    Log(verbose, category, eventName, {{std::move(data1), std::move(data2), std::move(data3)}, {}});
}

void AnalyticsMgr::LogGenericEvent(int verbose, const std::string& category, const std::string& eventName,
                                   int64_t longData1)
{
    // The first inner braces are the texts and the second the integers; an empty first group keeps
    // the integers from landing under arg keys.
    Log(verbose, category, eventName, {{}, {longData1}});
}

void AnalyticsMgr::LogGenericEvent(int verbose, const std::string& category, const std::string& eventName,
                                   int64_t longData1, int64_t longData2)
{
    Log(verbose, category, eventName, {{}, {longData1, longData2}});
}

void AnalyticsMgr::LogGenericEvent(int verbose, const std::string& category, const std::string& eventName,
                                   int64_t longData1, int64_t longData2, int64_t longData3)
{
    Log(verbose, category, eventName, {{}, {longData1, longData2, longData3}});
}

void AnalyticsMgr::LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1,
                                   int64_t longData1)
{
    Log(verbose, category, eventName, {{std::move(data1)}, {longData1}});
}

void AnalyticsMgr::LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1,
                                   Text data2, int64_t longData1, int64_t longData2)
{
    Log(verbose, category, eventName, {{std::move(data1), std::move(data2)}, {longData1, longData2}});
}

void AnalyticsMgr::LogIapEvent(const std::string& status, Text productId, Text transactionId, Text message,
                               Text stackTrace, int64_t revenueCents)
{
    (void)stackTrace;
    // The status serves as the event name, so the engine receives "iap_details:" followed by the
    // status. The cents travel as int0.
    Log(3, "iap_details", status,
        {{std::move(productId), std::move(transactionId), std::move(message)}, {revenueCents}});
}

void AnalyticsMgr::LogBalanceChange(const std::string& currencyType, int64_t valueChange, Text location, Text reason)
{
    // Coin changes carry level 3 and other currencies level 1. With a configured level of 2 the
    // engine gets only the others, while the cloud gets both.
    Log(currencyType == "coins" ? 3 : 1, "bc", currencyType, {{std::move(location), std::move(reason)}, {valueChange}});
}

void AnalyticsMgr::LogHUDEvent(int verbose, const std::string& button)
{
    Log(verbose, "hud", button, {});
}

void AnalyticsMgr::LogSeesionEvent(const std::string& category, const std::string& eventName, int minuteAdjust)
{
    // The final false keeps the shift out of the cloud form: minuteAdjust moves only the engine's
    // event_time.
    Log(1, category, eventName, {}, minuteAdjust, false);
}

// Texts and integers are numbered separately, so one text and two integers become arg0, int0 and
// int1. The cloud form is sent whatever the verbosity, and also when the engine form was held back
// or failed.
void AnalyticsMgr::Log(int verbose, const std::string& category, const std::string& eventName, const Extras& extras,
                       int minuteAdjust, bool cloudMinuteAdjust)
{
    // With no live manager the defaults have no session and no location.
    AnalyticsParameters parameters = GetEngineDefaultParameters(minuteAdjust);
    CloudEvent event = GetAWSDefaultParameters(s_inst, category, eventName, cloudMinuteAdjust ? minuteAdjust : 0);
    for (size_t i = 0; i < extras.texts.size(); ++i) {
        const std::string key = kTextKeys[i];
        // The engine gets a default-constructed value for an absent text, which keeps it distinct
        // from an empty one.
        parameters.emplace_back(key, extras.texts[i] ? AnalyticsValue(*extras.texts[i]) : AnalyticsValue());
        AddAttributeSafe(event, key, extras.texts[i]);
    }
    for (size_t i = 0; i < extras.numbers.size(); ++i) {
        const std::string key = kNumberKeys[i];
        parameters.emplace_back(key, AnalyticsValue(extras.numbers[i]));
        AddAttributeSafe(event, key, std::to_string(extras.numbers[i]));
    }
    SendToEngine(verbose, category, eventName, parameters);
    SendToAws(event);
}

AnalyticsParameters AnalyticsMgr::GetEngineDefaultParameters(int minuteAdjust)
{
    const GameCoreServices* game = LoggedIn();
    const PlayerFacts player = game ? game->Player() : PlayerFacts{};
    AnalyticsParameters parameters;
    parameters.emplace_back("event_time", UtcText(minuteAdjust, true));
    parameters.emplace_back("user_id", UserId());
    parameters.emplace_back("app_version", std::string(ZB_VERSION));
    // Two balances share one text: 500 in sc_bank and 20 in sc_unclaimed give "500:20". Before the
    // login is done the text is empty rather than "0:0".
    parameters.emplace_back("sc", game ? fmt::format("{}:{}", player.sc_bank, player.sc_unclaimed) : std::string());
    parameters.emplace_back("hc", game ? fmt::format("{}:{}", player.gems, player.tickets) : std::string());
    return parameters;
}

CloudEvent AnalyticsMgr::GetAWSDefaultParameters(const AnalyticsMgr* self, const std::string& category,
                                                 const std::string& eventName, int minuteAdjust)
{
    static const std::string none;
    const GameCoreServices* game = LoggedIn();
    const PlayerFacts player = game ? game->Player() : PlayerFacts{};
    // "-111" stands for a balance that is not known because no login is done, which keeps it apart
    // from a real balance of 0.
    auto balance = [game](int64_t amount) { return game ? std::to_string(amount) : std::string("-111"); };
    CloudEvent event;
    event.eventType = category;
    AddAttributeSafe(event, "guid", NewGuid());
    AddAttributeSafe(event, "event_day", UtcText(minuteAdjust, false));
    AddAttributeSafe(event, "event_time", UtcText(minuteAdjust, true));
    AddAttributeSafe(event, "event_name", eventName);
    AddAttributeSafe(event, "user_id", UserId());
    AddAttributeSafe(event, "app_version", std::string(ZB_VERSION));
    // self is null when no manager is alive; session and location then go out as empty text.
    AddAttributeSafe(event, "session_id", self ? self->_sessionId : std::string());
    AddAttributeSafe(event, "sc_bank", balance(player.sc_bank));
    AddAttributeSafe(event, "sc_chest", balance(player.sc_unclaimed));
    AddAttributeSafe(event, "gems", balance(player.gems));
    AddAttributeSafe(event, "tickets", balance(player.tickets));
    AddAttributeSafe(event, "country", self ? self->_countryCode : none);
    AddAttributeSafe(event, "region", self ? self->_region : none);
    AddAttributeSafe(event, "city", self ? self->_city : none);
    AddAttributeSafe(event, "isDebug", std::string("false"));
    return event;
}

// A level of -1 means not known yet, and then every event passes. The first other level found in
// the game configuration is cached for this instance: with level 2, events of 1 and 2 pass and 3
// is held back. Later configuration changes do not alter a cached level.
bool AnalyticsMgr::CheckVerboseLevel(int verbose)
{
    if (_verboseLevel != -1)
        return _verboseLevel >= verbose;
    if (const GameCoreServices* game = LoggedIn())
        if (const GameConfigFacts* config = game->GameConfig())
            _verboseLevel = config->analytics_verbose_level;
    return _verboseLevel == -1 || _verboseLevel >= verbose;
}

void AnalyticsMgr::SendToEngine(int verbose, const std::string& category, const std::string& eventName,
                                const AnalyticsParameters& parameters)
{
    try {
        // Without a live manager there is no level to ask, so the event goes to the engine
        // unfiltered.
        if (s_inst && !s_inst->CheckVerboseLevel(verbose))
            return;
        EngineAnalytics* engine = Services().engine;
        if (!engine)
            return;
        // The engine knows an event by one joined name: category "hud" with button "shop" arrives
        // as "hud:shop".
        const AnalyticsResult result = engine->CustomEvent(category + ":" + eventName, parameters);
        if (result != AnalyticsResult::Ok)
            Log::Warn("analytics", "analytics error: {}", AnalyticsResultName(result));
    } catch (...) {
        Log::CurrentException("analytics", "sending an engine analytics event");
    }
}

void AnalyticsMgr::SendToAws(const CloudEvent& event)
{
    try {
        // Mgr throws when no cloud service is configured, so running without one also ends quietly
        // in this handler.
        Mgr().RecordEvent(event);
    } catch (...) {
        // The cloud SDK's failures of every kind are dropped, as its own delivery would.
    }
}

// Bypasses Log: the event has none of the default attributes, no verbosity check and no engine
// form. Its session id is a fresh one, not the manager's current session.
void AnalyticsMgr::SendPinpointPushCampaign(const std::string& campaign, const std::string& activity,
                                            const std::string& treatment)
{
    CloudEvent event;
    event.eventType = "_session.start";
    auto addUnderFour = [&event](const std::string& value, const char* name) {
        if (value.empty())
            return;
        // Each non-empty value is stored under four names. For campaign_id these are campaign_id,
        // pinpoint.campaign.campaign_id, _campaign_id and _pinpoint.campaign.campaign_id.
        for (const char* prefix : {"", "pinpoint.campaign.", "_", "_pinpoint.campaign."})
            event.AddAttribute(std::string(prefix) + name, value);
    };
    addUnderFour(campaign, "campaign_id");
    addUnderFour(activity, "campaign_activity_id");
    addUnderFour(treatment, "treatment_id");
    try {
        event.startTimestamp = Clock::Current().UnixMillis();
        event.sessionId = NewGuid();
        Mgr().RecordEvent(event);
    } catch (...) {
        // dropped, like every cloud failure
    }
}

// Creates the client on first need and keeps it. A failure leaves the cache empty, so the next
// event tries again. Callers should use the reference at once, because Configure and StaticCleanup
// drop the client behind it.
CloudAnalyticsClient& AnalyticsMgr::Mgr()
{
    if (!_mgr) {
        CloudAnalytics* cloud = Services().cloud;
        if (!cloud)
            throw std::runtime_error("no cloud analytics service");
        const AWSSettings& ids = Services().ids;
        _mgr = cloud->GetOrCreateClient(ids._applicationId, {ids._cognitoIdentityAppId, "ap-southeast-1"}, "us-east-1");
        if (!_mgr)
            throw std::runtime_error("the cloud analytics service gave no client");
    }
    return *_mgr;
}

// ---- instance ----

void AnalyticsMgr::LogDeviceInfo()
{
    LogGenericEvent(1, "system", "info", std::string(ZB_VERSION), std::string("android"), Services().deviceModel);
}

void AnalyticsMgr::Print()
{
    std::vector<Check> rows;
    for (const auto& [key, check] : _checker)
        rows.push_back(check);
    // Highest count first; equal counts fall back to the key, so the listing does not depend on
    // the order of the map.
    std::sort(rows.begin(), rows.end(), [](const Check& a, const Check& b) {
        return a._count != b._count ? a._count > b._count : a._key < b._key;
    });
    int64_t total = 0;
    for (const Check& row : rows)
        total += row._count;
    std::string text = "total: " + std::to_string(total) + "\n";
    for (const Check& row : rows)
        text += row._key + " : " + std::to_string(row._count) + "\n";
    Log::Write(LogLevel::Error, "analytics", text);
}

void AnalyticsMgr::Awake()
{
    if (s_inst) {
        Log::Error("analytics", "multiple instances of AnalyticsMgr");
        // The duplicate leaves before taking over s_inst, so the first manager stays the one that
        // the static functions use.
        Destroy(OwnerRef());
        return;
    }
    s_inst = this;
    _sceneStart = Time::realtimeSinceStartup();
}

void AnalyticsMgr::Start()
{
    // A duplicate turned away in Awake must not open a second session.
    if (s_inst != this)
        return;
    // Opens the gate for OnApplicationPause; a pause reported earlier would log a session end that
    // had no start.
    _initialized = true;
    // The lookup finishes later on the main thread, so the events logged below usually go out
    // without a country.
    CoroutineMgr::StartCoroutine(DoGetCountry(), 0);
    if (EngineAnalytics* engine = Services().engine)
        engine->SetUserId(DeviceID::Get());
    // Must precede the first session event, whose cloud form reads this id.
    _sessionId = NewGuid();
    LogSeesionEvent("session", "start", 0);
    LogDeviceInfo();
    KeyValueSettings* settings = Services().settings;
    // The stored flag limits the boot event to the first launch. Without a settings store nothing
    // can be remembered, so each start logs it.
    if (!settings || settings->GetInt("__playedBefore", 0) == 0) {
        LogGenericEvent(1, "ftue", "boot", int64_t(-1));
        if (settings)
            settings->SetInt("__playedBefore", 1);
    }
}

void AnalyticsMgr::OnApplicationPause(bool paused)
{
    if (!_initialized)
        return;
    if (paused) {
        _pausedTime = SceneTime();
        LogSeesionEvent("session", "end", 0);
        return;
    }
    // Only a pause of more than 300 seconds begins a new session: after 200 seconds the old id
    // continues, after 301 a new one is drawn. The end event was logged on pausing and so carries
    // the old id.
    if (SceneTime() - _pausedTime > 300)
        _sessionId = NewGuid();
    LogSeesionEvent("session", "start", 0);
    _pausedTime = 0;
}

void AnalyticsMgr::OnApplicationQuit()
{
    // A lookup still waiting for its reply must not hold up the quit.
    if (Services().http)
        Services().http->Shutdown();
}

void AnalyticsMgr::OnDestroy()
{
    // A destroyed duplicate must not unregister the manager that is still in use.
    if (s_inst == this)
        s_inst = nullptr;
}

double AnalyticsMgr::SceneTime() const
{
    return Time::realtimeSinceStartup() - _sceneStart;
}

Routine AnalyticsMgr::DoGetCountry()
{
    // Client and address are copied on the main thread, before the switch, so the worker does not
    // touch the shared services that Configure may replace. A missing client or an empty address
    // turns the lookup off.
    std::shared_ptr<HttpClient> http = Services().http;
    const std::string url = Services().geoLookupUrl;
    if (!http || url.empty())
        co_return;
    auto result = std::make_shared<HttpResult>();
    // The blocking exchange runs on the game-logic worker, so a slow lookup does not occupy the IO
    // worker that carries the game's requests.
    co_yield SwitchToBackgroundThread(0, JobMgr::GameLogic);
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = 10;
    *result = http->Send(request);
    // The location fields and the log calls below belong to the main thread, so the reply is
    // examined only after the switch back.
    co_yield SwitchToMainThread();
    if (result->outcome != HttpOutcome::Reply || result->status < 200 || result->status >= 300) {
        Log::Error("analytics", "failed to get region info");
        co_return;
    }
    if (result->body.empty()) {
        Log::Error("analytics", "failed to get region info empty");
        co_return;
    }
    JsonValue reply;
    try {
        reply = Json::Parse(result->body);
    } catch (const JsonError& e) {
        Log::Warn("analytics", "the region info is not JSON: {}", e.what());
        co_return;
    }
    if (!reply.IsObject()) {
        Log::Warn("analytics", "the region info is not a JSON object");
        co_return;
    }
    // A missing key leaves its field as it was, while a value that is not a string clears it. A
    // reply with countryCode "DE" and city 5 sets the country, empties the city and keeps the
    // region.
    for (auto [key, field] : {std::pair{"countryCode", &_countryCode}, {"city", &_city}, {"region", &_region}})
        if (const JsonValue* value = reply.Find(key))
            *field = value->IsString() ? value->AsString() : std::string();
    // Logged after the fields are filled, so this event's cloud form is already marked with the
    // new location.
    if (!_countryCode.empty())
        LogGenericEvent(1, "user", "region");
}

} // namespace zb
