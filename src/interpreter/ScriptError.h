#pragma once
/// Errors of the interpreter are exceptions of the standard kinds with exact messages. A script
/// sees them as objects of registered exception types ("System.InvalidCastException", ...), so that
/// a catch can test their type and a throw statement can raise one; C++ code sees a ScriptError.
/// Errors raised by host functions reach scripts as the nearest kind (ScriptException::From).
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/reflection/TypeInfo.h"

namespace zb::interpreter {

enum class ErrorKind {
    Exception,
    SystemException,
    Argument,
    ArgumentNull,
    ArgumentOutOfRange,
    InvalidOperation,
    InvalidCast,
    NullReference,
    Timeout,
    NotSupported,
    StackOverflow,
    Arithmetic,
    Overflow,
    DivideByZero,
    Format,
    OutOfMemory,
    Count
};

/// An exception object as a script value.
class ScriptException final : public Reflected {
public:
    ScriptException(const TypeInfo* type, std::string message, std::string paramName = {});

    const TypeInfo& GetTypeInfo() const override { return *_type; }
    const std::string& Message() const { return _message; }
    const std::string& ParamName() const { return _paramName; }
    const std::shared_ptr<ScriptException>& Inner() const { return _inner; }
    void SetInner(std::shared_ptr<ScriptException> inner) { _inner = std::move(inner); }

    static std::shared_ptr<ScriptException> Make(ErrorKind kind, std::string message, std::string paramName = {});
    /// The script object of any caught exception: a ScriptError's own, else one of the nearest kind.
    static std::shared_ptr<ScriptException> From(const std::exception_ptr& error);

private:
    const TypeInfo* _type;
    std::string _message;
    std::string _paramName;
    std::shared_ptr<ScriptException> _inner;
};

class ScriptError : public std::exception {
public:
    explicit ScriptError(std::shared_ptr<ScriptException> exception);
    const char* what() const noexcept override { return _what.c_str(); }
    const std::shared_ptr<ScriptException>& Exception() const { return _exception; }
    /// Whether the error is of that kind or one derived from it.
    bool Is(ErrorKind kind) const;

private:
    std::shared_ptr<ScriptException> _exception;
    std::string _what;
};

[[noreturn]] void Throw(ErrorKind kind, std::string message, std::string paramName = {});
/// The error of a script that wants more memory than a run may have.
[[noreturn]] void ThrowOutOfMemory();
/// Texts longer than this are not made: making one raises the out-of-memory error.
constexpr size_t kMaxScriptStringLength = size_t(1) << 20;
const TypeInfo* ErrorType(ErrorKind kind);

} // namespace zb::interpreter
