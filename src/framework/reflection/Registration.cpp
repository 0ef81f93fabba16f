#include "framework/reflection/Registration.h"

namespace zb::detail {

void ParseTypeName(std::string_view fullName, std::string_view unit, TypeInfo& info)
{
    auto& registry = TypeRegistry::Get();
    if (size_t plus = fullName.rfind('+'); plus != std::string_view::npos) {
        std::string outer(fullName.substr(0, plus));
        info.declaring = registry.Exact(outer + ", " + std::string(unit));
        if (!info.declaring)
            throw std::logic_error("the declaring type of " + std::string(fullName) + " is not registered");
        info.nameSpace = info.declaring->nameSpace;
        info.name = std::string(fullName.substr(plus + 1));
        return;
    }
    size_t dot = fullName.rfind('.');
    info.name = std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
    info.nameSpace = dot == std::string_view::npos ? std::string() : std::string(fullName.substr(0, dot));
}

const TypeInfo* GenericDefinition(const TypeInfo& closed, std::string_view unit)
{
    auto& registry = TypeRegistry::Get();
    TypeInfo def;
    def.name = closed.name;
    def.nameSpace = closed.nameSpace;
    def.declaring = closed.declaring;
    std::string full = def.FullName();
    if (auto* found = registry.Exact(full + ", " + std::string(unit)))
        return found;
    size_t tick = closed.name.rfind('`');
    if (tick == std::string::npos)
        throw std::logic_error("a generic type's name ends in ` and its arity: " + full);
    def.genericArity = std::stoi(closed.name.substr(tick + 1));
    def.isAbstract = closed.isAbstract;
    def.base = closed.base;
    def.interfaces = closed.interfaces;
    return &registry.AddType(std::move(def), unit);
}

} // namespace zb::detail
