/*
 * Entries carry a state that links local writes, posting and merging. Set and Add mark an entry as
 * changed or new, IsDirty and ToPostJsonFormat read that mark together with the value's own
 * dirtiness, and a merge with fresh server data in SyncServerData resets it to OK. Both directions
 * use the same wrapped record, a map with a type mark and record data, so a server entry under an
 * unknown key can be built as the right type through reflection.
 */
#include "datastore/sync/SyncInternalDict.h"

#include <stdexcept>

#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/Registration.h"
#include "platform/Log.h"

namespace zb {
namespace {

// True for a plain value such as the number 5, and for a map that lacks the type mark or the
// record; a form that has both is posted as it is, not wrapped twice.
bool NeedWrapForPost(const Value& data)
{
    const ValueMap* map = data.Map();
    return !(map && map->Contains(SyncBaseData::TYPE_MARK) && SyncBaseData::RecordData(data));
}

bool IsServerEntryValid(const Value& entry)
{
    const ValueMap* map = entry.Map();
    return map && map->Contains(SyncBaseData::TYPE_MARK) && SyncBaseData::RecordData(entry);
}

} // namespace

const TypeInfo& RegisterEntryState()
{
    return TypeRegistration::Enum<ENTRY_STATE>("ENTRY_STATE", {{"MOD", 1}, {"DEL", 2}, {"NEW", 3}, {"OK", 4}});
}

std::shared_ptr<IStorable> SyncInternalDict::DictPair::Clone() const
{
    auto copy = std::make_shared<DictPair>();
    copy->state = state;
    if (data)
        copy->data = std::dynamic_pointer_cast<SyncBaseData>(data->Clone());
    return copy;
}

void SyncInternalDict::DictPair::OnSerialize(SerializationHelper& helper) const
{
    helper.SerializeField("state", state, ENTRY_STATE(0));
    helper.SerializeField("data", data, std::shared_ptr<SyncBaseData>());
}

std::shared_ptr<SyncBaseData> SyncInternalDict::Get(const std::string& key) const
{
    auto* pair = dict.Find(key);
    return pair && *pair ? (*pair)->data : nullptr;
}

void SyncInternalDict::Set(const std::string& key, std::shared_ptr<SyncBaseData> value)
{
    if (auto* pair = dict.Find(key); pair && *pair) {
        (*pair)->data = std::move(value);
        (*pair)->state = ENTRY_STATE::MOD;
        return;
    }
    Add(key, std::move(value));
}

void SyncInternalDict::Add(const std::string& key, std::shared_ptr<SyncBaseData> value)
{
    if (!dict.Insert(key, std::make_shared<DictPair>(std::move(value))))
        throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
}

void SyncInternalDict::UpdateDataObservers(ISyncDataValueObserver* observer)
{
    // Reaches only the values present now; one added later needs its own SetVObserver call, as
    // SyncListData::Add makes.
    for (auto& [key, pair] : dict) {
        if (pair && pair->data)
            pair->data->SetVObserver(observer);
        else
            Log::Warn("sync", "Update null data...");
    }
}

bool SyncInternalDict::IsDirty() const
{
    // The state counts even when the value itself is clean: a NEW entry holding an untouched 0
    // still has to be posted.
    for (auto& [key, pair] : dict)
        if (pair && (pair->state != ENTRY_STATE::OK || (pair->data && pair->data->IsDirty())))
            return true;
    return false;
}

Value SyncInternalDict::ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData)
{
    ValueMap result;
    for (auto& [key, pair] : dict) {
        if (!pair || !pair->data || pair->state == ENTRY_STATE::DEL)
            continue;
        SyncPostDataPair form;
        // A new entry ignores onlyDirtyData. A SyncPrimitiveData left at its type's default is not
        // dirty and would give no form, so the key would be missing from the post.
        if (pair->state == ENTRY_STATE::NEW) {
            form = pair->data->ToPostJsonFormat(isGoingToFlush, false);
        } else {
            form = pair->data->ToPostJsonFormat(isGoingToFlush, onlyDirtyData);
            if (!form.hasData)
                continue;
        }
        Value used =
            NeedWrapForPost(form.data) ? SyncBaseData::WrapData(form.data, pair->data->TypeMarkName()) : form.data;
        result.Set(key, used);
    }
    return Value(std::move(result));
}

bool SyncInternalDict::SyncServerData(const Value& serverData, bool isServerDataOld)
{
    if (!serverData.Map()) {
        if (onServerDataConvertFailed)
            onServerDataConvertFailed(serverData);
        return false;
    }
    // The entries may come wrapped in a record or as a bare map; both end up in `entries`, which
    // also keeps the map alive during the loop.
    Value entries = serverData;
    if (const Value* inner = SyncBaseData::RecordData(serverData); inner && inner->Map())
        entries = *inner;
    for (auto& [key, entry] : *entries.Map()) {
        // A malformed entry is skipped alone; the others still merge and the result stays true.
        // Keys the server does not mention are left untouched.
        if (!IsServerEntryValid(entry))
            continue;
        if (auto* pair = dict.Find(key); pair && *pair && (*pair)->data) {
            if ((*pair)->data->SyncServerData(entry, isServerDataOld)) {
                // Old data confirms nothing, so a NEW or MOD entry keeps its state and the
                // dictionary stays dirty.
                if (!isServerDataOld)
                    (*pair)->state = ENTRY_STATE::OK;
            } else {
                (*pair)->data->OnServerDataConvertFailed(serverData);
            }
            continue;
        }
        const Value* typeName = entry.Map()->Find(SyncBaseData::TYPE_MARK);
        if (!typeName->String())
            continue; // a "_t_" that is not a text skips the entry
        const TypeInfo* type = ReflectionUtil::GetType(*typeName->String());
        if (!type || !type->construct || !RegisteredType<SyncBaseData>()->IsAssignableFrom(type))
            continue; // only a concrete synchronised value is made
        auto value = std::dynamic_pointer_cast<SyncBaseData>(type->construct());
        // Passes false even for old data: the new object has no local change to protect, and
        // SyncPrimitiveData returns without reading old data, which would leave the default value
        // here.
        if (!value || !value->SyncServerData(entry, false))
            continue;
        auto added = std::make_shared<DictPair>(value);
        // The constructor marks the pair NEW; without this line a value just received would count
        // as dirty and be posted back.
        added->state = ENTRY_STATE::OK;
        dict.Set(key, added);
    }
    return true;
}

std::shared_ptr<IStorable> SyncInternalDict::Clone() const
{
    // Entries are cloned deeply, but onServerDataConvertFailed is not carried over; the owner of
    // the copy sets its own.
    auto copy = std::make_shared<SyncInternalDict>();
    for (auto& [key, pair] : dict)
        copy->dict.Set(key, pair ? std::dynamic_pointer_cast<DictPair>(pair->Clone()) : nullptr);
    return copy;
}

void SyncInternalDict::OnSerialize(SerializationHelper& helper) const
{
    helper.SerializeMember("dict", dict);
}

} // namespace zb
