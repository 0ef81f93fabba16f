#pragma once
/// The two analytics services that the game reports to, as narrow interfaces: the engine's own
/// service (custom events with typed parameters, filtered by the game) and the cloud SDK's mobile
/// analytics (typed events with text attributes). Delivery, batching and limits are theirs.
/// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zb {

/// A parameter of an engine event: a text, a null text, or a signed 64-bit integer.
using AnalyticsValue = std::variant<std::monostate, std::string, int64_t>;
/// Parameters in the order they were added.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

enum class AnalyticsResult {
    Ok,
    NotInitialized,
    AnalyticsDisabled,
    TooManyItems,
    SizeLimitReached,
    TooManyRequests,
    InvalidData,
    UnsupportedPlatform
};
std::string_view AnalyticsResultName(AnalyticsResult result);

class EngineAnalytics {
public:
    virtual ~EngineAnalytics() = default;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual AnalyticsResult CustomEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

/// One event of the cloud service. Attributes keep their order; a key added twice keeps the last.
struct CloudEvent {
    std::string eventType;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::pair<std::string, double>> metrics;
    /// Set on session events only: when it began (ms since 1970 UTC) and its id.
    std::optional<int64_t> startTimestamp;
    std::string sessionId;

    void AddAttribute(const std::string& key, std::string value);
    const std::string* Attribute(std::string_view key) const;
};

/// Identity-pool credentials: the pool id and its region.
struct CloudCredentials {
    std::string identityPoolId;
    std::string region;
};

class CloudAnalyticsClient {
public:
    virtual ~CloudAnalyticsClient() = default;
    virtual void RecordEvent(const CloudEvent& event) = 0;
};

class CloudAnalytics {
public:
    virtual ~CloudAnalytics() = default;
    /// The client of an application, made on first use; may throw when the SDK cannot make it.
    virtual std::shared_ptr<CloudAnalyticsClient> GetOrCreateClient(const std::string& applicationId,
                                                                    const CloudCredentials& credentials,
                                                                    const std::string& region) = 0;
};

} // namespace zb
