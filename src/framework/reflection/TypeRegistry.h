#pragma once
/// The process-wide table of types, filled by explicit registration calls at start-up (see
/// Registration.h); nothing registers itself. It owns every TypeInfo and Unit, offers the exact
/// lookup of a complete type name in every accepted form, and closes generic definitions for the
/// containers that fields use (arrays and dictionaries with text keys).
///
/// Units in search order: "Zorbenna" (the program's own code), "Engine" (the engine's object base
/// type "Object") and "Core" (the primitive types in namespace "System").
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/reflection/TypeInfo.h"

namespace zb {

/// The registered type of a C++ type; set by registration, null before.
template <class T>
inline const TypeInfo* gTypeSlot = nullptr;

class TypeRegistry {
public:
    static constexpr const char* kOwnUnit = "Zorbenna";
    static constexpr const char* kEngineUnit = "Engine";
    static constexpr const char* kCoreUnit = "Core";

    static TypeRegistry& Get();

    /// The exact lookup: "Ns.Name", "Outer+Inner", "T[]", "Def`1[[Arg, Unit...]]", "Def`1[Arg]",
    /// each optionally followed by ", " and a unit name. Searches the own unit first, then the core.
    const TypeInfo* Exact(std::string_view name);
    /// The unit of that name, or null.
    const Unit* LoadUnit(std::string_view name) const;
    /// All units in the registry's order (the order of their creation).
    std::vector<const Unit*> Units() const;

    const TypeInfo& Primitive(TypeCode code) const;
    const TypeInfo& ObjectType() const { return *_object; }
    const TypeInfo& StringType() const { return Primitive(TypeCode::String); }
    const TypeInfo& VoidType() const { return *_void; }
    const TypeInfo& NoValueType() const { return *_dbNull; }
    const TypeInfo& EngineObjectType() const { return *_engineObject; }
    /// The open "System.Collections.Generic.Dictionary`2" and "List`1" definitions.
    const TypeInfo& DictionaryDefinition() const { return *_dictionary; }
    const TypeInfo& ListDefinition() const { return *_list; }
    /// The delegate families: "System.Action" (no arguments), "System.Action`1".."`4",
    /// "System.Func`1".."`5", and the framework's "Delegates+Action`5", "`6", "Delegates+Func`6", "`7".
    /// Null for a family that does not exist.
    const TypeInfo* DelegateDefinition(int parameters, bool withResult) const;
    /// The run-time types of a Value's list and map: List of objects, Dictionary text to object.
    const TypeInfo& ValueListType();
    const TypeInfo& ValueMapType();

    /// T[] for a registered element type, made on first use.
    const TypeInfo* ArrayOf(const TypeInfo* element);
    /// The closed type of a definition with these arguments: a registered one, or, for the
    /// container definitions, one made now. Null when it cannot be closed.
    const TypeInfo* Close(const TypeInfo* definition, const std::vector<const TypeInfo*>& args);

    /// Makes a new type in a unit (created when missing) and indexes it under its full name.
    /// A full name that is already taken in that unit is an error (std::logic_error).
    TypeInfo& AddType(TypeInfo info, std::string_view unit);
    Unit& AddUnit(std::string_view name, std::vector<std::string> references = {});

private:
    TypeRegistry();
    TypeInfo& AddPrimitive(const char* name, TypeCode code, TypeKind kind);
    const TypeInfo* ExactInUnit(std::string_view name, const Unit* unit);
    const TypeInfo* ParseGeneric(std::string_view def, std::string_view args, const Unit* unit);

    std::recursive_mutex _mutex;
    std::deque<Unit> _units;
    std::deque<TypeInfo> _types;
    std::map<std::pair<const Unit*, std::string>, const TypeInfo*, std::less<>> _byName;
    std::map<std::pair<const TypeInfo*, std::vector<const TypeInfo*>>, const TypeInfo*> _closed;
    std::map<const TypeInfo*, const TypeInfo*> _arrays;
    std::map<TypeCode, const TypeInfo*> _primitives;
    const TypeInfo* _object = nullptr;
    const TypeInfo* _void = nullptr;
    const TypeInfo* _dbNull = nullptr;
    const TypeInfo* _engineObject = nullptr;
    const TypeInfo* _dictionary = nullptr;
    const TypeInfo* _list = nullptr;
    std::vector<const TypeInfo*> _actions, _funcs; ///< by number of parameters
};

} // namespace zb
