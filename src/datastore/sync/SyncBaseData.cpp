/*
 * Builds and takes apart the nested record in which synchronised values travel, and copies
 * registered objects by reflection. WrapData nests a form for posting; RecordData walks the same
 * nesting back when a server entry is merged.
 */
#include "datastore/sync/SyncBaseData.h"

#include "datastore/JsonValueWriter.h"

#include "framework/reflection/ValueConversion.h"
#include "platform/Log.h"

namespace zb {

void SyncBaseData::OnServerDataConvertFailed(const Value& serverData)
{
    std::string text = serverData.IsNull() ? "NULL" : JsonValueWriter::Write(serverData);
    Log::Error("sync", "Failed to convert the server data into our local data. Data: {}", text);
}

Value SyncBaseData::WrapData(const Value& form, const std::string& typeName)
{
    ValueMap inner;
    inner.Set(REAL_VALUE_MARK, form);
    ValueMap outer;
    outer.Set(TYPE_MARK, Value(typeName));
    outer.Set(VALUE_MARK, Value(std::move(inner)));
    return Value(std::move(outer));
}

const Value* SyncBaseData::RecordData(const Value& serverData)
{
    // A missing step ends in null instead of an error: {"_v_": 5} gives null because 5 holds no
    // map.
    const ValueMap* map = serverData.Map();
    const Value* v = map ? map->Find(VALUE_MARK) : nullptr;
    const ValueMap* inner = v ? v->Map() : nullptr;
    return inner ? inner->Find(REAL_VALUE_MARK) : nullptr;
}

std::shared_ptr<IStorable> CloneStoredFields(const IStorable& source)
{
    const TypeInfo& type = source.GetTypeInfo();
    auto copy = std::dynamic_pointer_cast<IStorable>(type.construct());
    for (const FieldInfo* f : type.AllFields()) {
        Value v = f->get(source);
        if (auto* storable = dynamic_cast<IStorable*>(v.Object().get());
            storable && !HasMark(f->marks, FieldMark::NotStored))
            v = Value(std::shared_ptr<Reflected>(storable->Clone()));
        // Every field is set, but a NotStored storable skips the cloning above and goes in as read
        // from the source.
        f->set(*copy, v);
    }
    return copy;
}

} // namespace zb
