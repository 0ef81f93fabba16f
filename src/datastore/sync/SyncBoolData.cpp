/*
 * Merges a flag that its ordinary setter can only raise, and marks it dirty while the server lacks
 * it. Both setters update flag and mark before notifying, because the observer may save inside
 * that call.
 */
#include "datastore/sync/SyncBoolData.h"

#include "platform/Log.h"

namespace zb {

void SyncBoolData::SetEnabled(bool value)
{
    if (!value || enabled)
        return;
    isDirty = true;
    enabled = true;
    Notify();
}

void SyncBoolData::_FORCE_CHANGE_VALUE(bool value)
{
    enabled = value;
    isDirty = true;
    Notify();
}

bool SyncBoolData::SyncServerData(const Value& serverData, bool)
{
    const Value* data = RecordData(serverData);
    if (!data || !data->Is<bool>()) {
        Log::Warn("sync", "server data type Boolean doesn't have value");
        OnServerDataConvertFailed(serverData);
        return false;
    }
    bool server = data->As<bool>();
    // Local true against server false keeps true and stays dirty, so a post of dirty data carries
    // it. Otherwise both sides agree after the OR: local false with server true ends true and not
    // dirty.
    if (enabled && !server) {
        Log::Info("sync", "local bool is true, but remote bool is false");
        isDirty = true;
    } else {
        enabled = enabled || server;
        isDirty = false;
    }
    return true;
}

SyncPostDataPair SyncBoolData::ToPostJsonFormat(bool, bool onlyDirtyData)
{
    if (onlyDirtyData && !IsDirty())
        return {};
    return SyncPostDataPair(WrapData(Value(enabled), TypeMarkName()));
}

void SyncBoolData::OnSerialize(SerializationHelper& helper) const
{
    SerializeDirty(helper);
    helper.SerializeField("enabled", enabled, false);
}

} // namespace zb
