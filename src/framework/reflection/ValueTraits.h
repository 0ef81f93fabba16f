/*
 * Moves data between typed C++ fields and run-time Values, one traits specialization per supported
 * kind of field. Each specialization offers Type, ToValue and FromValue, and the container ones
 * call the traits of their element type, so nested containers work by recursion. Types come from
 * the shared TypeRegistry or from the per-type slot gTypeSlot, which must be filled before the
 * Type of an enumeration or record is asked for. A FromValue that returns false leaves its output
 * as it was.
 */
#pragma once
/// How a C++ field type maps to a registered type and to a Value: primitives, text, decimal and
/// date-time, registered enumerations, std::vector<T> (an array "T[]"), OrderedMap<std::string, V>
/// (a closed "Dictionary`2"), std::shared_ptr<R> of a registered record, and Value itself (the root
/// object type). FromValue accepts only a Value of the exact kind; conversion happens before it.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/reflection/TypeRegistry.h"

namespace zb {

// Declared without a body, so using a field type that has no specialization is a compile error and
// not a run-time failure.
template <class T>
struct ValueTraits;

template <class T>
const TypeInfo* TypeOf()
{
    return ValueTraits<T>::Type();
}

/// The type of a registered class, interface or enumeration; throws when it was not registered.
template <class T>
const TypeInfo* RegisteredType()
{
    // The slot stays null until the type is registered. Throwing here means callers get a non-null
    // type and can compare or dereference it without a check.
    if (!gTypeSlot<T>) {
        // An enumeration cannot have a kTypeName member, so the test is made at compile time and
        // the other branch has no name to report.
        if constexpr (requires { T::kTypeName; })
            throw std::logic_error(std::string("type not registered: ") + T::kTypeName);
        else
            throw std::logic_error("an enumeration is not registered");
    }
    return gTypeSlot<T>;
}

// T and C must describe the same kind, because Type reports C while ToValue stores a T.
template <class T, TypeCode C>
struct PrimitiveTraits {
    static const TypeInfo* Type() { return &TypeRegistry::Get().Primitive(C); }
    static Value ToValue(const T& v) { return Value(v); }
    static bool FromValue(const Value& v, T& out)
    {
        // No widening happens here: a Value holding the int32_t 5 is refused for an int64_t field.
        if (!v.Is<T>())
            return false;
        out = v.As<T>();
        return true;
    }
};

// clang-format off
template <> struct ValueTraits<bool> : PrimitiveTraits<bool, TypeCode::Boolean> {};
template <> struct ValueTraits<char16_t> : PrimitiveTraits<char16_t, TypeCode::Char> {};
template <> struct ValueTraits<int8_t> : PrimitiveTraits<int8_t, TypeCode::SByte> {};
template <> struct ValueTraits<uint8_t> : PrimitiveTraits<uint8_t, TypeCode::Byte> {};
template <> struct ValueTraits<int16_t> : PrimitiveTraits<int16_t, TypeCode::Int16> {};
template <> struct ValueTraits<uint16_t> : PrimitiveTraits<uint16_t, TypeCode::UInt16> {};
template <> struct ValueTraits<int32_t> : PrimitiveTraits<int32_t, TypeCode::Int32> {};
template <> struct ValueTraits<uint32_t> : PrimitiveTraits<uint32_t, TypeCode::UInt32> {};
template <> struct ValueTraits<int64_t> : PrimitiveTraits<int64_t, TypeCode::Int64> {};
template <> struct ValueTraits<uint64_t> : PrimitiveTraits<uint64_t, TypeCode::UInt64> {};
template <> struct ValueTraits<float> : PrimitiveTraits<float, TypeCode::Single> {};
template <> struct ValueTraits<double> : PrimitiveTraits<double, TypeCode::Double> {};
template <> struct ValueTraits<Decimal> : PrimitiveTraits<Decimal, TypeCode::Decimal> {};
template <> struct ValueTraits<DateTime> : PrimitiveTraits<DateTime, TypeCode::DateTime> {};
// clang-format on

/// Text; a null Value reads as the empty text (a text field cannot be absent).
template <>
struct ValueTraits<std::string> {
    static const TypeInfo* Type() { return &TypeRegistry::Get().StringType(); }
    static Value ToValue(const std::string& v) { return Value(v); }
    static bool FromValue(const Value& v, std::string& out)
    {
        if (v.IsNull()) {
            out.clear();
            return true;
        }
        if (!v.Is<std::string>())
            return false;
        out = v.As<std::string>();
        return true;
    }
};

template <>
struct ValueTraits<Value> {
    static const TypeInfo* Type() { return &TypeRegistry::Get().ObjectType(); }
    static Value ToValue(const Value& v) { return v; }
    static bool FromValue(const Value& v, Value& out)
    {
        // Accepts whatever it is given, null included, so a field of this type cannot make a
        // surrounding list or map fail.
        out = v;
        return true;
    }
};

template <class E>
    requires std::is_enum_v<E>
struct ValueTraits<E> {
    static const TypeInfo* Type() { return RegisteredType<E>(); }
    // The number travels as int64_t together with its enumeration type. The cast back in FromValue
    // restores the enumerator whatever the underlying integer type is.
    static Value ToValue(const E& v) { return Value(EnumValue{Type(), int64_t(v)}); }
    static bool FromValue(const Value& v, E& out)
    {
        // The type pointer is compared as well as the kind, so a 2 from one enumeration is not
        // taken for a 2 of another, and a plain integer is refused.
        if (!v.Is<EnumValue>() || v.As<EnumValue>().type != Type())
            return false;
        out = E(v.As<EnumValue>().value);
        return true;
    }
};

template <class R>
    requires std::is_base_of_v<Reflected, R>
struct ValueTraits<std::shared_ptr<R>> {
    static const TypeInfo* Type() { return RegisteredType<R>(); }
    // An empty pointer becomes a null Value, not a Value holding an empty pointer, which is the
    // form FromValue turns back into an empty pointer.
    static Value ToValue(const std::shared_ptr<R>& v) { return v ? Value(std::shared_ptr<Reflected>(v)) : Value(); }
    static bool FromValue(const Value& v, std::shared_ptr<R>& out)
    {
        // Null has to be handled before the cast below, where an empty result means a wrong type.
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        // The dynamic cast accepts an object of R or of a class derived from it, and gives an
        // empty pointer for an unrelated one.
        auto typed = std::dynamic_pointer_cast<R>(v.Object());
        if (!typed)
            return false;
        out = std::move(typed);
        return true;
    }
};

template <class T>
struct ValueTraits<std::vector<T>> {
    static const TypeInfo* Type() { return TypeRegistry::Get().ArrayOf(TypeOf<T>()); }
    static Value ToValue(const std::vector<T>& v)
    {
        ValueList list;
        list.reserve(v.size());
        for (auto& e : v)
            list.push_back(ValueTraits<T>::ToValue(e));
        return Value(std::move(list));
    }
    static bool FromValue(const Value& v, std::vector<T>& out)
    {
        // A null Value reads as an empty vector, so after a round trip null and empty can no
        // longer be told apart.
        if (v.IsNull()) {
            out.clear();
            return true;
        }
        auto* list = v.List();
        if (!list)
            return false;
        // Elements are converted into a separate vector that replaces the output only at the end.
        // With the items 1, 2 and a text read into std::vector<int32_t>, the loop stops at index 2
        // and the caller's vector keeps its old content.
        std::vector<T> result(list->size());
        for (size_t i = 0; i < list->size(); ++i)
            if (!ValueTraits<T>::FromValue((*list)[i], result[i]))
                return false;
        out = std::move(result);
        return true;
    }
};

template <class V>
struct ValueTraits<OrderedMap<std::string, V>> {
    static const TypeInfo* Type()
    {
        auto& r = TypeRegistry::Get();
        // The key type is fixed to text; V alone varies, and it may itself be a container, whose
        // type is then built first.
        return r.Close(&r.DictionaryDefinition(), {&r.StringType(), TypeOf<V>()});
    }
    static Value ToValue(const OrderedMap<std::string, V>& v)
    {
        ValueMap map;
        for (auto& [k, e] : v)
            map.Set(k, ValueTraits<V>::ToValue(e));
        return Value(std::move(map));
    }
    static bool FromValue(const Value& v, OrderedMap<std::string, V>& out)
    {
        if (v.IsNull()) {
            out.Clear();
            return true;
        }
        auto* map = v.Map();
        if (!map)
            return false;
        // As with vectors, one entry of the wrong kind rejects the whole map and leaves the
        // caller's map unchanged.
        OrderedMap<std::string, V> result;
        for (auto& [k, e] : *map) {
            V typed{};
            if (!ValueTraits<V>::FromValue(e, typed))
                return false;
            result.Set(k, std::move(typed));
        }
        out = std::move(result);
        return true;
    }
};

} // namespace zb
