/*
 * Turns failures into script exception objects and carries them through C++ code as throws of
 * ScriptError. Throw builds a ScriptException through Make and wraps it; From goes the other way
 * and maps a caught C++ exception to such an object, while a ScriptError hands back the very
 * object it carries. ErrorType resolves a kind to its type.
 */
#include "interpreter/ScriptError.h"

#include <new>

#include "interpreter/InterpreterTypes.h"

namespace zb::interpreter {

// A null type falls back to the one of ErrorKind::Exception, because GetTypeInfo dereferences
// _type without a test.
ScriptException::ScriptException(const TypeInfo* type, std::string message, std::string paramName)
    : _type(type ? type : ErrorType(ErrorKind::Exception)),
      _message(std::move(message)),
      _paramName(std::move(paramName))
{}

std::shared_ptr<ScriptException> ScriptException::Make(ErrorKind kind, std::string message, std::string paramName)
{
    return std::make_shared<ScriptException>(ErrorType(kind), std::move(message), std::move(paramName));
}

std::shared_ptr<ScriptException> ScriptException::From(const std::exception_ptr& error)
{
    try {
        // The order of the handlers matters: std::invalid_argument and std::out_of_range derive
        // from std::logic_error, so behind it they would come out as InvalidOperation.
        std::rethrow_exception(error);
    } catch (const ScriptError& e) {
        return e.Exception();
    } catch (const std::invalid_argument& e) {
        return Make(ErrorKind::Argument, e.what());
    } catch (const std::out_of_range& e) {
        return Make(ErrorKind::ArgumentOutOfRange, e.what());
    } catch (const std::overflow_error& e) {
        return Make(ErrorKind::Overflow, e.what());
    } catch (const std::logic_error& e) {
        return Make(ErrorKind::InvalidOperation, e.what());
    } catch (const std::bad_alloc&) {
        throw; // out of memory is no script error
    } catch (const std::exception& e) {
        return Make(ErrorKind::Exception, e.what());
    } catch (...) {
        return Make(ErrorKind::Exception, "an unknown error");
    }
}

ScriptError::ScriptError(std::shared_ptr<ScriptException> exception) : _exception(std::move(exception))
{
    // The copy keeps the pointer from what() valid as long as this error lives; without an
    // exception object the text is empty.
    _what = _exception ? _exception->Message() : std::string();
}

bool ScriptError::Is(ErrorKind kind) const
{
    return _exception && ErrorType(kind)->IsAssignableFrom(&_exception->GetTypeInfo());
}

void Throw(ErrorKind kind, std::string message, std::string paramName)
{
    throw ScriptError(ScriptException::Make(kind, std::move(message), std::move(paramName)));
}

void ThrowOutOfMemory()
{
    Throw(ErrorKind::OutOfMemory, "Insufficient memory to continue the execution of the program.");
}

} // namespace zb::interpreter
