#pragma once
/// AnalyticsMgr: the one front through which the game reports what players do. Every event goes to
/// both services: to the engine's as "category:event" with five default parameters, filtered by the
/// verbosity that the game configuration sets; to the cloud's as an event of type category with
/// fifteen default attributes, never filtered. The manager also reports sessions (start at launch
/// and on resume, end on pause), the device, the first run and, after a geo lookup at launch, the
/// location.
///
/// Logging is static and never fails its caller: with no live manager (before the first scene's
/// wakes, between two scenes) an event still goes out, with the defaults that need no manager.
/// Delivery failures are the services' business: a refusal of the engine's is a warning, an
/// exception of the cloud SDK's is dropped. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "net/DeploymentSettings.h"
#include "platform/analytics/Analytics.h"

namespace zb {

class HttpClient;
class KeyValueSettings;
class Routine;

/// What the app hands the manager: the services (not owned) and the settings it reads.
struct AnalyticsServices {
    EngineAnalytics* engine = nullptr;
    CloudAnalytics* cloud = nullptr;
    /// The engine's key-value settings ("__playedBefore"); null: every run is a first run.
    KeyValueSettings* settings = nullptr;
    /// For the geo lookup; null: no lookup.
    std::shared_ptr<HttpClient> http;
    std::string geoLookupUrl;
    AWSSettings ids;
    std::string deviceModel = "desktop";
};

/// Adds an attribute to a cloud event, an absent text as "".
struct AWScustomExtention {
    static void AddAttributeSafe(CloudEvent& ev, const std::string& key, const std::optional<std::string>& val);
};

class AnalyticsMgr : public Component {
public:
    struct Check {
        int _count = 0;
        std::string _key;
    };
    /// A text extra may be null; it reaches the engine as null and the cloud as "".
    using Text = std::optional<std::string>;

    static void Configure(AnalyticsServices services);
    /// Forgets the services and the cloud client (for tests and shutdown).
    static void StaticCleanup();
    static AnalyticsMgr* Inst() { return s_inst; }

    static void LogGenericEvent(int verbose, const std::string& category, const std::string& eventName);
    static void LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1);
    static void LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1,
                                Text data2);
    static void LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1,
                                Text data2, Text data3);
    static void LogGenericEvent(int verbose, const std::string& category, const std::string& eventName,
                                int64_t longData1);
    static void LogGenericEvent(int verbose, const std::string& category, const std::string& eventName,
                                int64_t longData1, int64_t longData2);
    static void LogGenericEvent(int verbose, const std::string& category, const std::string& eventName,
                                int64_t longData1, int64_t longData2, int64_t longData3);
    static void LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1,
                                int64_t longData1);
    static void LogGenericEvent(int verbose, const std::string& category, const std::string& eventName, Text data1,
                                Text data2, int64_t longData1, int64_t longData2);
    /// The stack trace is not sent.
    static void LogIapEvent(const std::string& status, Text productId, Text transactionId, Text message,
                            Text stackTrace, int64_t revenueCents);
    static void LogBalanceChange(const std::string& currencyType, int64_t valueChange, Text location, Text reason);
    static void LogHUDEvent(int verbose, const std::string& button);
    /// minuteAdjust shifts the engine event's time only.
    static void LogSeesionEvent(const std::string& category, const std::string& eventName, int minuteAdjust);
    /// The app was opened from a push campaign: a "_session.start" event to the cloud only.
    static void SendPinpointPushCampaign(const std::string& campaign, const std::string& activity,
                                         const std::string& treatment);

    static void SendToEngine(int verbose, const std::string& category, const std::string& eventName,
                             const AnalyticsParameters& parameters);
    static void SendToAws(const CloudEvent& event);

    void LogDeviceInfo();
    /// Writes the count table to the error log, highest count first.
    void Print();

    const std::string& SessionId() const { return _sessionId; }
    /// The location from the geo lookup; empty until it answers.
    const std::string& CountryCode() const { return _countryCode; }
    const std::string& City() const { return _city; }
    const std::string& Region() const { return _region; }
    std::map<std::string, Check> _checker;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct Extras;
    static void Log(int verbose, const std::string& category, const std::string& eventName, const Extras& extras,
                    int minuteAdjust = 0, bool cloudMinuteAdjust = true);
    static AnalyticsParameters GetEngineDefaultParameters(int minuteAdjust);
    /// `self` is the live manager, or null.
    static CloudEvent GetAWSDefaultParameters(const AnalyticsMgr* self, const std::string& category,
                                              const std::string& eventName, int minuteAdjust);
    bool CheckVerboseLevel(int verbose);
    Routine DoGetCountry();
    double SceneTime() const;
    static CloudAnalyticsClient& Mgr();
    static const std::string& UserId();

    static inline AnalyticsMgr* s_inst = nullptr;
    static inline std::shared_ptr<CloudAnalyticsClient> _mgr;
    static inline std::string _userId;

    bool _initialized = false;
    std::string _sessionId;
    double _pausedTime = 0;
    double _sceneStart = 0;
    int _verboseLevel = -1;
    std::string _countryCode, _city, _region;
};

} // namespace zb
