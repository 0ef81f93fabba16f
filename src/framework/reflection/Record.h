#pragma once
/// A record lists its fields once, in a static member template `Describe`; the JSON mapper, the
/// object store, the link's serializer and the type registry all read that one list:
///
///     struct PlayerModel {
///         static constexpr const char* kTypeName = "PlayerModel";
///         int64_t sc_bank = 0;
///         std::string name;
///
///         template <class V>
///         static void Describe(V& v)
///         {
///             v("sc_bank", &PlayerModel::sc_bank);
///             v("name", &PlayerModel::name);
///         }
///     };
///
/// A record may mark its type with `static constexpr FieldMark kTypeMarks = FieldMark::Serializable;`.
/// A visitor is called as v(name, memberPointer) or v(name, memberPointer, marks). Marks say how a
/// field takes part (not stored, strict, ...). A record may name its base with `using Base = B;`,
/// whose fields come first. `kStrict = true` makes the JSON mapper refuse keys it does not know.
/// Type names in files are these literal texts, never typeid.
///
/// For the type registry a record may also declare `using Interfaces = TypeList<I...>;` (interfaces
/// that it implements, each with its own kTypeName), `using GenericArgs = TypeList<A...>;` (a closed
/// generic type; kTypeName then names the definition, as "SyncPrimitiveData`1") and
/// `static void Methods(MethodRegistrar<T>&)` (methods and conversion operators for the interpreter).
/// kTypeName is the full name: "Ns.Name", "Name" or "Outer+Inner" for a nested type.
#include <cstdint>
#include <type_traits>

namespace zb {

/// A list of types, for the optional `Interfaces` and `GenericArgs` of a record.
template <class... T>
struct TypeList {};

/// How a field takes part in storage and transfer; combined with |.
enum class FieldMark : uint32_t {
    None = 0,
    NotStored = 1 << 0,     ///< skipped by the object store
    NotSerialized = 1 << 1, ///< skipped by every serializer
    WeaklyStored = 1 << 2,  ///< stored, but does not by itself make its object worth writing
    Serializable = 1 << 3,  ///< on a type: values of it may be sent over the link
    NotWritten = 1 << 4     ///< read from JSON, never written (a reply's private data)
};
constexpr FieldMark operator|(FieldMark a, FieldMark b)
{
    return FieldMark(uint32_t(a) | uint32_t(b));
}
constexpr bool HasMark(FieldMark set, FieldMark mark)
{
    return (uint32_t(set) & uint32_t(mark)) != 0;
}

namespace detail {
struct NoopVisitor {
    template <class M>
    void operator()(const char*, M, FieldMark = FieldMark::None)
    {}
};
} // namespace detail

template <class T>
concept Record = requires(detail::NoopVisitor& v) {
    { T::kTypeName } -> std::convertible_to<const char*>;
    T::template Describe<detail::NoopVisitor>(v);
};

template <class T>
constexpr bool IsStrictRecord()
{
    if constexpr (requires { T::kStrict; })
        return T::kStrict;
    else
        return false;
}

/// Calls `visitor` for each field of T, the base's fields first.
template <Record T, class V>
void VisitFields(V& visitor)
{
    if constexpr (requires { typename T::Base; })
        VisitFields<typename T::Base>(visitor);
    T::template Describe<V>(visitor);
}

} // namespace zb
