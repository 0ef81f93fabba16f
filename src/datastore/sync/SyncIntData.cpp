/*
 * Keeps a number as three parts whose sum is Data(): the server's last value, local changes not
 * yet posted, and changes posted but unanswered. ApplyDelta touches only the unposted part, a
 * flushing post moves that part into flight, and a merge settles the flight or takes it back.
 */
#include "datastore/sync/SyncIntData.h"

#include <cmath>

#include "platform/Log.h"

namespace zb {
namespace {

int32_t Clamp32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

/// A whole number in the 32-bit range, of any numeric kind.
std::optional<int32_t> WholeInt32(const Value& v)
{
    double d = 0;
    switch (v.Kind()) {
    case ValueKind::Int32:
        return v.As<int32_t>();
    case ValueKind::Int64:
        if (v.As<int64_t>() < INT32_MIN || v.As<int64_t>() > INT32_MAX)
            return std::nullopt;
        return int32_t(v.As<int64_t>());
    case ValueKind::UInt64:
        if (v.As<uint64_t>() > uint64_t(INT32_MAX))
            return std::nullopt;
        return int32_t(v.As<uint64_t>());
    case ValueKind::Double:
        d = v.As<double>();
        break;
    case ValueKind::Float:
        d = v.As<float>();
        break;
    default:
        return std::nullopt;
    }
    // The range is tested before the cast, since converting a double outside it is undefined. 3.0
    // passes as 3; 3.5, NaN and infinity are refused.
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT32_MIN || d > INT32_MAX)
        return std::nullopt;
    return int32_t(d);
}

} // namespace

int32_t SyncIntData::Data() const
{
    return Clamp32(int64_t(lastServerValue) + clientPending + serverPending);
}

bool SyncIntData::ApplyDelta(int32_t delta)
{
    int64_t total = int64_t(lastServerValue) + clientPending + serverPending + delta;
    bool ok = total >= min && total <= max;
    if (ok) {
        clientPending = Clamp32(int64_t(clientPending) + delta);
    } else {
        Log::Warn("sync", "failed to apply delta {} because {} is not in range of [{},{}]", delta, total, min, max);
        // Out of range still changes the value, up to the limit: with server value 10, in flight
        // 3, unposted 2 and max 20, a delta of 8 totals 23, so unposted becomes 20 - 10 - 3 = 7. A
        // false result therefore does not mean that nothing happened.
        int64_t clamped = std::clamp<int64_t>(total, min, max);
        clientPending = Clamp32(clamped - lastServerValue - serverPending);
    }
    Notify();
    return ok;
}

bool SyncIntData::SyncServerData(const Value& serverData, bool isServerDataOld)
{
    const ValueMap* map = serverData.Map();
    const Value* v = map ? map->Find(VALUE_MARK) : nullptr;
    const ValueMap* inner = v ? v->Map() : nullptr;
    if (!inner) {
        Log::Warn("sync", "server data type Number doesn't have value");
        OnServerDataConvertFailed(serverData);
        return false;
    }
    const Value* data = inner->Find(REAL_VALUE_MARK);
    // A record without "data" counts as understood and leaves all three parts alone, the flight
    // included.
    if (!data)
        return true;
    auto server = WholeInt32(*data);
    if (!server) { // not a whole number in range: not understood, nothing changes but the flight
        Log::Warn("sync", "server data type Number doesn't have value");
        OnServerDataConvertFailed(serverData);
        return false;
    }
    lastServerValue = *server;
    // An old reply does not include the flight, so it goes back to the unposted part before being
    // zeroed. With unposted 2 and in flight 3, a current reply of 13 gives 13 + 2 = 15, and an old
    // reply of 10 gives 10 + 5 = 15.
    if (isServerDataOld)
        clientPending = Clamp32(int64_t(clientPending) + serverPending);
    serverPending = 0;
    return true;
}

void SyncIntData::OnServerDataConvertFailed(const Value& serverData)
{
    SyncBaseData::OnServerDataConvertFailed(serverData);
    // Taking the flight back keeps Data() the same and lets the next post carry the amount again.
    clientPending = Clamp32(int64_t(clientPending) + serverPending);
    serverPending = 0;
    Notify();
}

SyncPostDataPair SyncIntData::ToPostJsonFormat(bool isGoingToFlush, bool onlyDirtyData)
{
    if (onlyDirtyData && !IsDirty())
        return {};
    ValueMap record;
    // The post carries the unposted change, not the total, whereas "data" in a server entry is
    // taken as the total.
    record.Set(REAL_VALUE_MARK, Value(clientPending));
    if (min != 0)
        record.Set("min", Value(min));
    if (max != kDefaultMax)
        record.Set("max", Value(max));
    ValueMap outer;
    outer.Set(TYPE_MARK, Value(TypeMarkName()));
    outer.Set(VALUE_MARK, Value(std::move(record)));
    // Must follow the building of the record, which reads clientPending. Data() is unchanged by
    // the move; without a flush the same amount stays unposted.
    if (isGoingToFlush) {
        serverPending = Clamp32(int64_t(serverPending) + clientPending);
        clientPending = 0;
        Notify();
    }
    return SyncPostDataPair(Value(std::move(outer)));
}

void SyncIntData::OnSerialize(SerializationHelper& helper) const
{
    SerializeDirty(helper);
    helper.SerializeField("lastServerValue", lastServerValue, 0);
    // Both pending parts are stored along with the server value, because Data() is their sum and
    // would load as a different number without one of them.
    helper.SerializeField("clientPending", clientPending, 0);
    helper.SerializeField("serverPending", serverPending, 0);
    helper.SerializeField("min", min, 0);
    helper.SerializeField("max", max, kDefaultMax);
}

} // namespace zb
