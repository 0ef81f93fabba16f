#include "datastore/sync/SyncDictData.h"

namespace zb {

SyncDictData::SyncDictData() : dict(std::make_shared<SyncInternalDict>())
{
    Subscribe();
}

void SyncDictData::Subscribe()
{
    dict->onServerDataConvertFailed = [this](const Value& data) { OnServerDataConvertFailed(data); };
}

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
    value = dict->Contains(key) ? dict->Get(key) : nullptr;
    return dict->Contains(key);
}

void SyncDictData::SetVObserver(ISyncDataValueObserver* observer)
{
    SyncBaseData::SetVObserver(observer);
    dict->UpdateDataObservers(observer);
}

bool SyncDictData::SyncServerData(const Value& serverData, bool isServerDataOld)
{
    if (!dict)
        return false;
    Subscribe(); // the loader may have replaced the internal dictionary
    return dict->SyncServerData(serverData, isServerDataOld);
}

SyncPostDataPair SyncDictData::ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData)
{
    if (onlyDirtyData && !IsDirty())
        return {};
    return SyncPostDataPair(dict->ToPostJsonFormat(isGoingToFlush, onlyDirtyData));
}

std::shared_ptr<IStorable> SyncDictData::Clone() const
{
    auto copy = std::make_shared<SyncDictData>();
    copy->dict = std::dynamic_pointer_cast<SyncInternalDict>(dict->Clone());
    copy->Subscribe();
    return copy;
}

void SyncDictData::OnSerialize(SerializationHelper& helper) const
{
    helper.SerializeField("dict", dict, std::shared_ptr<SyncInternalDict>());
}

} // namespace zb
