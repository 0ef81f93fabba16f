#pragma once
// Running scripts for the tests: the result's type keyword and its text as C# prints it.
#include <string>

#include "framework/reflection/Value.h"
#include "framework/reflection/ValueConversion.h"
#include "interpreter/CSharpParser.h"
#include "interpreter/InterpreterTypes.h"
#include "interpreter/ScriptError.h"
#include "interpreter/SharedNodeFunctions.h"
#include "platform/Clock.h"

namespace zb::test {

/// A clock that moves one millisecond each time it is read, so that loop limits expire after a
/// fixed number of passes, without waiting.
class TickingClock final : public Clock {
public:
    double SteadySeconds() const override { return _seconds += 0.001; }
    int64_t UnixMillis() const override { return 0; }

private:
    mutable double _seconds = 0;
};

struct ScriptOutcome {
    std::string type; ///< the keyword, or "error"
    std::string text; ///< the printed value, or the error's message
};

inline std::string TypeKeyword(const Value& value)
{
    switch (value.Kind()) {
    case ValueKind::Null:
        return "null";
    case ValueKind::Bool:
        return "bool";
    case ValueKind::Char:
        return "char";
    case ValueKind::Int8:
        return "sbyte";
    case ValueKind::UInt8:
        return "byte";
    case ValueKind::Int16:
        return "short";
    case ValueKind::UInt16:
        return "ushort";
    case ValueKind::Int32:
        return "int";
    case ValueKind::UInt32:
        return "uint";
    case ValueKind::Int64:
        return "long";
    case ValueKind::UInt64:
        return "ulong";
    case ValueKind::Float:
        return "float";
    case ValueKind::Double:
        return "double";
    case ValueKind::Decimal:
        return "decimal";
    case ValueKind::String:
        return "string";
    default: {
        const TypeInfo* t = ReflectionUtil::RuntimeType(value);
        return t ? t->name : "?";
    }
    }
}

inline std::string PrintedValue(const Value& value)
{
    if (const TypeInfo* t = interpreter::TypeFromValue(value))
        return t->FullName();
    return interpreter::SharedNodeFunctions::ValueText(value);
}

inline ScriptOutcome RunScript(const std::string& source)
{
    try {
        interpreter::ScriptFunction f = interpreter::CSharpCompiler::Compile(source);
        Value result = f();
        return {TypeKeyword(result), PrintedValue(result)};
    } catch (const interpreter::ScriptError& e) {
        return {"error", e.what()};
    } catch (const std::exception& e) {
        return {"error", std::string("host error: ") + e.what()};
    }
}

} // namespace zb::test
