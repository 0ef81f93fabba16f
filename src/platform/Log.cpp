#include "platform/Log.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace zb::Log {
namespace {

struct Sinks {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console = spdlog::stderr_color_mt("zorbenna");
    std::shared_ptr<spdlog::logger> file;
    std::atomic<int> level{int(LogLevel::Info)};
    std::atomic<int> exceptions{0};

    Sinks() { console->set_pattern("%H:%M:%S.%e %^%l%$ %v"); }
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

} // namespace

void Write(LogLevel level, std::string_view channel, std::string_view message)
{
    Sinks& s = State();
    if (int(level) < s.level.load())
        return;
    std::lock_guard lock(s.mutex);
    s.console->log(ToSpd(level), "[{}] {}", channel, message);
    if (s.file)
        s.file->log(ToSpd(level), "[{}] {}", channel, message);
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

void SetFile(std::string_view path)
{
    Sinks& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file)
        spdlog::drop("zorbenna-file");
    s.file.reset();
    if (!path.empty()) {
        s.file = spdlog::basic_logger_mt("zorbenna-file", std::string(path), true);
        s.file->set_pattern("%H:%M:%S.%e %l %v");
        s.file->flush_on(spdlog::level::info);
    }
}

int ExceptionCount()
{
    return State().exceptions.load();
}

} // namespace zb::Log
