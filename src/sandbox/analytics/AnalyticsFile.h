#pragma once
/// AnalyticsFile: where the desktop stand-ins of the analytics services deliver: one JSON object a
/// line, appended to a file in the data folder. The file is capped: a line that would take it past
/// `maxBytes` first moves it to "<file>.1" (replacing an older one), so the two together stay below
/// twice the cap. Write failures are logged once and the events dropped, as a service would.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zb::sandbox {

class AnalyticsFile {
public:
    static constexpr uintmax_t kDefaultMaxBytes = 1 << 20;

    explicit AnalyticsFile(std::filesystem::path path, uintmax_t maxBytes = kDefaultMaxBytes);
    void AppendLine(std::string_view jsonObject);
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    uintmax_t _maxBytes;
    bool _failureLogged = false;
};

/// Appends `text` to `out` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace zb::sandbox
