/*
 * Turns plain Values back into typed objects by recursion: DataToObject settles the version and
 * the class, makes an object if needed, and then hands arrays, dictionaries and fields to helpers
 * that call it again for their members. The optional version is the state these calls share; the
 * root call fills it and nested ones reuse it, so it has to be empty when a new text is begun.
 */
#include "datastore/StoreJsonReader.h"

#include "datastore/StoreJsonWriter.h"
#include "framework/reflection/AttributeUtil.h"
#include "framework/reflection/InvariantNumber.h"
#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/ValueConversion.h"

namespace zb::StoreJson {
namespace {

bool IsPlainType(const TypeInfo* t)
{
    return t->kind == TypeKind::Primitive || t->code == TypeCode::String || t->IsEnum();
}

bool IsMark(const std::string& key)
{
    return key == kTypeMark || key == kDataMark || key == kVersionMark;
}

// Existing elements are handed in by index so that objects already in the list can be filled.
// Elements that fail to convert or come out null are dropped, so the result can be shorter than
// the input and later positions move up.
bool ReadArray(const ValueList& list, Value& obj, const TypeInfo* type, std::optional<Version>& version)
{
    const TypeInfo* element = type->element;
    ValueList* old = obj.List();
    ValueList values(list.size());
    for (size_t i = 0; old && i < old->size() && i < values.size(); ++i)
        values[i] = (*old)[i];
    ValueList counted;
    for (size_t i = 0; i < list.size(); ++i) {
        Value v = values[i];
        if (!DataToObject(list[i], v, element, version) || v.IsNull())
            continue;
        const TypeInfo* rt = ReflectionUtil::RuntimeType(v);
        if (element->IsAssignableFrom(rt) || v.List() || v.Map())
            counted.push_back(v);
    }
    obj = Value(std::move(counted));
    return true;
}

bool ReadDictionary(const ValueMap& map, Value& obj, const TypeInfo* type, std::optional<Version>& version)
{
    const TypeInfo* valueType = type->genericArguments.size() == 2 ? type->genericArguments[1] : nullptr;
    if (!obj.Map())
        obj = Value(ValueMap{}); // a missing dictionary is made
    ValueMap& target = *obj.Map();
    for (auto& [key, member] : map) {
        if (IsMark(key))
            continue;
        Value v;
        if (DataToObject(member, v, valueType, version))
            target.Set(key, std::move(v)); // a repeated key overwrites
    }
    return true;
}

// A field without a member in the data keeps its present value, which the writer relies on when it
// leaves out fields equal to the defaults.
bool ReadFields(const ValueMap& map, Reflected& obj, const TypeInfo* type, std::optional<Version>& version)
{
    for (const FieldInfo* f : type->AllFields()) {
        if (AttributeUtil::HasAttribute(f, FieldMark::NotStored) ||
            AttributeUtil::HasAttribute(f, FieldMark::NotSerialized))
            continue;
        const Value* member = map.Find(f->name);
        if (!member)
            continue;
        Value current = f->get(obj);
        if (DataToObject(*member, current, f->type, version))
            f->set(obj, current);
    }
    return true;
}

} // namespace

bool DataToObject(const Value& input, Value& obj, const TypeInfo* type, std::optional<Version>& version)
{
    if (!version)
        version = GetVersionFromData(input);
    Value data = input;
    if (ValueMap* map = data.Map()) {
        if (*version <= Version::Legacy() && map->size() == 2 && map->Contains("data") && map->Contains("type")) {
            data = *map->Find("data");
            if (data.List() && type && !type->IsArray())
                type = TypeRegistry::Get().ArrayOf(type);
        } else if (const Value* typeName = map->Find(kTypeMark)) {
            const TypeInfo* named = typeName->String() ? ReflectionUtil::GetType(*typeName->String()) : nullptr;
            // A named class that the declared type cannot hold is ignored and the declared type
            // stays, but the "<>data" payload is unwrapped either way.
            if (named && (!type || type->IsAssignableFrom(named)))
                type = named;
            if (const Value* wrapped = map->Find(kDataMark))
                data = *wrapped;
        }
    }
    if (!type) {
        if (obj.IsNull())
            return true;
        type = ReflectionUtil::RuntimeType(obj);
    }
    // An existing object is filled only if its class is exactly `type`. The writer marks a
    // differing class, so unmarked data for a field that holds a derived object gets a new object
    // of the declared class.
    if (IsStorableType(type) && (!obj.Object() || &obj.Object()->GetTypeInfo() != type)) {
        if (!type->construct)
            return false;
        obj = Value(type->construct());
    }
    // A failed conversion falls through: null data then gives a null result, and other data that
    // is not a map is refused.
    if (IsPlainType(type)) {
        Value converted = data;
        if (ReflectionUtil::ConvertToType(converted, type)) {
            obj = converted;
            return true;
        }
    }
    if (data.IsNull()) {
        obj = Value();
        return true;
    }
    if (ValueList* list = data.List(); list && type->IsArray())
        return ReadArray(*list, obj, type, version);
    ValueMap* map = data.Map();
    if (!map)
        return false;
    if (AttributeUtil::IsDictionary(type))
        return ReadDictionary(*map, obj, type, version);
    if (!obj.Object())
        return false;
    ReadFields(*map, *obj.Object(), type, version);
    // PostLoad runs after the fields are filled, so nested objects read from them have had theirs
    // before their owner.
    if (auto* receiver = dynamic_cast<IStorableCallbackReceiver*>(obj.Object().get()))
        receiver->PostLoad(*version);
    return true;
}

Version GetVersionFromData(const Value& data)
{
    ValueMap* map = data.Map();
    if (!map)
        return Version::Unspecified();
    const Value* member = map->Find(kVersionMark);
    if (!member)
        return Version::Legacy();
    Value text = ReflectionUtil::CastToType(*member, &TypeRegistry::Get().StringType());
    if (!text.String())
        return Version::FutureOrError();
    if (auto v = Version::Parse(*text.String()))
        return *v;
    if (auto n = InvariantNumber::ParseInteger(*text.String()); n && *n >= 0 && *n <= 2147483647)
        return Version::Of(0, 0, 0, int(*n));
    return Version::FutureOrError(); // a negative number included
}

void SetVersionOnData(Value& data, const Version& version)
{
    if (ValueMap* map = data.Map())
        map->Set(kVersionMark, Value(version.ToString()));
}

} // namespace zb::StoreJson
