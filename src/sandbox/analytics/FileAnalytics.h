#pragma once
/// The desktop stand-ins of the two analytics services. Each writes the events it receives to an
/// AnalyticsFile. Tests script them to refuse or to fail.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/analytics/Analytics.h"
#include "sandbox/analytics/AnalyticsFile.h"

namespace zb::sandbox {

/// The engine's service: lines {"service":"engine","name":...,"user_id":...,"parameters":{...}}.
class FileEngineAnalytics final : public EngineAnalytics {
public:
    explicit FileEngineAnalytics(std::filesystem::path file, uintmax_t maxBytes = AnalyticsFile::kDefaultMaxBytes);

    void SetUserId(const std::string& userId) override { _userId = userId; }
    AnalyticsResult CustomEvent(const std::string& name, const AnalyticsParameters& parameters) override;

    /// The next `count` events are refused with `result` and not written.
    void Refuse(AnalyticsResult result, int count = 1);
    const std::filesystem::path& Path() const { return _file.Path(); }

private:
    AnalyticsFile _file;
    std::string _userId;
    AnalyticsResult _refusal = AnalyticsResult::Ok;
    int _refusals = 0;
};

/// The cloud SDK: lines {"service":"cloud","app":...,"type":...,"attributes":{...},"metrics":{...}}
/// with "session" on session events. One client an application id, made on first use.
class FileCloudAnalytics final : public CloudAnalytics {
public:
    explicit FileCloudAnalytics(std::filesystem::path file, uintmax_t maxBytes = AnalyticsFile::kDefaultMaxBytes);

    std::shared_ptr<CloudAnalyticsClient> GetOrCreateClient(const std::string& applicationId,
                                                            const CloudCredentials& credentials,
                                                            const std::string& region) override;

    /// Making a client throws while set, as an SDK without credentials would.
    void FailCredentials(bool fail) { _failCredentials = fail; }
    /// Recording throws while set.
    void FailRecording(bool fail) { *_failRecording = fail; }
    int ClientsMade() const { return int(_clients.size()); }
    const std::filesystem::path& Path() const { return _file->Path(); }

private:
    class Client;

    std::shared_ptr<AnalyticsFile> _file;
    std::map<std::string, std::shared_ptr<Client>> _clients;
    bool _failCredentials = false;
    std::shared_ptr<bool> _failRecording = std::make_shared<bool>(false); ///< shared with the clients
};

} // namespace zb::sandbox
