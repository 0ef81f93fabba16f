#include "framework/reflection/TypeInfo.h"

#include <algorithm>

namespace zb {

std::string TypeInfo::FullName() const
{
    if (kind == TypeKind::Array)
        return element->FullName() + "[]";
    std::string n;
    if (genericDefinition) {
        n = genericDefinition->FullName() + "[";
        for (size_t i = 0; i < genericArguments.size(); ++i) {
            if (i)
                n += ",";
            auto* a = genericArguments[i];
            n += "[" + a->FullName() + ", " + (a->unit ? a->unit->DisplayName() : std::string()) + "]";
        }
        return n + "]";
    }
    if (declaring)
        return declaring->FullName() + "+" + name;
    return nameSpace.empty() ? name : nameSpace + "." + name;
}

bool TypeInfo::ContainsGenericParameters() const
{
    if (IsGenericDefinition())
        return true;
    if (element && kind == TypeKind::Array)
        return element->ContainsGenericParameters();
    return std::any_of(genericArguments.begin(), genericArguments.end(),
                       [](const TypeInfo* a) { return a->ContainsGenericParameters(); });
}

bool TypeInfo::IsValueType() const
{
    return kind == TypeKind::Struct || kind == TypeKind::Enum || kind == TypeKind::Primitive;
}

bool TypeInfo::Implements(const TypeInfo* iface) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto* i : t->interfaces)
            if (i == iface || i->Implements(iface))
                return true;
    return false;
}

std::vector<const TypeInfo*> TypeInfo::AllInterfaces() const
{
    std::vector<const TypeInfo*> all;
    auto add = [&](auto& self, const TypeInfo* i) -> void {
        if (std::find(all.begin(), all.end(), i) != all.end())
            return;
        all.push_back(i);
        for (auto* j : i->interfaces)
            self(self, j);
    };
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto* i : t->interfaces)
            add(add, i);
    return all;
}

bool TypeInfo::IsAssignableFrom(const TypeInfo* other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    if (kind == TypeKind::Class && !base && name == "Object" && nameSpace == "System")
        return true; // the root object type holds anything
    if (kind == TypeKind::Interface)
        return other->Implements(this);
    if (other->kind == TypeKind::Enum && name == "Enum" && nameSpace == "System")
        return true; // the enumeration base type holds every enumeration
    if (kind == TypeKind::Array && other->kind == TypeKind::Array)
        return !other->element->IsValueType() && element->IsAssignableFrom(other->element);
    for (const TypeInfo* t = other->base; t; t = t->base)
        if (t == this)
            return true;
    return false;
}

uint32_t TypeInfo::HashCode() const
{
    uint32_t h = 2166136261u;
    for (unsigned char c : FullName())
        h = (h ^ c) * 16777619u;
    return h;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const
{
    std::vector<const FieldInfo*> all;
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            all.push_back(&f);
    return all;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == fieldName)
                return &f;
    return nullptr;
}

const EnumMember* TypeInfo::FindEnumMember(std::string_view memberName) const
{
    for (auto& m : enumMembers)
        if (m.name == memberName)
            return &m;
    return nullptr;
}

const EnumMember* TypeInfo::FindEnumValue(int64_t value) const
{
    for (auto& m : enumMembers)
        if (m.value == value)
            return &m;
    return nullptr;
}

} // namespace zb
