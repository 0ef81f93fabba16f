#include "framework/reflection/MethodMatching.h"

#include <map>
#include <string>
#include <tuple>

#include "framework/reflection/ValueConversion.h"

namespace zb::ReflectionUtil {
namespace {

struct Caches {
    std::map<std::pair<const TypeInfo*, uint32_t>, std::vector<const MethodInfo*>> methods;
    std::map<std::tuple<const TypeInfo*, std::string, uint32_t>, std::vector<const MethodInfo*>> named;
};

Caches& C()
{
    static Caches caches;
    return caches;
}

/// The order of two that are the same or absent (the absent one is less specific), else nullopt.
template <class T>
std::optional<int> OrderOfAbsent(const T* a, const T* b)
{
    if (a == b)
        return 0;
    if (!b)
        return 1;
    if (!a)
        return -1;
    return std::nullopt;
}

} // namespace

const std::vector<const MethodInfo*>& GetMethods(const TypeInfo* type, uint32_t flags)
{
    auto key = std::make_pair(type, flags);
    auto& cache = C().methods;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::vector<const MethodInfo*> found;
    if (type && (flags & Public)) {
        for (auto& m : type->methods)
            if (m.isStatic ? (flags & Static) != 0 : (flags & Instance) != 0)
                found.push_back(&m);
        if (flags & Instance)
            for (const TypeInfo* b = type->base; b; b = b->base)
                for (auto& m : b->methods)
                    if (!m.isStatic)
                        found.push_back(&m);
    }
    return cache[key] = std::move(found);
}

const std::vector<const MethodInfo*>& GetMethodsMatchingName(const TypeInfo* type, std::string_view name,
                                                             uint32_t flags)
{
    auto key = std::make_tuple(type, std::string(name), flags);
    auto& cache = C().named;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::vector<const MethodInfo*> found;
    for (const MethodInfo* m : GetMethods(type, flags))
        if (m->name == name && !m->isGeneric)
            found.push_back(m);
    return cache[key] = std::move(found);
}

bool DoesMethodMatchArgsOfType(const MethodInfo* method, const ArgTypes& args)
{
    if (!args)
        return method->parameters.empty();
    if (args->size() != method->parameters.size())
        return false;
    for (size_t i = 0; i < args->size(); ++i)
        if (!CanInvokeCastType((*args)[i], method->parameters[i], true))
            return false;
    return true;
}

int CompareTypeSpecificity(const TypeInfo* a, const TypeInfo* b)
{
    if (auto order = OrderOfAbsent(a, b))
        return *order;
    bool x = CanConvertToType(a, b), y = CanConvertToType(b, a);
    return x && !y ? 1 : y && !x ? -1 : 0;
}

int CompareMethodSpecificity(const MethodInfo* a, const MethodInfo* b)
{
    if (auto order = OrderOfAbsent(a, b))
        return *order;
    if (a->parameters.size() != b->parameters.size())
        return a->parameters.size() > b->parameters.size() ? 1 : -1;
    int sum = 0;
    for (size_t i = 0; i < a->parameters.size(); ++i)
        sum += CompareTypeSpecificity(a->parameters[i], b->parameters[i]);
    return sum;
}

const MethodInfo* MatchMethodsByArgs(const std::vector<const MethodInfo*>& methods, const ArgTypes& args)
{
    const MethodInfo* best = nullptr;
    bool tie = false;
    for (const MethodInfo* m : methods) {
        if (!DoesMethodMatchArgsOfType(m, args))
            continue;
        int c = CompareMethodSpecificity(m, best);
        if (c > 0) {
            best = m;
            tie = false;
        } else if (c == 0) {
            tie = true;
        }
    }
    return tie ? nullptr : best;
}

const MethodInfo* GetMethodMatchingNameAndArgsOfType(const TypeInfo* type, std::string_view name, const ArgTypes& args,
                                                     uint32_t flags)
{
    return MatchMethodsByArgs(GetMethodsMatchingName(type, name, flags), args);
}

const MethodInfo* PossiblyOpenGetMethodMatchingNameAndArgs(const TypeInfo* type, std::string_view name,
                                                           const ArgTypes& args, bool hasTarget, uint32_t flags)
{
    if (hasTarget)
        return GetMethodMatchingNameAndArgsOfType(type, name, args, flags);
    if (flags & Static)
        if (auto* m = GetMethodMatchingNameAndArgsOfType(type, name, args, flags & ~uint32_t(Instance)))
            return m;
    if (!(flags & Instance) || !args || args->empty())
        return nullptr;
    const TypeInfo* receiver = (*args)[0];
    if (type && type->IsAssignableFrom(receiver))
        type = receiver;
    const auto& methods = GetMethodsMatchingName(type, name, flags & ~uint32_t(Static));
    if (methods.empty())
        return nullptr;
    return MatchMethodsByArgs(methods, std::vector<const TypeInfo*>(args->begin() + 1, args->end()));
}

void ClearMethodCaches()
{
    C() = Caches();
}

} // namespace zb::ReflectionUtil
