#include "framework/reflection/AttributeUtil.h"

#include <map>
#include <mutex>
#include <tuple>

#include "framework/reflection/TypeRegistry.h"

namespace zb::AttributeUtil {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::tuple<const void*, uint32_t, bool>, bool> _memberAttributesCache; ///< misses too
};

Cache& C()
{
    static Cache cache;
    return cache;
}

template <class F>
bool Cached(const void* member, FieldMark mark, bool recurse, F compute)
{
    auto& c = C();
    auto key = std::make_tuple(member, uint32_t(mark), recurse);
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c._memberAttributesCache.find(key); it != c._memberAttributesCache.end())
            return it->second;
    }
    bool answer = compute();
    std::lock_guard lock(c.mutex);
    return c._memberAttributesCache.emplace(key, answer).first->second;
}

/// The type's own marks plus, with inheritance, the inheritable marks of its bases.
bool TypeMarks(const TypeInfo* type, FieldMark mark, bool inherited)
{
    if (HasMark(type->marks, mark))
        return true;
    if (inherited)
        for (const TypeInfo* b = type->base; b; b = b->base)
            if (HasMark(b->inheritedMarks, mark))
                return true;
    return false;
}

} // namespace

bool HasAttribute(const FieldInfo* field, FieldMark mark, bool recurseUpwards)
{
    if (!field)
        return false;
    return Cached(field, mark, recurseUpwards, [&] { return HasMark(field->marks, mark); });
}

bool HasAttribute(const TypeInfo* type, FieldMark mark, bool recurseUpwards)
{
    if (!type)
        return false;
    return Cached(type, mark, recurseUpwards, [&] {
        for (const TypeInfo* t = type; t; t = t->base) {
            if (TypeMarks(t, mark, recurseUpwards))
                return true;
            if (!recurseUpwards)
                return false;
        }
        return false;
    });
}

bool HasAttribute(const TypeInfo* type, FieldMark mark)
{
    return type && TypeMarks(type, mark, true);
}

void StaticCleanup()
{
    auto& c = C();
    std::lock_guard lock(c.mutex);
    c._memberAttributesCache.clear();
}

bool IsDictionary(const TypeInfo* type)
{
    if (!type)
        return false;
    auto* def = &TypeRegistry::Get().DictionaryDefinition();
    return type == def || type->genericDefinition == def;
}

} // namespace zb::AttributeUtil
