#pragma once
/// The registered types that the interpreter names: the built-in ones, the enumeration base type,
/// type objects, the non-generic enumerable interface, the exception types and the interpreter's
/// own node type (which scripts may never hold or cast to). Made on first use.
#include <memory>

#include "framework/reflection/TypeInfo.h"
#include "framework/routines/CoroutineHandle.h"

namespace zb::interpreter {

struct InterpreterTypes {
    const TypeInfo *object, *voidType, *boolType, *charType, *sbyteType, *byteType, *shortType, *ushortType, *intType,
        *uintType, *longType, *ulongType, *floatType, *doubleType, *decimalType, *dateTimeType, *stringType;
    const TypeInfo* enumBase;   ///< "System.Enum"
    const TypeInfo* typeType;   ///< "System.Type"
    const TypeInfo* enumerable; ///< "System.Collections.IEnumerable"
    const TypeInfo* node;       ///< the interpreter's node base type
    const TypeInfo* handle;     ///< a coroutine handle as a script value
    const TypeInfo* exception;  ///< "System.Exception"

    static const InterpreterTypes& Get();
};

/// A type as a script value (what typeof gives).
class TypeObject final : public Reflected {
public:
    explicit TypeObject(const TypeInfo* type) : _type(type) {}
    const TypeInfo& GetTypeInfo() const override { return *InterpreterTypes::Get().typeType; }
    const TypeInfo* Type() const { return _type; }

private:
    const TypeInfo* _type;
};

/// The handle of a suspended run as a script value; what Node::Run returns after a yield.
class HandleObject final : public Reflected {
public:
    explicit HandleObject(CoroutineHandle handle) : _handle(std::move(handle)) {}
    const TypeInfo& GetTypeInfo() const override { return *InterpreterTypes::Get().handle; }
    const CoroutineHandle& Handle() const { return _handle; }

private:
    CoroutineHandle _handle;
};

Value MakeTypeValue(const TypeInfo* type);
/// The type held by a type value, or null.
const TypeInfo* TypeFromValue(const Value& value);
/// The handle held by a value that Node::Run returned, or a null handle.
CoroutineHandle HandleFromValue(const Value& value);

} // namespace zb::interpreter
