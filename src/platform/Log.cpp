#include "platform/Log.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace zb::Log {
namespace {

constexpr int64_t kRepeatWindowMs = 1000;
constexpr int kRepeatsAWindow = 5;
constexpr size_t kTrackedLines = 1024; ///< lines beyond these are written without a repeat count

int64_t SteadyMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

/// How often one line came lately: the window it was first seen in and what was held back since.
struct Repeats {
    int64_t windowStart = 0;
    int written = 0;
    long heldBack = 0;
};

/// The log file: appended to, and moved to "<file>.1" (replacing an older one) before a line
/// would take it past its cap.
struct LogFile {
    std::FILE* file = nullptr;
    std::string path;
    uintmax_t maxBytes = kDefaultMaxFileBytes;
    uintmax_t size = 0;

    void Close()
    {
        if (file)
            std::fclose(file);
        file = nullptr;
        path.clear();
    }
    bool Open(const std::string& at, uintmax_t cap, std::string& error)
    {
        std::FILE* opened = std::fopen(at.c_str(), "ae");
        if (!opened) {
            error = std::error_code(errno, std::generic_category()).message();
            return false;
        }
        Close();
        file = opened;
        path = at;
        maxBytes = cap;
        std::error_code ec;
        size = std::filesystem::file_size(path, ec);
        if (ec)
            size = 0;
        return true;
    }
    void Append(const std::string& line)
    {
        if (!file)
            return;
        if (size > 0 && size + line.size() > maxBytes) {
            std::fclose(file);
            std::error_code ec;
            std::filesystem::rename(path, path + ".1", ec);
            file = std::fopen(path.c_str(), "ae");
            size = 0;
            if (!file)
                return;
        }
        size += std::fwrite(line.data(), 1, line.size(), file);
        std::fflush(file);
    }
};

struct Sinks {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console = spdlog::stderr_color_mt("zorbenna");
    LogFile file;
    std::unordered_map<std::string, Repeats> repeats;
    int64_t lastSweep = 0;
    int64_t (*now)() = SteadyMillis;
    std::atomic<int> level{int(LogLevel::Info)};
    std::atomic<int> exceptions{0};

    Sinks() { console->set_pattern("%H:%M:%S.%e %^%l%$ %v"); }
    ~Sinks() { file.Close(); }
};

Sinks& State()
{
    static Sinks sinks;
    return sinks;
}

spdlog::level::level_enum ToSpd(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

/// The wall-clock time of day as "14:03:07.250".
std::string TimeOfDay()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const time_t seconds = system_clock::to_time_t(now);
    tm local{};
    localtime_r(&seconds, &local);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec, millis);
}

/// Where a text may be cut: never inside a UTF-8 character.
size_t CharacterBoundary(std::string_view text, size_t at)
{
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

void Emit(Sinks& s, LogLevel level, std::string_view channel, std::string_view line)
{
    s.console->log(ToSpd(level), "[{}] {}", channel, line);
    if (s.file.file)
        s.file.Append(fmt::format("{} {} [{}] {}\n", TimeOfDay(), LevelName(level), channel, line));
}

void EmitHeldBack(Sinks& s, const std::string& key, long count)
{
    // The key is the level's digit, the channel, a tab and the line.
    const size_t tab = key.find('\t');
    Emit(s, LogLevel(key[0] - '0'), std::string_view(key).substr(1, tab - 1),
         fmt::format("(repeated {} more times) {}", count, std::string_view(key).substr(tab + 1)));
}

/// Says how often the lines held back came since, and forgets the lines whose window has passed
/// (with `all`, every line).
void Sweep(Sinks& s, int64_t now, bool all = false)
{
    s.lastSweep = now;
    for (auto it = s.repeats.begin(); it != s.repeats.end();) {
        if (!all && now - it->second.windowStart < kRepeatWindowMs) {
            ++it;
            continue;
        }
        if (it->second.heldBack > 0)
            EmitHeldBack(s, it->first, it->second.heldBack);
        it = s.repeats.erase(it);
    }
}

/// Whether this line may be written now; a line that came too often lately is counted instead.
bool MayWrite(Sinks& s, LogLevel level, std::string_view channel, const std::string& line)
{
    const int64_t now = s.now();
    if (now - s.lastSweep >= kRepeatWindowMs)
        Sweep(s, now);
    std::string key = fmt::format("{}{}\t{}", int(level), channel, line);
    auto it = s.repeats.find(key);
    if (it == s.repeats.end()) {
        if (s.repeats.size() < kTrackedLines)
            s.repeats.emplace(std::move(key), Repeats{now, 1, 0});
        return true;
    }
    Repeats& r = it->second;
    if (now - r.windowStart >= kRepeatWindowMs) {
        if (r.heldBack > 0)
            EmitHeldBack(s, it->first, r.heldBack);
        r = {now, 1, 0};
        return true;
    }
    if (r.written < kRepeatsAWindow) {
        ++r.written;
        return true;
    }
    ++r.heldBack;
    return false;
}

} // namespace

std::string Printable(std::string_view text, size_t maxBytes)
{
    const bool cut = text.size() > maxBytes;
    const std::string_view shown = cut ? text.substr(0, CharacterBoundary(text, maxBytes)) : text;
    std::string out;
    out.reserve(shown.size() + 32);
    for (const char c : shown) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (u < 0x20 || u == 0x7F)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    if (cut)
        out += fmt::format("... ({} bytes in all)", text.size());
    return out;
}

void Write(LogLevel level, std::string_view channel, std::string_view message)
{
    Sinks& s = State();
    if (int(level) < s.level.load())
        return;
    const std::string line = Printable(message);
    std::lock_guard lock(s.mutex);
    // Warnings and errors are what outside input makes; the game's own lines come as often as it says.
    if (level < LogLevel::Warning || MayWrite(s, level, channel, line))
        Emit(s, level, channel, line);
}

void CurrentException(std::string_view channel, std::string_view where)
{
    State().exceptions.fetch_add(1);
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Write(LogLevel::Error, channel, fmt::format("exception in {}: {}", where, what));
}

void SetLevel(LogLevel level)
{
    State().level = int(level);
    State().console->set_level(spdlog::level::debug);
}

void SetFile(std::string_view path, uintmax_t maxBytes)
{
    Sinks& s = State();
    std::lock_guard lock(s.mutex);
    Sweep(s, s.now(), true); // what was held back goes to the file that saw the lines
    s.file.Close();
    if (path.empty())
        return;
    const std::string at(path);
    std::error_code ec;
    if (std::filesystem::is_regular_file(at, ec))
        std::filesystem::rename(at, at + ".1", ec); // the last run's log, kept for after a crash
    std::string error;
    if (!s.file.Open(at, maxBytes, error)) {
        std::fprintf(stderr, "zorbenna: cannot write the log %s (%s); playing on without it\n", at.c_str(),
                     error.c_str());
        s.console->warn("[log] cannot write {}; the log goes to standard error only", Printable(at));
    }
}

void SetRepeatClock(int64_t (*millis)())
{
    Sinks& s = State();
    std::lock_guard lock(s.mutex);
    s.now = millis ? millis : SteadyMillis;
    s.repeats.clear();
    s.lastSweep = 0;
}

int ExceptionCount()
{
    return State().exceptions.load();
}

} // namespace zb::Log
