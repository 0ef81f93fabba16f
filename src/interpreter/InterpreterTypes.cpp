/*
 * Resolves the types the interpreter needs from the type registry, adding those that are not there
 * yet, and wraps types and coroutine handles as script values. A single Holder does all lookups in
 * its constructor on first access; afterwards the accessors only read its stored pointers. Base
 * types have to be resolved before the types derived from them, which fixes the order inside the
 * constructor.
 */
#include "interpreter/InterpreterTypes.h"

#include "framework/reflection/TypeRegistry.h"
#include "interpreter/ScriptError.h"

namespace zb::interpreter {
namespace {

// A type already registered under the full name, such as "System.Enum", is returned unchanged, and
// the kind, base and abstract flag given here are then ignored. Callers keep the returned pointer,
// so it has to stay valid in the registry.
const TypeInfo* AddOrFind(std::string name, std::string nameSpace, TypeKind kind, const TypeInfo* base,
                          bool isAbstract = false)
{
    auto& registry = TypeRegistry::Get();
    std::string full = nameSpace.empty() ? name : nameSpace + "." + name;
    if (const TypeInfo* found = registry.Exact(full))
        return found;
    TypeInfo info;
    info.name = std::move(name);
    info.nameSpace = std::move(nameSpace);
    info.kind = kind;
    info.base = base;
    info.isAbstract = isAbstract;
    return &registry.AddType(std::move(info), TypeRegistry::kCoreUnit);
}

struct ErrorTypeEntry {
    const char* name;
    ErrorKind base;
};

// In ErrorKind order; the first entry's base is unused.
constexpr ErrorTypeEntry kErrorTypes[] = {
    {"Exception", ErrorKind::Exception},
    {"SystemException", ErrorKind::Exception},
    {"ArgumentException", ErrorKind::SystemException},
    {"ArgumentNullException", ErrorKind::Argument},
    {"ArgumentOutOfRangeException", ErrorKind::Argument},
    {"InvalidOperationException", ErrorKind::SystemException},
    {"InvalidCastException", ErrorKind::SystemException},
    {"NullReferenceException", ErrorKind::SystemException},
    {"TimeoutException", ErrorKind::SystemException},
    {"NotSupportedException", ErrorKind::SystemException},
    {"StackOverflowException", ErrorKind::SystemException},
    {"ArithmeticException", ErrorKind::SystemException},
    {"OverflowException", ErrorKind::Arithmetic},
    {"DivideByZeroException", ErrorKind::Arithmetic},
    {"FormatException", ErrorKind::SystemException},
    {"OutOfMemoryException", ErrorKind::SystemException},
};
// Catches an error kind added without a table row. It compares only the counts, so rows in the
// wrong order would still compile.
static_assert(std::size(kErrorTypes) == size_t(ErrorKind::Count));

struct Holder {
    InterpreterTypes types;
    const TypeInfo* errors[size_t(ErrorKind::Count)];

    Holder()
    {
        auto& r = TypeRegistry::Get();
        auto& t = types;
        t.object = &r.ObjectType();
        t.voidType = &r.VoidType();
        t.boolType = &r.Primitive(TypeCode::Boolean);
        t.charType = &r.Primitive(TypeCode::Char);
        t.sbyteType = &r.Primitive(TypeCode::SByte);
        t.byteType = &r.Primitive(TypeCode::Byte);
        t.shortType = &r.Primitive(TypeCode::Int16);
        t.ushortType = &r.Primitive(TypeCode::UInt16);
        t.intType = &r.Primitive(TypeCode::Int32);
        t.uintType = &r.Primitive(TypeCode::UInt32);
        t.longType = &r.Primitive(TypeCode::Int64);
        t.ulongType = &r.Primitive(TypeCode::UInt64);
        t.floatType = &r.Primitive(TypeCode::Single);
        t.doubleType = &r.Primitive(TypeCode::Double);
        t.decimalType = &r.Primitive(TypeCode::Decimal);
        t.dateTimeType = &r.Primitive(TypeCode::DateTime);
        t.stringType = &r.StringType();
        // The object type must be set before this point, since it is passed as the base from here
        // on.
        t.enumBase = AddOrFind("Enum", "System", TypeKind::Class, t.object, true);
        t.typeType = AddOrFind("Type", "System", TypeKind::Class, t.object, true);
        t.enumerable = AddOrFind("IEnumerable", "System.Collections", TypeKind::Interface, nullptr, true);
        t.node = AddOrFind("Node", "Zentho.Framework.Internal.Interpreter", TypeKind::Class, t.object, true);
        t.handle = AddOrFind("CoroutineHandle", "Zentho.Framework", TypeKind::Class, t.object);
        // Each base must stand earlier in the table than the types derived from it, because its
        // pointer is read from the part of the array already filled. OverflowException, at index
        // 12, takes its base from index 11, ArithmeticException.
        for (size_t i = 0; i < size_t(ErrorKind::Count); ++i) {
            const TypeInfo* base = i == 0 ? t.object : errors[size_t(kErrorTypes[i].base)];
            errors[i] = AddOrFind(kErrorTypes[i].name, "System", TypeKind::Class, base);
        }
        t.exception = errors[0];
    }
};

// The static is built once, even when several threads arrive together. The Holder constructor must
// not call back into this function, as its own initialization would still be running.
Holder& H()
{
    static Holder holder;
    return holder;
}

} // namespace

const InterpreterTypes& InterpreterTypes::Get()
{
    return H().types;
}

// The kind is used as an index without a check, so it must be below ErrorKind::Count.
const TypeInfo* ErrorType(ErrorKind kind)
{
    return H().errors[size_t(kind)];
}

// A null type gives an empty value. Every other call creates a new object, so two values for the
// same type are separate objects that share one TypeInfo.
Value MakeTypeValue(const TypeInfo* type)
{
    if (!type)
        return Value();
    return Value(std::shared_ptr<Reflected>(std::make_shared<TypeObject>(type)));
}

// The kind is tested before the object is read, and the cast then rejects objects that are not
// type objects; both cases give null.
const TypeInfo* TypeFromValue(const Value& value)
{
    if (value.Kind() != ValueKind::Object)
        return nullptr;
    auto* t = dynamic_cast<const TypeObject*>(value.Object().get());
    return t ? t->Type() : nullptr;
}

CoroutineHandle HandleFromValue(const Value& value)
{
    if (value.Kind() != ValueKind::Object)
        return nullptr;
    auto* h = dynamic_cast<const HandleObject*>(value.Object().get());
    return h ? h->Handle() : nullptr;
}

} // namespace zb::interpreter
