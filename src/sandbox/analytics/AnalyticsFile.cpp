/*
 * Opens, appends and closes the file for each line, moving a full file aside first, and offers the
 * string escaping needed to build such lines.
 */
#include "sandbox/analytics/AnalyticsFile.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/Log.h"

namespace zb::sandbox {

AnalyticsFile::AnalyticsFile(std::filesystem::path path, uintmax_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes)
{}

void AnalyticsFile::AppendLine(std::string_view jsonObject)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(_path, error);
    // The 1 counts the newline. With a cap of 100 and 90 bytes present, a 9-byte object still fits
    // and a 10-byte one moves the file. A file that does not exist yet sets `error` and skips the
    // move.
    if (!error && size + jsonObject.size() + 1 > _maxBytes) {
        std::filesystem::path older = _path;
        older += ".1";
        std::filesystem::rename(_path, older, error);
    }
    std::ofstream out(_path, std::ios::app | std::ios::binary);
    out << jsonObject << '\n';
    // Flushing brings buffered write errors into the stream state before it is tested.
    out.flush();
    if (!out && !_failureLogged) {
        _failureLogged = true;
        Log::Warn("analytics", "cannot write {}; events are dropped", _path.string());
    }
}

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace zb::sandbox
