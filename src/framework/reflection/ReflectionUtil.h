#pragma once
/// Type lookup by name over the type registry, the names under which types are written so that
/// the lookup finds them again, the classes implementing an interface, and closed generic types.
/// Every answer is cached, misses included, until StaticCleanup(). Thread-safe.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/reflection/TypeRegistry.h"

namespace zb::ReflectionUtil {

/// The type of a name, or null; never throws for an unknown name.
const TypeInfo* GetType(std::string_view typeName);
/// The name under which GetType finds this type again: the short name when that finds it first,
/// else the full name (generic arguments always long).
std::string GetTypeName(const TypeInfo& type);
std::string GetFullNameOfType(const TypeInfo& type);
std::string GetNameOfGenericType(const TypeInfo& type);

/// Units in search order: the own code, the engine, the core library, then the others.
std::vector<const Unit*> AllAssemblies();
/// Non-abstract classes that implement the interface, in search order.
std::vector<const TypeInfo*> FindTypesImplementing(const TypeInfo& interfaceType);
/// Types (not the type itself) that a variable of `baseType` can hold, without open parameters.
std::vector<const TypeInfo*> FindTypesInheriting(const TypeInfo& baseType);
/// The unit itself, then every unit that references it directly or through others.
std::vector<const Unit*> FindAssembliesReferencing(const Unit* unit);
std::vector<const Unit*> FindAssembliesPotentiallyReferencing(const TypeInfo& type);

/// Closes a generic definition; a non-generic or closed type comes back unchanged; null for no
/// arguments or a failed closing (also cached). Keyed by the definition and its arguments.
const TypeInfo* MakeGenericType(const TypeInfo* openGenericType, const std::vector<const TypeInfo*>& typesArgs);
/// Declares a closed generic type ahead, so that MakeGenericType returns it.
void RegisterGenericType(const TypeInfo& closedGenericType);

/// Drops every cache of the library, the attribute cache included.
void StaticCleanup();

/// The keyword table: "int", "string", ... ; with caseInsensitive the name is lower-cased first.
/// `found` is true for a keyword and for the empty name (which gives null).
const TypeInfo* GetBuiltInType(std::string_view typeName, bool caseInsensitive, bool& found);

} // namespace zb::ReflectionUtil

/// The smaller holder of lookups, for callers that must not search: the exact lookup alone and
/// the keyword table.
namespace zb::ReflectionUtilImpl {

const TypeInfo* FindType(std::string_view typeName);
const TypeInfo* GetBuiltInType(std::string_view typeName, bool caseInsensitive, bool& found);

} // namespace zb::ReflectionUtilImpl
