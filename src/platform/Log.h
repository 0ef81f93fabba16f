#pragma once
/// The process log, with channels ("engine", "render", "net", ...). Messages are formatted by the
/// caller; a text from a table or the server is passed as an argument, never as the format.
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
/// Also append to this file (created or truncated); empty closes it.
void SetFile(std::string_view path);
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
