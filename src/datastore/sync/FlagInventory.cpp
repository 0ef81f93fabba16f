/*
 * Keeps one lazily loaded inventory and edits its dictionaries of synchronised values. Keyed
 * writers fetch the holder under a key or make one, change it, and flush if asked; readers fall
 * back when the key is missing. Event counts lie in a dictionary per day, itself stored in `flags`
 * under the day's text beside the free keys, and DayWalk is the shared way back through those
 * days.
 */
#include "datastore/sync/FlagInventory.h"

#include "datastore/GamePrefs.h"
#include "datastore/LocalTime.h"

namespace zb {
namespace {

std::shared_ptr<FlagInventory>& Instance()
{
    static std::shared_ptr<FlagInventory> inst;
    return inst;
}

} // namespace

std::shared_ptr<FlagInventory> FlagInventory::Inst()
{
    auto& inst = Instance();
    if (inst)
        return inst;
    GamePrefs::Load(inst);
    // A load that gives nothing leaves the static empty, so the next call tries again.
    if (!inst)
        return nullptr;
    // The connection holds a weak pointer, so it does not keep the instance alive after
    // StaticCleanup. It is made once for a loaded instance, since later calls return early.
    std::weak_ptr<FlagInventory> weak = inst;
    inst->onSyncServerDataComplete.Connect([weak] {
        if (auto self = weak.lock())
            self->HandleonSyncServerDataComplete();
    });
    inst->PostDeserilization();
    return inst;
}

void FlagInventory::StaticCleanup()
{
    Instance().reset();
}

std::string FlagInventory::DayText(const DateTime& d)
{
    return std::to_string(d.Month()) + "-" + std::to_string(d.Day()) + "-" + std::to_string(d.Year());
}

void FlagInventory::SetFlag(SyncBoolData& flag, bool value)
{
    flag.SetEnabled(value);
    Flush(nullptr);
}

int32_t FlagInventory::GetMergedInt(const std::string& key, int32_t defaultValue) const
{
    auto v = flags->GetAs<SyncIntData>(key);
    return v ? v->Data() : defaultValue;
}

void FlagInventory::ApplyDelta(const std::string& key, int32_t delta, bool flush)
{
    auto v = flags->GetAs<SyncIntData>(key);
    if (!v) {
        v = std::make_shared<SyncIntData>();
        flags->Set(key, v);
    }
    v->ApplyDelta(delta);
    if (flush)
        Flush(nullptr);
}

bool FlagInventory::GetMergedBoolean(const std::string& key) const
{
    auto v = flags->GetAs<SyncBoolData>(key);
    return v && v->Enabled();
}

void FlagInventory::EnableBoolData(const std::string& key, bool flush)
{
    auto v = flags->GetAs<SyncBoolData>(key);
    if (!v) {
        v = std::make_shared<SyncBoolData>();
        flags->Set(key, v);
    }
    v->SetEnabled(true);
    if (flush)
        Flush(nullptr);
}

// Commas split the names and empty parts are skipped, so "a,,b" counts a and b; a name given twice
// counts twice.
void FlagInventory::RecordDailyAnalytics(const std::string& keys, bool flush)
{
    std::string today = DayText(LocalTime::Now());
    auto day = flags->GetAs<SyncDictData>(today);
    if (!day) {
        day = std::make_shared<SyncDictData>();
        flags->Set(today, day);
    }
    size_t start = 0;
    while (start <= keys.size()) {
        size_t comma = keys.find(',', start);
        std::string part = keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? keys.size() + 1 : comma + 1;
        if (part.empty())
            continue;
        auto counter = day->GetAs<SyncIntData>(part);
        if (!counter) {
            counter = std::make_shared<SyncIntData>();
            day->Set(part, counter);
        }
        // Tested before the increment, while a new counter is still 0. RecordFirstDay leaves an
        // earlier date alone, so later days do not move it.
        if (counter->Data() == 0)
            RecordFirstDay(part);
        counter->ApplyDelta(1);
    }
    // Without an immediate flush one is still queued, unlike in ApplyDelta and EnableBoolData.
    if (flush)
        Flush(nullptr);
    else
        QueueFlush();
}

void FlagInventory::RecordFirstDay(const std::string& key)
{
    auto first = firstDay->GetAs<SyncPrimitiveData<std::string>>(key);
    if (first && !first->Data().empty())
        return;
    firstDay->Set(key, std::make_shared<SyncPrimitiveData<std::string>>(DayText(LocalTime::Now())));
}

int32_t FlagInventory::GetNumDaysSinceFirst(const std::string& key) const
{
    auto first = firstDay->GetAs<SyncPrimitiveData<std::string>>(key);
    if (!first || first->Data().empty())
        return INT32_MIN;
    auto date = DateTime::Parse(first->Data());
    if (!date)
        return INT32_MIN;
    // The first day counts from midnight and the division drops the fraction: noon two days later
    // is 2.5 days and gives 2.
    return int32_t((LocalTime::Now().Ticks() - date->Date().Ticks()) / DateTime::kTicksPerDay);
}

// Returns the days that hold `key`, nearest first. Both ends are included and 0 is today, so 0 to
// 6 looks at seven days, and a start after the end gives none. The time is read once, so midnight
// cannot shift the walk.
std::vector<std::shared_ptr<SyncDictData>> FlagInventory::DayWalk(const std::string& key, int32_t start,
                                                                  int32_t end) const
{
    std::vector<std::shared_ptr<SyncDictData>> days;
    DateTime now = LocalTime::Now();
    for (int32_t d = start; d <= end; ++d) {
        auto day = flags->GetAs<SyncDictData>(DayText(now.AddDays(-d)));
        if (day && day->Contains(key))
            days.push_back(day);
    }
    return days;
}

int32_t FlagInventory::GetNumDaysWithEvent(const std::string& key, int32_t daysAgoStart, int32_t daysAgoEnd) const
{
    return int32_t(DayWalk(key, daysAgoStart, daysAgoEnd).size());
}

int32_t FlagInventory::GetTotalNumEvents(const std::string& key, int32_t daysAgoStart, int32_t daysAgoEnd) const
{
    int64_t total = 0;
    for (auto& day : DayWalk(key, daysAgoStart, daysAgoEnd))
        if (auto counter = day->GetAs<SyncIntData>(key))
            total += counter->Data();
    // Summed in 64 bits and capped, so a large total does not wrap.
    return int32_t(std::min<int64_t>(total, INT32_MAX));
}

void FlagInventory::StoreSegmentValue(const std::string& segmentType, const std::string& segmentValue)
{
    // A later value for the same type replaces the holder, and no flush is asked for here.
    segmentValues->Set(segmentType, std::make_shared<SyncPrimitiveData<std::string>>(segmentValue));
}

std::optional<std::string> FlagInventory::GetCachedSegmentValueByType(const std::string& segmentType) const
{
    auto v = segmentValues->GetAs<SyncPrimitiveData<std::string>>(segmentType);
    return v ? std::optional(v->Data()) : std::nullopt;
}

} // namespace zb
