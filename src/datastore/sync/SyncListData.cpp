/*
 * Appends values under freshly generated keys and lets an iterator read or replace the value at
 * each key it captured.
 */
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

void SyncListData::Add(std::shared_ptr<SyncBaseData> value)
{
    if (value)
        value->SetVObserver(VObserver());
    // Must precede the move below, which empties `value`. The address loses its low four bits:
    // 0x12345670 gives 19088743.
    int32_t id = int32_t(uint32_t(reinterpret_cast<uintptr_t>(value.get()) >> 4));
    dict->Add(NewGuid() + "_" + std::to_string(id), std::move(value));
    Notify();
}

} // namespace zb
