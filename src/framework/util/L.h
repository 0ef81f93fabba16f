#pragma once
/// L: the framework's logging facade. Each call files a message under a category, which becomes the
/// log channel; an optional context object names what the message is about. Safe from any thread.
/// Information messages exist in development builds only.
#include <exception>
#include <string>
#include <string_view>

namespace zb {

class Object;

class L {
public:
    enum class LogType { LOG = 0, WARN = 1, ERROR = 2, EXCEPTION = 3 };

    static void i(std::string_view category, std::string_view msg, const Object* context = nullptr)
    {
#ifndef NDEBUG
        Print(category, msg, context, LogType::LOG);
#else
        (void)category, (void)msg, (void)context;
#endif
    }
    static void w(std::string_view category, std::string_view msg, const Object* context = nullptr)
    {
        Print(category, msg, context, LogType::WARN);
    }
    static void e(std::string_view category, std::string_view msg, const Object* context = nullptr)
    {
        Print(category, msg, context, LogType::ERROR);
    }
    /// Logs an exception; counts as a logged exception (tests fail on any).
    static void x(std::string_view category, const std::exception_ptr& exception, const Object* context = nullptr);
    /// EXCEPTION logs nothing here: exceptions go through x.
    static void Print(std::string_view category, std::string_view msg, const Object* context, LogType type);
    /// "[" + category + "] " + msg.
    static std::string FormatMessage(std::string_view category, std::string_view msg);
    /// Start-up hook: sets up the log before any scene code writes to it.
    static void Register();
};

/// A failure record: an error is present when its message is not empty.
class IError {
public:
    virtual ~IError() = default;
    virtual bool IsError() const = 0;
    virtual std::string ErrorMessage() const = 0;
};

class Error : public IError {
public:
    Error() = default;
    explicit Error(std::string message) : _errorMsg(std::move(message)) {}
    bool IsError() const override { return !_errorMsg.empty(); }
    std::string ErrorMessage() const override { return _errorMsg; }

    std::string _errorMsg;
};

} // namespace zb
