#include "framework/reflection/TypeRegistry.h"

#include <stdexcept>

namespace zb {
namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

/// Position of the first `c` outside square brackets, or npos.
size_t FindTopLevel(std::string_view s, char c)
{
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '[')
            ++depth;
        else if (s[i] == ']')
            --depth;
        else if (s[i] == c && depth == 0)
            return i;
    }
    return std::string_view::npos;
}

TypeInfo Named(std::string name, std::string nameSpace, TypeKind kind = TypeKind::Class,
               TypeCode code = TypeCode::Object, int arity = 0)
{
    TypeInfo t;
    t.name = std::move(name);
    t.nameSpace = std::move(nameSpace);
    t.kind = kind;
    t.code = code;
    t.genericArity = arity;
    return t;
}

} // namespace

TypeRegistry& TypeRegistry::Get()
{
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry()
{
    AddUnit(kOwnUnit, {kEngineUnit, kCoreUnit});
    AddUnit(kEngineUnit, {kCoreUnit});
    AddUnit(kCoreUnit);
    _object = &AddPrimitive("Object", TypeCode::Object, TypeKind::Class);
    AddPrimitive("Boolean", TypeCode::Boolean, TypeKind::Primitive);
    AddPrimitive("Char", TypeCode::Char, TypeKind::Primitive);
    AddPrimitive("SByte", TypeCode::SByte, TypeKind::Primitive);
    AddPrimitive("Byte", TypeCode::Byte, TypeKind::Primitive);
    AddPrimitive("Int16", TypeCode::Int16, TypeKind::Primitive);
    AddPrimitive("UInt16", TypeCode::UInt16, TypeKind::Primitive);
    AddPrimitive("Int32", TypeCode::Int32, TypeKind::Primitive);
    AddPrimitive("UInt32", TypeCode::UInt32, TypeKind::Primitive);
    AddPrimitive("Int64", TypeCode::Int64, TypeKind::Primitive);
    AddPrimitive("UInt64", TypeCode::UInt64, TypeKind::Primitive);
    AddPrimitive("Single", TypeCode::Single, TypeKind::Primitive);
    AddPrimitive("Double", TypeCode::Double, TypeKind::Primitive);
    AddPrimitive("Decimal", TypeCode::Decimal, TypeKind::Struct);
    AddPrimitive("DateTime", TypeCode::DateTime, TypeKind::Struct);
    AddPrimitive("String", TypeCode::String, TypeKind::Class);
    _dbNull = &AddPrimitive("DBNull", TypeCode::DBNull, TypeKind::Class);
    _void = &AddPrimitive("Void", TypeCode::Empty, TypeKind::Void);
    for (auto* t : {_dbNull, &Primitive(TypeCode::String)})
        const_cast<TypeInfo*>(t)->base = _object;
    TypeInfo dict = Named("Dictionary`2", "System.Collections.Generic", TypeKind::Class, TypeCode::Object, 2);
    dict.base = _object;
    _dictionary = &AddType(std::move(dict), kCoreUnit);
    TypeInfo list = Named("List`1", "System.Collections.Generic", TypeKind::Class, TypeCode::Object, 1);
    list.base = _object;
    _list = &AddType(std::move(list), kCoreUnit);
    TypeInfo action = Named("Action", "System", TypeKind::Delegate);
    action.base = _object;
    action.hasInvoke = true;
    action.invokeResult = _void;
    _actions.push_back(&AddType(std::move(action), kCoreUnit));
    for (int n = 1; n <= 4; ++n) {
        TypeInfo a = Named("Action`" + std::to_string(n), "System", TypeKind::Delegate, TypeCode::Object, n);
        a.base = _object;
        _actions.push_back(&AddType(std::move(a), kCoreUnit));
    }
    for (int n = 0; n <= 4; ++n) {
        TypeInfo f = Named("Func`" + std::to_string(n + 1), "System", TypeKind::Delegate, TypeCode::Object, n + 1);
        f.base = _object;
        _funcs.push_back(&AddType(std::move(f), kCoreUnit));
    }
    TypeInfo holder = Named("Delegates", "");
    holder.base = _object;
    const TypeInfo* delegates = &AddType(std::move(holder), kOwnUnit);
    for (int n = 5; n <= 6; ++n) {
        TypeInfo a = Named("Action`" + std::to_string(n), "", TypeKind::Delegate, TypeCode::Object, n);
        a.declaring = delegates;
        a.base = _object;
        _actions.push_back(&AddType(std::move(a), kOwnUnit));
        TypeInfo f = Named("Func`" + std::to_string(n + 1), "", TypeKind::Delegate, TypeCode::Object, n + 1);
        f.declaring = delegates;
        f.base = _object;
        _funcs.push_back(&AddType(std::move(f), kOwnUnit));
    }
    TypeInfo engineObject = Named("Object", "Engine");
    engineObject.base = _object;
    _engineObject = &AddType(std::move(engineObject), kEngineUnit);
}

TypeInfo& TypeRegistry::AddPrimitive(const char* name, TypeCode code, TypeKind kind)
{
    TypeInfo t = Named(name, "System", kind, code);
    TypeInfo& added = AddType(std::move(t), kCoreUnit);
    _primitives[code == TypeCode::Empty ? TypeCode(-1) : code] = &added;
    return added;
}

Unit& TypeRegistry::AddUnit(std::string_view name, std::vector<std::string> references)
{
    std::lock_guard lock(_mutex);
    for (auto& u : _units)
        if (u.name == name)
            return u;
    Unit& u = _units.emplace_back();
    u.name = std::string(name);
    u.references = std::move(references);
    return u;
}

TypeInfo& TypeRegistry::AddType(TypeInfo info, std::string_view unitName)
{
    std::lock_guard lock(_mutex);
    Unit& unit = AddUnit(unitName);
    info.unit = &unit;
    std::string full = info.FullName();
    if (_byName.count({&unit, full}))
        throw std::logic_error("type \"" + full + "\" is already registered in " + unit.name);
    TypeInfo& t = _types.emplace_back(std::move(info));
    _byName[{&unit, full}] = &t;
    unit.types.push_back(&t);
    if (t.genericDefinition)
        _closed[{t.genericDefinition, t.genericArguments}] = &t;
    return t;
}

const TypeInfo& TypeRegistry::Primitive(TypeCode code) const
{
    return *_primitives.at(code);
}

const Unit* TypeRegistry::LoadUnit(std::string_view name) const
{
    for (auto& u : _units)
        if (u.name == name)
            return &u;
    return nullptr;
}

std::vector<const Unit*> TypeRegistry::Units() const
{
    std::vector<const Unit*> all;
    for (auto& u : _units)
        all.push_back(&u);
    return all;
}

const TypeInfo* TypeRegistry::DelegateDefinition(int parameters, bool withResult) const
{
    const auto& family = withResult ? _funcs : _actions;
    return parameters >= 0 && size_t(parameters) < family.size() ? family[size_t(parameters)] : nullptr;
}

const TypeInfo& TypeRegistry::ValueListType()
{
    return *Close(_list, {_object});
}

const TypeInfo& TypeRegistry::ValueMapType()
{
    return *Close(_dictionary, {&StringType(), _object});
}

const TypeInfo* TypeRegistry::ArrayOf(const TypeInfo* element)
{
    if (!element)
        return nullptr;
    std::lock_guard lock(_mutex);
    if (auto it = _arrays.find(element); it != _arrays.end())
        return it->second;
    TypeInfo t = Named(element->name + "[]", element->nameSpace, TypeKind::Array);
    t.base = _object;
    t.element = element;
    t.declaring = element->declaring;
    TypeInfo& added = AddType(std::move(t), element->unit ? element->unit->name : kOwnUnit);
    _arrays[element] = &added;
    return &added;
}

const TypeInfo* TypeRegistry::Close(const TypeInfo* definition, const std::vector<const TypeInfo*>& args)
{
    if (!definition || !definition->IsGenericDefinition() || int(args.size()) != definition->genericArity)
        return nullptr;
    for (auto* a : args)
        if (!a)
            return nullptr;
    std::lock_guard lock(_mutex);
    if (auto it = _closed.find({definition, args}); it != _closed.end())
        return it->second;
    bool isDelegate = definition->kind == TypeKind::Delegate;
    if (definition != _dictionary && definition != _list && !isDelegate)
        return nullptr; // other definitions are closed only by registering the closed type
    TypeInfo t = Named(definition->name, definition->nameSpace, definition->kind);
    t.base = _object;
    t.declaring = definition->declaring;
    t.genericDefinition = definition;
    t.genericArguments = args;
    if (isDelegate) { // an action takes all arguments; a function's last one is its result
        bool func = definition->name.starts_with("Func");
        t.hasInvoke = true;
        t.invokeParameters.assign(args.begin(), func ? args.end() - 1 : args.end());
        t.invokeResult = func ? args.back() : _void;
    }
    TypeInfo& added = AddType(std::move(t), definition->unit->name);
    _closed[{definition, args}] = &added;
    return &added;
}

const TypeInfo* TypeRegistry::Exact(std::string_view name)
{
    name = Trim(name);
    if (name.empty())
        return nullptr;
    const Unit* unit = nullptr;
    if (size_t comma = FindTopLevel(name, ','); comma != std::string_view::npos) {
        std::string_view rest = Trim(name.substr(comma + 1));
        unit = LoadUnit(Trim(rest.substr(0, rest.find(','))));
        if (!unit)
            return nullptr;
        name = Trim(name.substr(0, comma));
    }
    if (unit)
        return ExactInUnit(name, unit);
    if (auto* t = ExactInUnit(name, LoadUnit(kOwnUnit)))
        return t;
    return ExactInUnit(name, LoadUnit(kCoreUnit));
}

const TypeInfo* TypeRegistry::ExactInUnit(std::string_view name, const Unit* unit)
{
    if (name.size() > 2 && name.ends_with("[]"))
        return ArrayOf(ExactInUnit(name.substr(0, name.size() - 2), unit));
    if (size_t bracket = name.find('['); bracket != std::string_view::npos) {
        if (!name.ends_with("]"))
            return nullptr;
        return ParseGeneric(name.substr(0, bracket), name.substr(bracket), unit);
    }
    std::lock_guard lock(_mutex);
    auto it = _byName.find(std::pair<const Unit*, std::string>(unit, std::string(name)));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::ParseGeneric(std::string_view def, std::string_view args, const Unit* unit)
{
    const TypeInfo* definition = ExactInUnit(def, unit);
    if (!definition)
        return nullptr;
    std::string_view inner = args.substr(1, args.size() - 2);
    std::vector<const TypeInfo*> types;
    while (!inner.empty()) {
        size_t comma = FindTopLevel(inner, ',');
        std::string_view piece = Trim(inner.substr(0, comma));
        if (piece.size() >= 2 && piece.front() == '[' && piece.back() == ']')
            piece = piece.substr(1, piece.size() - 2);
        const TypeInfo* t = Exact(piece);
        if (!t)
            return nullptr;
        types.push_back(t);
        inner = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
    }
    return Close(definition, types);
}

} // namespace zb
