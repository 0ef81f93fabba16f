/*
 * Declares the inventory and an interface to its keyed operations. `flags` takes holders of
 * different types: SyncPrimitiveData for GetValue and SetValue, SyncIntData and SyncBoolData for
 * the merged calls, and a SyncDictData for a recorded day. A key therefore belongs to one family
 * of calls, and what one family writes is to be read through the same one. Code reaches the shared
 * object through Inst, which can return null.
 */
#pragma once
/// Small pieces of player progress in one namespace: six feature and tutorial flags, typed values,
/// flags and counters under free keys, per-day event counters with the first day of each event,
/// and cached segment values. Day texts are the local date as "M-D-YYYY" without leading zeros.
#include "datastore/sync/SyncBoolData.h"
#include "datastore/sync/SyncDataNamespace.h"
#include "datastore/sync/SyncDictData.h"
#include "datastore/sync/SyncIntData.h"
#include "datastore/sync/SyncPrimitiveData.h"

namespace zb {

/// The flag inventory's generic operations, for code that should not depend on the namespace
/// itself. The typed GetValue and SetValue are templates of FlagInventory; the typed forms below
/// serve through this interface.
class IFlagInventory {
public:
    virtual ~IFlagInventory() = default;
    virtual void HandleonSyncServerDataComplete() = 0;
    // Reads the plain value that SetInt stores; a counter built up by ApplyDelta is read with
    // GetMergedInt instead.
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) const = 0;
    // With `flush` false no flush is asked for here, so several changes can share a later one.
    virtual void SetInt(const std::string& key, int32_t value, bool flush) = 0;
    virtual std::string GetString(const std::string& key, std::string defaultValue) const = 0;
    virtual void SetString(const std::string& key, std::string value, bool flush) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual void SetFloat(const std::string& key, float value, bool flush) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual void SetBool(const std::string& key, bool value, bool flush) = 0;
    virtual int32_t GetMergedInt(const std::string& key, int32_t defaultValue) const = 0;
    virtual void ApplyDelta(const std::string& key, int32_t delta, bool flush) = 0;
    // False for a missing key. Its counterpart EnableBoolData turns a flag on and takes no value
    // to turn it off.
    virtual bool GetMergedBoolean(const std::string& key) const = 0;
    virtual void EnableBoolData(const std::string& key, bool flush) = 0;
    // Names are separated by commas, so an event name cannot hold one.
    virtual void RecordDailyAnalytics(const std::string& keys, bool flush) = 0;
    // Offsets count back from today with both ends included: 1 to 7 is the seven days before
    // today. Several events on one day count as one.
    virtual int32_t GetNumDaysWithEvent(const std::string& key, int32_t daysAgoStart, int32_t daysAgoEnd) const = 0;
    // Adds up the counts over the same kind of range, so three events on one day give 3 here and 1
    // in GetNumDaysWithEvent.
    virtual int32_t GetTotalNumEvents(const std::string& key, int32_t daysAgoStart, int32_t daysAgoEnd) const = 0;
};

