#include "framework/reflection/ReflectionUtil.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "framework/reflection/AttributeUtil.h"
#include "framework/reflection/MethodMatching.h"
#include "platform/Log.h"

namespace zb::ReflectionUtil {
namespace {

struct Caches {
    std::recursive_mutex mutex;
    std::unordered_map<std::string, const TypeInfo*> typeLookup;
    std::optional<std::vector<const Unit*>> allAssemblies;
    std::optional<std::map<const Unit*, std::vector<const Unit*>>> referencing;
    std::map<const TypeInfo*, std::vector<const TypeInfo*>> implementing;
    std::map<const TypeInfo*, std::vector<const TypeInfo*>> inheriting;
    std::map<std::pair<const TypeInfo*, std::vector<const TypeInfo*>>, const TypeInfo*> generic;
};

Caches& C()
{
    static Caches caches;
    return caches;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string ToLower(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = Lower(c);
    return r;
}

bool Equal(std::string_view a, std::string_view b, bool ignoreCase)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ignoreCase ? Lower(a[i]) != Lower(b[i]) : a[i] != b[i])
            return false;
    return true;
}

const TypeInfo* Keyword(std::string_view name)
{
    auto& r = TypeRegistry::Get();
    static const std::pair<const char*, TypeCode> kTable[] = {
        {"string", TypeCode::String}, {"int", TypeCode::Int32},      {"bool", TypeCode::Boolean},
        {"float", TypeCode::Single},  {"double", TypeCode::Double},  {"char", TypeCode::Char},
        {"uint", TypeCode::UInt32},   {"long", TypeCode::Int64},     {"ulong", TypeCode::UInt64},
        {"short", TypeCode::Int16},   {"ushort", TypeCode::UInt16},  {"byte", TypeCode::Byte},
        {"sbyte", TypeCode::SByte},   {"decimal", TypeCode::Decimal}};
    for (auto& [k, code] : kTable)
        if (name == k)
            return &r.Primitive(code);
    if (name == "object")
        return &r.ObjectType();
    return nullptr;
}

const TypeInfo* LowerCaseAlias(std::string_view lowered)
{
    static const char* kAliases[] = {"int", "bool", "float", "uint", "long", "ulong", "short", "ushort"};
    for (auto* a : kAliases)
        if (lowered == a)
            return Keyword(a);
    return nullptr;
}

const TypeInfo* FindTypeInAssembly(const Unit* unit, std::string_view name, bool allowNested, bool ignoreCase,
                                   std::optional<std::string_view> ns, bool partial)
{
    if (!unit)
        return nullptr;
    for (const TypeInfo* t : unit->types) {
        if (!allowNested && t->declaring)
            continue;
        if (!Equal(t->name, name, ignoreCase))
            continue;
        if (!ns) {
            if (t->nameSpace.empty() || partial)
                return t;
            continue;
        }
        if (t->nameSpace.empty())
            continue;
        std::string_view tns = t->nameSpace;
        if (Equal(tns, *ns, ignoreCase))
            return t;
        if (partial && tns.size() >= ns->size() &&
            (Equal(tns.substr(0, ns->size()), *ns, ignoreCase) ||
             Equal(tns.substr(tns.size() - ns->size()), *ns, ignoreCase)))
            return t;
    }
    return nullptr;
}

const TypeInfo* FindType(std::string_view typeName)
{
    auto& registry = TypeRegistry::Get();
    if (auto* t = registry.Exact(typeName))
        return t;
    if (typeName.empty())
        return nullptr;
    if (auto* t = Keyword(typeName))
        return t;
    std::optional<std::string_view> ns;
    std::string_view name = typeName;
    if (size_t dot = typeName.rfind('.'); dot != std::string_view::npos) {
        ns = typeName.substr(0, dot);
        name = typeName.substr(dot + 1);
    }
    auto units = AllAssemblies();
    for (int pass = 0; pass < 8; ++pass) {
        bool nested = pass >= 4, partial = (pass / 2) % 2 == 1, ignoreCase = pass % 2 == 1;
        for (auto* u : units)
            if (auto* t = FindTypeInAssembly(u, name, nested, ignoreCase, ns, partial))
                return t;
    }
    if (ns)
        if (const Unit* u = registry.LoadUnit(*ns))
            for (int pass = 0; pass < 4; ++pass)
                if (auto* t = FindTypeInAssembly(u, name, pass >= 2, pass % 2 == 1, ns, false))
                    return t;
    return LowerCaseAlias(ToLower(name));
}

std::vector<const Unit*> CacheAllAssemblies()
{
    auto& registry = TypeRegistry::Get();
    std::vector<const Unit*> all = registry.Units();
    const char* front[] = {TypeRegistry::kOwnUnit, TypeRegistry::kEngineUnit, TypeRegistry::kCoreUnit};
    for (int i = 0; i < 3; ++i) {
        const Unit* u = registry.LoadUnit(front[i]);
        all.erase(std::remove(all.begin(), all.end(), u), all.end());
        all.insert(all.begin() + i, u);
    }
    return all;
}

std::map<const Unit*, std::vector<const Unit*>> CacheAssemblyReferencing()
{
    auto all = AllAssemblies();
    std::map<const Unit*, std::vector<const Unit*>> lists;
    for (auto* a : all)
        lists[a] = {a};
    auto add = [](std::vector<const Unit*>& list, const Unit* u) {
        if (std::find(list.begin(), list.end(), u) == list.end()) {
            list.push_back(u);
            return true;
        }
        return false;
    };
    for (auto* a : all)
        for (auto& name : a->references) {
            const Unit* l = TypeRegistry::Get().LoadUnit(name);
            if (!l) // a reference the program was built without: noted, then passed over
                Log::Error("reflection", "Referenced by {}: no unit named {}", a->name, name);
            if (l && lists.count(l))
                add(lists[l], a);
        }
    for (bool changed = true; changed;) {
        changed = false;
        for (auto* k : all) {
            auto& list = lists[k];
            size_t n = list.size();
            for (size_t i = 0; i < n; ++i) {
                auto members = lists[list[i]];
                for (auto* m : members)
                    changed |= add(lists[k], m);
            }
        }
    }
    return lists;
}

} // namespace

