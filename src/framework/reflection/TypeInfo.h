#pragma once
/// What the type registry knows of one type: names, unit, kind, base and interfaces, generic
/// definition and arguments, type code, enumeration members, fields with their marks, a
/// constructor without arguments, methods and conversion operators. Filled by TypeRegistry only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/reflection/Record.h"
#include "framework/reflection/Value.h"

namespace zb {

struct TypeInfo;
struct Unit;

/// Classification used by the numeric rules of value conversion; 17 is unused.
enum class TypeCode : int {
    Empty = 0,
    Object = 1,
    DBNull = 2,
    Boolean = 3,
    Char = 4,
    SByte = 5,
    Byte = 6,
    Int16 = 7,
    UInt16 = 8,
    Int32 = 9,
    UInt32 = 10,
    Int64 = 11,
    UInt64 = 12,
    Single = 13,
    Double = 14,
    Decimal = 15,
    DateTime = 16,
    String = 18
};

enum class TypeKind { Class, Struct, Interface, Enum, Primitive, Array, Delegate, Void };

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr; ///< declared type
    FieldMark marks = FieldMark::None;
    const TypeInfo* owner = nullptr;
    /// Reads the field of an object of the owner's type (or a derived one) as a Value.
    std::function<Value(const Reflected&)> get;
    /// Writes a Value whose kind fits the declared type; false when the platform refuses it.
    std::function<bool(Reflected&, const Value&)> set;
};

struct MethodInfo {
    std::string name;
    bool isStatic = false;
    bool isGeneric = false;
    const TypeInfo* owner = nullptr;
    const TypeInfo* result = nullptr; ///< the void type when there is none
    std::vector<const TypeInfo*> parameters;
    /// Calls the method; `target` is null for a static one. Arguments match `parameters`.
    std::function<Value(Reflected* target, std::vector<Value>& args)> invoke;
};

struct EnumMember {
    std::string name;
    int64_t value = 0;
};

struct TypeInfo {
    std::string name;      ///< short name; a generic one ends in "`" and its arity
    std::string nameSpace; ///< may be empty
    const TypeInfo* declaring = nullptr;
    const Unit* unit = nullptr;
    TypeKind kind = TypeKind::Class;
    TypeCode code = TypeCode::Object;
    bool isAbstract = false;
    bool flagsEnum = false;
    FieldMark marks = FieldMark::None;          ///< marks of the type itself
    FieldMark inheritedMarks = FieldMark::None; ///< those of `marks` that derived types inherit
    const TypeInfo* base = nullptr;
    std::vector<const TypeInfo*> interfaces; ///< declared on this type; see AllInterfaces
    const TypeInfo* genericDefinition = nullptr;
    std::vector<const TypeInfo*> genericArguments;
    int genericArity = 0;              ///< number of type parameters of a definition
    const TypeInfo* element = nullptr; ///< an array's element type, an enumeration's underlying type
    std::function<std::shared_ptr<Reflected>()> construct; ///< empty when it has none
    std::vector<FieldInfo> fields;                         ///< own instance fields in declaration order
    std::vector<MethodInfo> methods;                       ///< own public methods, statics included
    std::vector<MethodInfo> operators;                     ///< own "op_Implicit" / "op_Explicit" methods
    std::vector<EnumMember> enumMembers;
    /// Delegate types: parameters and result of their "Invoke".
    std::vector<const TypeInfo*> invokeParameters;
    const TypeInfo* invokeResult = nullptr;
    bool hasInvoke = false;

    std::string FullName() const;
    bool IsGenericType() const { return genericDefinition != nullptr || genericArity > 0; }
    bool IsGenericDefinition() const { return genericArity > 0 && genericDefinition == nullptr; }
    bool ContainsGenericParameters() const;
    bool IsValueType() const;
    bool IsClass() const { return kind == TypeKind::Class || kind == TypeKind::Array || kind == TypeKind::Delegate; }
    bool IsEnum() const { return kind == TypeKind::Enum; }
    bool IsInterface() const { return kind == TypeKind::Interface; }
    bool IsArray() const { return kind == TypeKind::Array; }
    /// Whether a value of `other` may be stored in a variable of this type.
    bool IsAssignableFrom(const TypeInfo* other) const;
    bool Implements(const TypeInfo* iface) const;
    std::vector<const TypeInfo*> AllInterfaces() const;
    /// A fixed 32-bit hash of the full name.
    uint32_t HashCode() const;
    /// Stored-or-not fields in store order: own fields, then each base's, nearest first.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    const EnumMember* FindEnumMember(std::string_view memberName) const;
    const EnumMember* FindEnumValue(int64_t value) const;
};

/// A separately built unit of types (the program's own code, the engine, the core library).
struct Unit {
    std::string name;
    std::string version = "1.0.0.0";
    std::vector<std::string> references;
    std::vector<const TypeInfo*> types; ///< declaration order, nested types included
    std::string DisplayName() const { return name + ", Version=" + version + ", Culture=neutral, PublicKeyToken=null"; }
};

} // namespace zb
