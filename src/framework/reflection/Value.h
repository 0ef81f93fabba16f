#pragma once
/// One dynamically typed value that keeps its exact kind: an int32 never turns into a double and
/// a float never into seconds by accident. Lists, maps and objects are held by shared reference,
/// like objects of a managed language; Clone() copies lists and maps deeply.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "framework/reflection/DateTime.h"
#include "framework/reflection/Decimal.h"
#include "framework/reflection/OrderedMap.h"

namespace zb {

struct TypeInfo;
struct MethodInfo;

/// Base of every object that the type registry describes and a Value can hold.
class Reflected {
public:
    virtual ~Reflected() = default;
    virtual const TypeInfo& GetTypeInfo() const = 0;
};

/// The no-value marker that a failed conversion leaves behind.
struct NoValue {
    bool operator==(const NoValue&) const = default;
};

/// A member of a registered enumeration (or a number without a member).
struct EnumValue {
    const TypeInfo* type = nullptr;
    int64_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

class Value;
using ValueList = std::vector<Value>;
using ValueMap = OrderedMap<std::string, Value>;

/// A bound callable: a delegate or adapter of a registered delegate type.
struct DelegateValue {
    const TypeInfo* type = nullptr;     ///< the delegate type (or the adapter's own type)
    const MethodInfo* method = nullptr; ///< the method it calls, when it calls one
    std::shared_ptr<Reflected> target;  ///< the bound receiver, if any
    std::function<Value(std::vector<Value>&)> call;
};

enum class ValueKind {
    Null,
    NoValue,
    Bool,
    Char,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    Decimal,
    DateTime,
    String,
    Enum,
    List,
    Map,
    Object,
    Delegate
};

class Value {
public:
    using Storage = std::variant<std::monostate, NoValue, bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t,
                                 uint32_t, int64_t, uint64_t, float, double, Decimal, DateTime, std::string, EnumValue,
                                 std::shared_ptr<ValueList>, std::shared_ptr<ValueMap>, std::shared_ptr<Reflected>,
                                 std::shared_ptr<DelegateValue>>;

    Value() = default;
    Value(std::nullptr_t) {}
    template <class T>
        requires std::is_constructible_v<Storage, T> && (!std::is_same_v<std::decay_t<T>, Value>) &&
                 (!std::is_same_v<std::decay_t<T>, const char*>)
    Value(T&& v) : _v(std::forward<T>(v))
    {}
    Value(const char* s) : _v(std::string(s)) {}
    Value(ValueList list) : _v(std::make_shared<ValueList>(std::move(list))) {}
    Value(ValueMap map) : _v(std::make_shared<ValueMap>(std::move(map))) {}
    static Value Marker() { return Value(NoValue{}); }

    ValueKind Kind() const { return ValueKind(_v.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }
    bool IsNoValue() const { return Kind() == ValueKind::NoValue; }
    /// Any of the integer kinds, float, double or decimal.
    bool IsNumber() const { return Kind() >= ValueKind::Int8 && Kind() <= ValueKind::Decimal; }

    template <class T>
    bool Is() const
    {
        return std::holds_alternative<T>(_v);
    }
    template <class T>
    const T& As() const
    {
        return std::get<T>(_v);
    }
    template <class T>
    T& As()
    {
        return std::get<T>(_v);
    }

    ValueList* List() const
    {
        return Is<std::shared_ptr<ValueList>>() ? As<std::shared_ptr<ValueList>>().get() : nullptr;
    }
    ValueMap* Map() const { return Is<std::shared_ptr<ValueMap>>() ? As<std::shared_ptr<ValueMap>>().get() : nullptr; }
    const std::shared_ptr<Reflected>& Object() const;
    const std::string* String() const { return Is<std::string>() ? &As<std::string>() : nullptr; }

    const Storage& Raw() const { return _v; }
    Value Clone() const;

    /// Equality of kind and content; lists and maps by element, objects by identity.
    friend bool operator==(const Value& a, const Value& b);

private:
    Storage _v;
};

} // namespace zb
