#pragma once
/// The process log, with channels ("engine", "render", "net", ...). Messages are formatted by the
/// caller; a text from a table or the server is passed as an argument, never as the format.
///
/// Whatever a message holds, it is written as one line of bounded length: control characters are
/// escaped and a long message is cut with its length (see Printable), so a text from outside can
/// neither forge a line nor flood one. The same warning or error comes at most five times a second;
/// the rest are counted, and the count is written once the second has passed. The file is capped.
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace zb {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {

void Write(LogLevel level, std::string_view channel, std::string_view message);
/// Logs the exception being handled (call inside a catch block), with where it was caught.
void CurrentException(std::string_view channel, std::string_view where);
/// Lowest level written; tests raise it to keep their output short.
void SetLevel(LogLevel level);
constexpr uintmax_t kDefaultMaxFileBytes = 4 << 20;
constexpr size_t kMaxMessageBytes = 4096;

/// Also append to this file; empty closes it. A file already there (the last run's log) moves to
/// "<file>.1" first, replacing an older one; a line that would take the file past `maxBytes` moves it
/// there too, so the two stay below twice the cap. A file that cannot be written is said on standard
/// error and the log goes on without it.
void SetFile(std::string_view path, uintmax_t maxBytes = kDefaultMaxFileBytes);
/// The text as the log writes it: "\n", "\t", "\\" and "\x1b" for control characters, cut on a
/// character boundary after `maxBytes` with "... (N bytes in all)".
std::string Printable(std::string_view text, size_t maxBytes = kMaxMessageBytes);
/// Tests pace the repeat count by their own clock (milliseconds); null restores the steady clock.
void SetRepeatClock(int64_t (*millis)());
/// Counts exceptions logged through CurrentException since the start; tests fail on any.
int ExceptionCount();

template <class... A>
void Debug(std::string_view channel, fmt::format_string<A...> f, A&&... args)
{
    Write(LogLevel::Debug, channel, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Info(std::string_view channel, fmt::format_string<A...> f, A&&... args)
{
    Write(LogLevel::Info, channel, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Warn(std::string_view channel, fmt::format_string<A...> f, A&&... args)
{
    Write(LogLevel::Warning, channel, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void Error(std::string_view channel, fmt::format_string<A...> f, A&&... args)
{
    Write(LogLevel::Error, channel, fmt::format(f, std::forward<A>(args)...));
}

} // namespace Log
} // namespace zb
