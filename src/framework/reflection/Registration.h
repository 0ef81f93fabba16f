#pragma once
/// Explicit registration of records, interfaces and enumerations, made once at start-up from
/// each record's one field list (Record.h). Registering a record also registers its base, its
/// interfaces and the records that its fields hold. Registering twice returns the first entry.
///
///     TypeRegistration::Record<SyncBoolData>();
///     TypeRegistration::Enum<ENTRY_STATE>("SyncInternalDict+ENTRY_STATE", {{"MOD", 1}, ...});
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/reflection/ValueTraits.h"

namespace zb {

template <class T>
class MethodRegistrar;

namespace detail {

/// Splits a full name into namespace, declaring type and short name.
void ParseTypeName(std::string_view fullName, std::string_view unit, TypeInfo& info);
/// The open definition of a closed generic type, made on first need.
const TypeInfo* GenericDefinition(const TypeInfo& closed, std::string_view unit);

template <class A>
std::decay_t<A> ArgAs(const Value& v)
{
    std::decay_t<A> out{};
    if (!ValueTraits<std::decay_t<A>>::FromValue(v, out))
        throw std::invalid_argument("argument of the wrong type");
    return out;
}

template <class M>
void EnsureRegistered();

} // namespace detail

namespace TypeRegistration {

template <class T>
const TypeInfo& Record(std::string_view unit = TypeRegistry::kOwnUnit);

/// An interface: a class with a kTypeName and optionally `using Interfaces = TypeList<...>`.
template <class I>
const TypeInfo& Interface(std::string_view unit = TypeRegistry::kOwnUnit)
{
    if (gTypeSlot<I>)
        return *gTypeSlot<I>;
    TypeInfo info;
    detail::ParseTypeName(I::kTypeName, unit, info);
    info.kind = TypeKind::Interface;
    info.isAbstract = true;
    if constexpr (requires { typename I::Interfaces; })
        [&]<class... J>(TypeList<J...>) {
            (info.interfaces.push_back(&Interface<J>(unit)), ...);
        }(typename I::Interfaces{});
    TypeInfo& t = TypeRegistry::Get().AddType(std::move(info), unit);
    gTypeSlot<I> = &t;
    return t;
}

template <class E>
    requires std::is_enum_v<E>
const TypeInfo& Enum(std::string_view fullName, std::vector<EnumMember> members, bool flags = false,
                     std::string_view unit = TypeRegistry::kOwnUnit)
{
    if (gTypeSlot<E>)
        return *gTypeSlot<E>;
    TypeInfo info;
    detail::ParseTypeName(fullName, unit, info);
    info.kind = TypeKind::Enum;
    info.element = TypeOf<std::underlying_type_t<E>>();
    info.code = info.element->code;
    info.enumMembers = std::move(members);
    info.flagsEnum = flags;
    TypeInfo& t = TypeRegistry::Get().AddType(std::move(info), unit);
    gTypeSlot<E> = &t;
    return t;
}

} // namespace TypeRegistration

/// Adds methods and conversion operators of T to its registered type.
template <class T>
class MethodRegistrar {
public:
    explicit MethodRegistrar(TypeInfo& type) : _type(type) {}

    template <class R, class... A>
    void Method(const char* name, R (T::*fn)(A...))
    {
        Add(name, false, TypeOfResult<R>(), {TypeOf<std::decay_t<A>>()...},
            [fn](Reflected* target, std::vector<Value>& args) {
                T& self = Self(target);
                return Call<R, A...>([&](auto&&... a) -> decltype(auto) { return (self.*fn)(a...); }, args);
            });
    }
    template <class R, class... A>
    void Method(const char* name, R (T::*fn)(A...) const)
    {
        Add(name, false, TypeOfResult<R>(), {TypeOf<std::decay_t<A>>()...},
            [fn](Reflected* target, std::vector<Value>& args) {
                T& self = Self(target);
                return Call<R, A...>([&](auto&&... a) -> decltype(auto) { return (self.*fn)(a...); }, args);
            });
    }
    template <class R, class... A>
    void Static(const char* name, R (*fn)(A...))
    {
        Add(name, true, TypeOfResult<R>(), {TypeOf<std::decay_t<A>>()...}, [fn](Reflected*, std::vector<Value>& args) {
            return Call<R, A...>([&](auto&&... a) -> decltype(auto) { return fn(a...); }, args);
        });
    }
    /// A conversion operator "op_Implicit" or "op_Explicit": a static function of one argument.
    template <class R, class A>
    void Operator(bool isImplicit, R (*fn)(A))
    {
        MethodInfo m = Make(isImplicit ? "op_Implicit" : "op_Explicit", true, TypeOfResult<R>(),
                            {TypeOf<std::decay_t<A>>()}, [fn](Reflected*, std::vector<Value>& args) {
                                return Call<R, A>([&](auto&&... a) -> decltype(auto) { return fn(a...); }, args);
                            });
        _type.operators.push_back(std::move(m));
    }

private:
    template <class R>
    static const TypeInfo* TypeOfResult()
    {
        if constexpr (std::is_void_v<R>)
            return &TypeRegistry::Get().VoidType();
        else
            return TypeOf<std::decay_t<R>>();
    }
    static T& Self(Reflected* target)
    {
        auto* self = dynamic_cast<T*>(target);
        if (!self)
            throw std::invalid_argument("method called without a receiver of its type");
        return *self;
    }
    template <class R, class... A, class F>
    static Value Call(F&& f, std::vector<Value>& args)
    {
        if (args.size() != sizeof...(A))
            throw std::invalid_argument("wrong number of arguments");
        return [&]<size_t... I>(std::index_sequence<I...>) -> Value {
            if constexpr (std::is_void_v<R>) {
                f(detail::ArgAs<A>(args[I])...);
                return Value();
            } else {
                return ValueTraits<std::decay_t<R>>::ToValue(f(detail::ArgAs<A>(args[I])...));
            }
        }(std::index_sequence_for<A...>{});
    }
    MethodInfo Make(const char* name, bool isStatic, const TypeInfo* result, std::vector<const TypeInfo*> params,
                    std::function<Value(Reflected*, std::vector<Value>&)> invoke)
    {
        MethodInfo m;
        m.name = name;
        m.isStatic = isStatic;
        m.owner = &_type;
        m.result = result;
        m.parameters = std::move(params);
        m.invoke = std::move(invoke);
        return m;
    }
    void Add(const char* name, bool isStatic, const TypeInfo* result, std::vector<const TypeInfo*> params,
             std::function<Value(Reflected*, std::vector<Value>&)> invoke)
    {
        _type.methods.push_back(Make(name, isStatic, result, std::move(params), std::move(invoke)));
    }

