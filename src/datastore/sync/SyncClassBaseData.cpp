/*
 * Treats a record as the sum of its synchronised fields, which SyncFields finds by reflection on
 * each call, so a replaced value object is picked up. The observer, the dirty test and the post
 * form run over that list, while a merge starts from the server's keys and looks each field up.
 */
#include "datastore/sync/SyncClassBaseData.h"

#include <stdexcept>

namespace zb {

std::vector<std::pair<std::string, std::shared_ptr<SyncBaseData>>> SyncClassBaseData::SyncFields() const
{
    std::vector<std::pair<std::string, std::shared_ptr<SyncBaseData>>> fields;
    for (const FieldInfo* f : GetTypeInfo().AllFields()) {
        if (HasMark(f->marks, FieldMark::NotStored) || HasMark(f->marks, FieldMark::NotSerialized))
            continue;
        if (auto value = std::dynamic_pointer_cast<SyncBaseData>(f->get(*this).Object()))
            fields.emplace_back(f->name, value);
    }
    return fields;
}

void SyncClassBaseData::SetVObserver(ISyncDataValueObserver* observer)
{
    SyncBaseData::SetVObserver(observer);
    for (auto& [name, value] : SyncFields())
        value->SetVObserver(observer);
}

bool SyncClassBaseData::IsDirty() const
{
    for (auto& [name, value] : SyncFields())
        if (value->IsDirty())
            return true;
    return false;
}

bool SyncClassBaseData::SyncServerData(const Value& serverData, bool isServerDataOld)
{
    if (!serverData.Map()) {
        OnServerDataConvertFailed(serverData);
        return false;
    }
    Value fields = serverData;
    // Both shapes are accepted: the bare {field: data} that ToPostJsonFormat makes, and the same
    // map wrapped in a value record. inner points into serverData, so overwriting fields leaves it
    // valid.
    if (const Value* inner = RecordData(serverData); inner && inner->Map())
        fields = *inner;
    for (auto& [key, data] : *fields.Map()) {
        const FieldInfo* f = GetTypeInfo().FindField(key);
        if (!f)
            continue;
        auto value = std::dynamic_pointer_cast<SyncBaseData>(f->get(*this).Object());
        if (!value)
            continue; // a key naming a plain field is skipped, the merge goes on
        value->SyncServerData(data, isServerDataOld);
    }
    return true;
}

SyncPostDataPair SyncClassBaseData::ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData)
{
    ValueMap result;
    for (auto& [name, value] : SyncFields()) {
        SyncPostDataPair form = value->ToPostJsonFormat(isGoingToFlush, onlyDirtyData);
        if (form.hasData)
            result.Set(name, form.data);
    }
    // Reporting no data, rather than an empty map, lets the holder leave this record out of its
    // own post.
    if (result.empty())
        return {};
    return SyncPostDataPair(Value(std::move(result)));
}

std::shared_ptr<IStorable> SyncClassBaseData::Clone() const
{
    auto copy = std::dynamic_pointer_cast<SyncClassBaseData>(CloneStoredFields(*this));
    if (!copy)
        throw std::logic_error("a record cannot be made: " + GetTypeInfo().FullName());
    // The observer is not a described field, so the field copy misses it. The qualified call sets
    // the record's own pointer only; the virtual one would walk the cloned fields too.
    copy->SyncBaseData::SetVObserver(VObserver());
    return copy;
}

} // namespace zb