class FlagInventory final : public SyncDataPlayerNamespace, public IFlagInventory {
public:
    static constexpr const char* kTypeName = "FlagInventory";
    using Base = SyncDataPlayerNamespace;
    template <class V>
    static void Describe(V& v)
    {
        // The texts are given apart from the members, so renaming a member in code does not change
        // its text here.
        v("world2Unlock", &FlagInventory::world2Unlock);
        v("world3Unlock", &FlagInventory::world3Unlock);
        v("inboxTutorialDone", &FlagInventory::inboxTutorialDone);
        v("volcanoCardTutorialSeen", &FlagInventory::volcanoCardTutorialSeen);
        v("trapTorchTikiCardTutorialSeen", &FlagInventory::trapTorchTikiCardTutorialSeen);
        v("everJoinedClub", &FlagInventory::everJoinedClub);
        v("flags", &FlagInventory::flags);
        v("firstDay", &FlagInventory::firstDay);
        v("segmentValues", &FlagInventory::segmentValues);
    }
    // DataToObject compares this with the wanted class to decide whether an existing object can be
    // filled.
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<FlagInventory>(); }

    /// The single instance, loaded from the store on first use and observing its values.
    static std::shared_ptr<FlagInventory> Inst();
    /// Forgets the instance (a new run).
    static void StaticCleanup();
    // Inst connects this to the sync signal; here it does nothing.
    void HandleonSyncServerDataComplete() override {}

    bool World2Unlock() const { return world2Unlock->Enabled(); }
    // These flag setters flush at once through SetFlag, so setting two flags flushes twice.
    void SetWorld2Unlock(bool v) { SetFlag(*world2Unlock, v); }
    bool World3Unlock() const { return world3Unlock->Enabled(); }
    void SetWorld3Unlock(bool v) { SetFlag(*world3Unlock, v); }
    bool InboxTutorialDone() const { return inboxTutorialDone->Enabled(); }
    void SetInboxTutorialDone(bool v) { SetFlag(*inboxTutorialDone, v); }
    bool VolcanoCardTutorialSeen() const { return volcanoCardTutorialSeen->Enabled(); }
    void SetVolcanoCardTutorialSeen(bool v) { SetFlag(*volcanoCardTutorialSeen, v); }
    bool TrapTorchTikiCardTutorialSeen() const { return trapTorchTikiCardTutorialSeen->Enabled(); }
    void SetTrapTorchTikiCardTutorialSeen(bool v) { SetFlag(*trapTorchTikiCardTutorialSeen, v); }
    bool EverJoinedClub() const { return everJoinedClub->Enabled(); }
    void SetEverJoinedClub(bool v) { SetFlag(*everJoinedClub, v); }

    template <class T>
    T GetValue(const std::string& key, T defaultValue) const
    {
        // A missing key gives the default without storing it. `T` picks the holder class, so it
        // should be the type used in SetValue.
        auto v = flags->GetAs<SyncPrimitiveData<T>>(key);
        return v ? v->Data() : defaultValue;
    }
    template <class T>
    void SetValue(const std::string& key, T value, bool flush)
    {
        auto v = flags->GetAs<SyncPrimitiveData<T>>(key);
        // An existing holder is changed in place, so others that share it see the new value; a new
        // one is put into `flags` before it gets its data.
        if (!v) {
            v = std::make_shared<SyncPrimitiveData<T>>();
            flags->Set(key, v);
        }
        v->SetData(std::move(value));
        if (flush)
            Flush(nullptr);
    }
    int32_t GetInt(const std::string& key, int32_t d) const override { return GetValue<int32_t>(key, d); }
    void SetInt(const std::string& key, int32_t v, bool flush) override { SetValue<int32_t>(key, v, flush); }
    std::string GetString(const std::string& key, std::string d) const override
    {
        return GetValue<std::string>(key, d);
    }
    void SetString(const std::string& key, std::string v, bool flush) override { SetValue<std::string>(key, v, flush); }
    float GetFloat(const std::string& key, float d) const override { return GetValue<float>(key, d); }
    void SetFloat(const std::string& key, float v, bool flush) override { SetValue<float>(key, v, flush); }
    bool GetBool(const std::string& key, bool d) const override { return GetValue<bool>(key, d); }
    void SetBool(const std::string& key, bool v, bool flush) override { SetValue<bool>(key, v, flush); }

    int32_t GetMergedInt(const std::string& key, int32_t defaultValue) const override;
    void ApplyDelta(const std::string& key, int32_t delta, bool flush) override;
    bool GetMergedBoolean(const std::string& key) const override;
    void EnableBoolData(const std::string& key, bool flush) override;

    /// Counts each comma-separated event once for today; records first days.
    void RecordDailyAnalytics(const std::string& keys, bool flush) override;
    /// Whole days since the event's first day, or INT32_MIN when it has none.
    int32_t GetNumDaysSinceFirst(const std::string& key) const;
    int32_t GetNumDaysWithEvent(const std::string& key, int32_t daysAgoStart, int32_t daysAgoEnd) const override;
    int32_t GetTotalNumEvents(const std::string& key, int32_t daysAgoStart, int32_t daysAgoEnd) const override;

    void StoreSegmentValue(const std::string& segmentType, const std::string& segmentValue);
    // An empty optional means that nothing was stored, which differs from a stored empty text.
    std::optional<std::string> GetCachedSegmentValueByType(const std::string& segmentType) const;

    /// "M-D-YYYY" of a date.
    static std::string DayText(const DateTime& date);

    // The accessors above dereference these flag pointers unchecked, so each has to point to an
    // object; the initialisers see to that for a new instance.
    std::shared_ptr<SyncBoolData> world2Unlock = std::make_shared<SyncBoolData>();
    std::shared_ptr<SyncBoolData> world3Unlock = std::make_shared<SyncBoolData>();
    std::shared_ptr<SyncBoolData> inboxTutorialDone = std::make_shared<SyncBoolData>();
    std::shared_ptr<SyncBoolData> volcanoCardTutorialSeen = std::make_shared<SyncBoolData>();
    std::shared_ptr<SyncBoolData> trapTorchTikiCardTutorialSeen = std::make_shared<SyncBoolData>();
    std::shared_ptr<SyncBoolData> everJoinedClub = std::make_shared<SyncBoolData>();
    // Free keys share this dictionary with the day texts, so a free key in the form M-D-YYYY would
    // meet a day's counters.
    std::shared_ptr<SyncDictData> flags = std::make_shared<SyncDictData>();
    // Maps an event name to the text of its first day, which has to stay in a form that
    // DateTime::Parse reads, or GetNumDaysSinceFirst gives INT32_MIN.
    std::shared_ptr<SyncDictData> firstDay = std::make_shared<SyncDictData>();
    std::shared_ptr<SyncDictData> segmentValues = std::make_shared<SyncDictData>();

private:
    void SetFlag(SyncBoolData& flag, bool value);
    // Keeps a date that is already there and replaces an empty one.
    void RecordFirstDay(const std::string& key);
    // Both counting methods go through this, so they agree on which days a range covers.
    std::vector<std::shared_ptr<SyncDictData>> DayWalk(const std::string& key, int32_t start, int32_t end) const;
};

} // namespace zb