    TypeInfo& _type;
};

namespace detail {

template <class M>
struct Registrar {
    static void Ensure() {}
};
template <class R>
struct Registrar<std::shared_ptr<R>> {
    static void Ensure()
    {
        if constexpr (zb::Record<R>)
            TypeRegistration::Record<R>();
    }
};
template <class T>
struct Registrar<std::vector<T>> {
    static void Ensure() { Registrar<T>::Ensure(); }
};
template <class V>
struct Registrar<OrderedMap<std::string, V>> {
    static void Ensure() { Registrar<V>::Ensure(); }
};
template <class M>
void EnsureRegistered()
{
    Registrar<M>::Ensure();
}

/// Collects the fields of a record's Describe into its TypeInfo.
template <class T>
struct FieldCollector {
    TypeInfo& type;

    template <class M>
    void operator()(const char* name, M T::* member, FieldMark marks = FieldMark::None)
    {
        EnsureRegistered<M>();
        FieldInfo f;
        f.name = name;
        f.type = TypeOf<M>();
        f.marks = marks;
        f.owner = &type;
        f.get = [member](const Reflected& o) { return ValueTraits<M>::ToValue(static_cast<const T&>(o).*member); };
        f.set = [member](Reflected& o, const Value& v) {
            return ValueTraits<M>::FromValue(v, static_cast<T&>(o).*member);
        };
        type.fields.push_back(std::move(f));
    }
};

} // namespace detail

template <class T>
const TypeInfo& TypeRegistration::Record(std::string_view unit)
{
    static_assert(std::is_base_of_v<Reflected, T>, "a registered record derives from Reflected");
    if (gTypeSlot<T>)
        return *gTypeSlot<T>;
    auto& registry = TypeRegistry::Get();
    TypeInfo info;
    detail::ParseTypeName(T::kTypeName, unit, info);
    info.isAbstract = std::is_abstract_v<T>;
    if constexpr (requires { T::kTypeMarks; })
        info.marks = T::kTypeMarks;
    if constexpr (requires { typename T::Base; })
        info.base = &Record<typename T::Base>(unit);
    else
        info.base = &registry.ObjectType();
    if constexpr (requires { typename T::Interfaces; })
        [&]<class... J>(TypeList<J...>) {
            (info.interfaces.push_back(&Interface<J>(unit)), ...);
        }(typename T::Interfaces{});
    if constexpr (requires { typename T::GenericArgs; }) {
        [&]<class... A>(TypeList<A...>) {
            (detail::EnsureRegistered<A>(), ...);
            (info.genericArguments.push_back(TypeOf<A>()), ...);
        }(typename T::GenericArgs{});
        info.genericDefinition = detail::GenericDefinition(info, unit);
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.construct = [] { return std::shared_ptr<Reflected>(std::make_shared<T>()); };
    TypeInfo& t = registry.AddType(std::move(info), unit);
    gTypeSlot<T> = &t;
    detail::FieldCollector<T> collector{t};
    T::template Describe<detail::FieldCollector<T>>(collector);
    if constexpr (requires(MethodRegistrar<T>& m) { T::Methods(m); }) {
        MethodRegistrar<T> methods(t);
        T::Methods(methods);
    }
    return t;
}

} // namespace zb
