#include "datastore/JsonValueWriter.h"

#include "datastore/StoreJsonWriter.h"
#include "framework/reflection/ValueConversion.h"

namespace zb::JsonValueWriter {
namespace {

void Append(const Value& v, std::string& sb)
{
    if (const ValueList* list = v.List()) {
        sb += '[';
        for (size_t i = 0; i < list->size(); ++i) {
            if (i)
                sb += ',';
            Append((*list)[i], sb);
        }
        sb += ']';
        return;
    }
    if (const ValueMap* map = v.Map()) {
        sb += '{';
        bool first = true;
        for (auto& [key, member] : *map) {
            if (!first)
                sb += ',';
            first = false;
            StoreJson::StringToJson(key, sb);
            sb += ':';
            Append(member, sb);
        }
        sb += '}';
        return;
    }
    if (v.Is<bool>()) {
        sb += v.As<bool>() ? "true" : "false";
        return;
    }
    if (v.IsNumber()) {
        StoreJson::NumberToJson(v, sb);
        return;
    }
    if (v.Kind() == ValueKind::Object && v.Object() && StoreJson::ObjectToJson(v, nullptr, sb, false))
        return;
    Value text = ReflectionUtil::CastToType(v, &TypeRegistry::Get().StringType());
    if (v.IsNull() || !text.String())
        sb += "null";
    else
        StoreJson::StringToJson(*text.String(), sb);
}

} // namespace

std::string Write(const Value& value)
{
    std::string sb;
    Append(value, sb);
    return sb;
}

} // namespace zb::JsonValueWriter
