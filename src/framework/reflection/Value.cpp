/*
 * Copies and compares Values by recursing through lists and maps; other kinds go through the
 * variant itself, so objects and delegates stay shared and compare by pointer.
 */
#include "framework/reflection/Value.h"

namespace zb {

const std::shared_ptr<Reflected>& Value::Object() const
{
    // One shared empty pointer lets the function return a reference for every kind.
    static const std::shared_ptr<Reflected> none;
    return Is<std::shared_ptr<Reflected>>() ? As<std::shared_ptr<Reflected>>() : none;
}

Value Value::Clone() const
{
    if (auto* list = List()) {
        ValueList copy;
        copy.reserve(list->size());
        for (auto& v : *list)
            copy.push_back(v.Clone());
        return Value(std::move(copy));
    }
    if (auto* map = Map()) {
        ValueMap copy;
        for (auto& [k, v] : *map)
            copy.Set(k, v.Clone());
        return Value(std::move(copy));
    }
    return *this;
}

bool operator==(const Value& a, const Value& b)
{
    if (a.Kind() != b.Kind())
        return false;
    if (auto* la = a.List()) {
        auto* lb = b.List();
        return *la == *lb;
    }
    if (auto* ma = a.Map()) {
        auto* mb = b.Map();
        if (ma->size() != mb->size())
            return false;
        // Walks both maps in step, so iteration order counts; the equal sizes checked above keep
        // ib from passing the end.
        auto ib = mb->begin();
        for (auto& [k, v] : *ma) {
            if (ib->first != k || !(ib->second == v))
                return false;
            ++ib;
        }
        return true;
    }
    return a.Raw() == b.Raw();
}

} // namespace zb
