/*
 * Passes keyed access on to the internal dictionary and notifies the observer once the entry is in
 * place.
 */
#include "datastore/sync/SyncDictData.h"

namespace zb {

void SyncDictData::Set(const std::string& key, std::shared_ptr<SyncBaseData> value)
{
    dict->Set(key, std::move(value));
    Notify();
}

void SyncDictData::Add(const std::string& key, std::shared_ptr<SyncBaseData> value)
{
    if (value)
        value->SetVObserver(VObserver());
    dict->Add(key, std::move(value));
    Notify();
}

bool SyncDictData::TryGetValue(const std::string& key, std::shared_ptr<SyncBaseData>& value) const
{
    // A miss also clears the caller's pointer.
    value = dict->Contains(key) ? dict->Get(key) : nullptr;
    return dict->Contains(key);
}

} // namespace zb
