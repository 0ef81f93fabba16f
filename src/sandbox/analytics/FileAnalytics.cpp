/*
 * Turns each event into one hand-built JSON line and appends it to an AnalyticsFile. The engine
 * service answers with a result code, and can be scripted to refuse a number of events. The cloud
 * service hands out clients that write to one common file and throw on failure. Those clients also
 * share the failure flag with their maker, so switching it affects clients already handed out.
 */
#include "sandbox/analytics/FileAnalytics.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/Clock.h"

namespace zb::sandbox {
namespace {

// A value that is neither text nor an integer is written as null, which keeps its key and leaves
// the line valid JSON.
void AppendValue(std::string& out, const AnalyticsValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        AppendJsonString(out, *text);
    else if (const auto* number = std::get_if<int64_t>(&value))
        out += std::to_string(*number);
    else
        out += "null";
}

// Leaves the object open: callers add further members, each with a leading comma, and must write
// the closing brace.
std::string Head(std::string_view service)
{
    std::string line = "{\"service\":";
    AppendJsonString(line, service);
    line += ",\"received\":" + std::to_string(Clock::Current().UnixMillis());
    return line;
}

} // namespace

FileEngineAnalytics::FileEngineAnalytics(std::filesystem::path file, uintmax_t maxBytes)
    : _file(std::move(file), maxBytes)
{}

AnalyticsResult FileEngineAnalytics::CustomEvent(const std::string& name, const AnalyticsParameters& parameters)
{
    // Refusals are used up before anything is built. After a Refuse with count 2, two calls return
    // the set result and the third is written and returns Ok.
    if (_refusals > 0) {
        --_refusals;
        return _refusal;
    }
    std::string line = Head("engine");
    line += ",\"name\":";
    AppendJsonString(line, name);
    line += ",\"user_id\":";
    AppendJsonString(line, _userId);
    line += ",\"parameters\":{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i)
            line += ',';
        AppendJsonString(line, parameters[i].first);
        line += ':';
        AppendValue(line, parameters[i].second);
    }
    // The first brace closes the parameters, the second the object opened by Head.
    line += "}}";
    _file.AppendLine(line);
    return AnalyticsResult::Ok;
}

// Replaces what is left of an earlier refusal and does not add to it; a count of 0 ends the
// refusing.
void FileEngineAnalytics::Refuse(AnalyticsResult result, int count)
{
    _refusal = result;
    _refusals = count;
}

class FileCloudAnalytics::Client final : public CloudAnalyticsClient {
public:
    Client(std::shared_ptr<AnalyticsFile> file, std::string applicationId, std::shared_ptr<const bool> fail)
        : _file(std::move(file)), _applicationId(std::move(applicationId)), _fail(std::move(fail))
    {}

    void RecordEvent(const CloudEvent& event) override
    {
        // Read at every event through the shared pointer, so FailRecording takes effect without
        // making a new client.
        if (*_fail)
            throw std::runtime_error("the analytics service is unreachable");
        std::string line = Head("cloud");
        line += ",\"app\":";
        AppendJsonString(line, _applicationId);
        line += ",\"type\":";
        AppendJsonString(line, event.eventType);
        // The start time decides whether the session part is written; a session id without one is
        // left out.
        if (event.startTimestamp) {
            line += ",\"session\":{\"id\":";
            AppendJsonString(line, event.sessionId);
            line += ",\"start\":" + std::to_string(*event.startTimestamp) + "}";
        }
        line += ",\"attributes\":{";
        for (size_t i = 0; i < event.attributes.size(); ++i) {
            if (i)
                line += ',';
            AppendJsonString(line, event.attributes[i].first);
            line += ':';
            AppendJsonString(line, event.attributes[i].second);
        }
        line += "},\"metrics\":{";
        for (size_t i = 0; i < event.metrics.size(); ++i) {
            if (i)
                line += ',';
            AppendJsonString(line, event.metrics[i].first);
            // JSON has no form for NaN or infinity, so these become null, while 0.5 gives ":0.5".
            const double v = event.metrics[i].second;
            line += std::isfinite(v) ? fmt::format(":{}", v) : std::string(":null");
        }
        line += "}}";
        _file->AppendLine(line);
    }

private:
    std::shared_ptr<AnalyticsFile> _file;
    std::string _applicationId;
    std::shared_ptr<const bool> _fail;
};

FileCloudAnalytics::FileCloudAnalytics(std::filesystem::path file, uintmax_t maxBytes)
    : _file(std::make_shared<AnalyticsFile>(std::move(file), maxBytes))
{}

std::shared_ptr<CloudAnalyticsClient> FileCloudAnalytics::GetOrCreateClient(const std::string& applicationId,
                                                                            const CloudCredentials& credentials,
                                                                            const std::string& region)
{
    // Thrown before the map is touched, so a failed call does not raise ClientsMade. While the
    // flag is set, clients made earlier cannot be fetched either.
    if (_failCredentials)
        throw std::runtime_error("no credentials for the identity pool " + credentials.identityPoolId);
    // The application id alone is the key: a second call with the same id gets the first client,
    // whatever credentials or region it passes.
    auto& client = _clients[applicationId];
    if (!client)
        client = std::make_shared<Client>(_file, applicationId, _failRecording);
    return client;
}

} // namespace zb::sandbox
