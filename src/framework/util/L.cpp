/*
 * Forwards messages and exceptions to Log. Print picks the level from its type and adds the
 * context's name to the text, while x passes that name separately, empty when there is no context.
 */
#include "framework/util/L.h"

#include "engine/scene/Object.h"
#include "platform/Log.h"

namespace zb {
namespace {

std::string WithContext(std::string_view msg, const Object* context)
{
    // Message "opened" with a context named Door becomes "opened (Door)".
    std::string text(msg);
    if (context)
        text += " (" + context->Name() + ")";
    return text;
}

} // namespace

void L::x(std::string_view category, const std::exception_ptr& exception, const Object* context)
{
    // Rethrowing a null exception_ptr is undefined, so an empty one logs nothing.
    if (!exception)
        return;
    try {
        // Rethrowing makes the stored exception the current one inside the handler, whatever its
        // type.
        std::rethrow_exception(exception);
    } catch (...) {
        Log::CurrentException(category, context ? context->Name() : std::string_view{});
    }
}

void L::Print(std::string_view category, std::string_view msg, const Object* context, LogType type)
{
    switch (type) {
    case LogType::LOG:
        Log::Write(LogLevel::Info, category, WithContext(msg, context));
        break;
    case LogType::WARN:
        Log::Write(LogLevel::Warning, category, WithContext(msg, context));
        break;
    case LogType::ERROR:
        Log::Write(LogLevel::Error, category, WithContext(msg, context));
        break;
    case LogType::EXCEPTION:
        break;
    }
}

std::string L::FormatMessage(std::string_view category, std::string_view msg)
{
    return "[" + std::string(category) + "] " + std::string(msg);
}

void L::Register()
{
    Log::Write(LogLevel::Debug, "L", "logging ready");
}

} // namespace zb