const TypeInfo* GetType(std::string_view typeName)
{
    auto& c = C();
    std::string key(typeName);
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.typeLookup.find(key); it != c.typeLookup.end())
            return it->second;
    }
    const TypeInfo* found = FindType(typeName);
    std::lock_guard lock(c.mutex);
    return c.typeLookup.emplace(key, found).first->second;
}

std::string GetTypeName(const TypeInfo& type)
{
    if (GetType(type.name) == &type)
        return type.name;
    return GetFullNameOfType(type);
}

std::string GetFullNameOfType(const TypeInfo& type)
{
    return type.genericDefinition ? GetNameOfGenericType(type) : type.FullName();
}

std::string GetNameOfGenericType(const TypeInfo& type)
{
    std::string text = type.genericDefinition->FullName() + "[";
    for (size_t i = 0; i < type.genericArguments.size(); ++i)
        text += GetFullNameOfType(*type.genericArguments[i]) + (i + 1 < type.genericArguments.size() ? "," : "]");
    return GetType(text) == &type ? text : type.FullName();
}

std::vector<const Unit*> AllAssemblies()
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (!c.allAssemblies)
        c.allAssemblies = CacheAllAssemblies();
    return *c.allAssemblies;
}

std::vector<const Unit*> FindAssembliesReferencing(const Unit* unit)
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (!c.referencing)
        c.referencing = CacheAssemblyReferencing();
    auto it = c.referencing->find(unit);
    return it == c.referencing->end() ? std::vector<const Unit*>{} : it->second;
}

std::vector<const Unit*> FindAssembliesPotentiallyReferencing(const TypeInfo& type)
{
    return FindAssembliesReferencing(type.unit);
}

std::vector<const TypeInfo*> FindTypesImplementing(const TypeInfo& interfaceType)
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (auto it = c.implementing.find(&interfaceType); it != c.implementing.end())
        return it->second;
    std::vector<const TypeInfo*> found;
    for (auto* u : FindAssembliesPotentiallyReferencing(interfaceType))
        for (auto* t : u->types)
            if (t->IsClass() && !t->isAbstract && t->Implements(&interfaceType))
                found.push_back(t);
    return c.implementing[&interfaceType] = found;
}

std::vector<const TypeInfo*> FindTypesInheriting(const TypeInfo& baseType)
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    if (auto it = c.inheriting.find(&baseType); it != c.inheriting.end())
        return it->second;
    std::vector<const TypeInfo*> found;
    for (auto* u : FindAssembliesPotentiallyReferencing(baseType))
        for (auto* t : u->types)
            if (t != &baseType && baseType.IsAssignableFrom(t) && !t->ContainsGenericParameters())
                found.push_back(t);
    return c.inheriting[&baseType] = found;
}

const TypeInfo* MakeGenericType(const TypeInfo* openGenericType, const std::vector<const TypeInfo*>& typesArgs)
{
    if (!openGenericType || typesArgs.empty())
        return nullptr;
    if (!openGenericType->IsGenericType() || !openGenericType->ContainsGenericParameters())
        return openGenericType;
    auto& c = C();
    std::lock_guard lock(c.mutex);
    auto key = std::make_pair(openGenericType, typesArgs);
    if (auto it = c.generic.find(key); it != c.generic.end())
        return it->second;
    return c.generic[key] = TypeRegistry::Get().Close(openGenericType, typesArgs);
}

void RegisterGenericType(const TypeInfo& closed)
{
    if (!closed.genericDefinition)
        return;
    auto& c = C();
    std::lock_guard lock(c.mutex);
    c.generic[{closed.genericDefinition, closed.genericArguments}] = &closed;
}

void StaticCleanup()
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    c.typeLookup.clear();
    ClearMethodCaches();
    AttributeUtil::StaticCleanup();
    c.generic.clear();
    c.implementing.clear();
    c.inheriting.clear();
    c.referencing.reset();
    c.allAssemblies.reset();
}

const TypeInfo* GetBuiltInType(std::string_view typeName, bool caseInsensitive, bool& found)
{
    std::string name = caseInsensitive ? ToLower(typeName) : std::string(typeName);
    found = false;
    if (name.empty()) {
        found = true;
        return nullptr;
    }
    const TypeInfo* t = Keyword(name);
    found = t != nullptr;
    return t;
}

} // namespace zb::ReflectionUtil

namespace zb::ReflectionUtilImpl {

const TypeInfo* FindType(std::string_view typeName)
{
    return TypeRegistry::Get().Exact(typeName);
}

const TypeInfo* GetBuiltInType(std::string_view typeName, bool caseInsensitive, bool& found)
{
    return ReflectionUtil::GetBuiltInType(typeName, caseInsensitive, found);
}

} // namespace zb::ReflectionUtilImpl
