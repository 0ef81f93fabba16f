#include "datastore/sync/SyncListData.h"

#include "framework/util/Guid.h"

#include "engine/core/Random.h"
#include "platform/Log.h"

namespace zb {

std::shared_ptr<SyncBaseData> SyncListData::Iterator::Data() const
{
    return _index < _keys.size() ? _dict->Get(_keys[_index]) : nullptr;
}

void SyncListData::Iterator::SetData(std::shared_ptr<SyncBaseData> value)
{
    if (_index >= _keys.size()) {
        Log::Error("sync", "Attempting to set out-of-range List Local Data");
        return;
    }
    _dict->Set(_keys[_index], std::move(value));
}

SyncListData::SyncListData() : dict(std::make_shared<SyncInternalDict>())
{
    Subscribe();
}

void SyncListData::Subscribe()
{
    dict->onServerDataConvertFailed = [this](const Value& data) { OnServerDataConvertFailed(data); };
}

void SyncListData::Add(std::shared_ptr<SyncBaseData> value)
{
    if (value)
        value->SetVObserver(VObserver());
    int32_t id = int32_t(uint32_t(reinterpret_cast<uintptr_t>(value.get()) >> 4));
    dict->Add(NewGuid() + "_" + std::to_string(id), std::move(value));
    Notify();
}

void SyncListData::SetVObserver(ISyncDataValueObserver* observer)
{
    SyncBaseData::SetVObserver(observer);
    dict->UpdateDataObservers(observer);
}

bool SyncListData::SyncServerData(const Value& serverData, bool isServerDataOld)
{
    Subscribe();
    return dict->SyncServerData(serverData, isServerDataOld);
}

SyncPostDataPair SyncListData::ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData)
{
    if (onlyDirtyData && !IsDirty())
        return {};
    return SyncPostDataPair(dict->ToPostJsonFormat(isGoingToFlush, onlyDirtyData));
}

std::shared_ptr<IStorable> SyncListData::Clone() const
{
    auto copy = std::make_shared<SyncListData>();
    copy->dict = std::dynamic_pointer_cast<SyncInternalDict>(dict->Clone());
    copy->Subscribe();
    return copy;
}

void SyncListData::OnSerialize(SerializationHelper& helper) const
{
    helper.SerializeField("dict", dict, std::shared_ptr<SyncInternalDict>());
}

} // namespace zb
