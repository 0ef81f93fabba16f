#include "datastore/LocalTime.h"
#include "datastore/PermanentStorage.h"
#include "datastore/StoreFixture.h"
#include "datastore/sync/FlagInventory.h"
#include "datastore/sync/TrovixSyncNamespaces.h"
#include "net/analytics/AnalyticsNamespace.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"

namespace zb::test {
namespace {

constexpr const char* kFlags = "/data/Trovix_encFlagInventory_new.bin";

class NamespacesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clock::Install(&clock);
        AnalyticsNamespace::Register();
        PermanentStorage::Configure(&settings, "/public");
        SyncDataPlayerNamespace::SetDeviceIdSource([] { return std::string("device-1"); });
        NewRun();
    }
    void TearDown() override
    {
        NewRun();
        TrovixSyncNamespaces::StaticCleanup();
        SyncDataNamespace::SetAnalyticsHook({});
        Clock::Install(nullptr);
        StoreTest::TearDown();
    }
    void NewRun()
    {
        Restart();
        FlagInventory::StaticCleanup();
        AnalyticsNamespace::StaticCleanup();
        SyncDataNamespace::StaticCleanup();
        PermanentStorage::StaticCleanup();
    }

    VirtualClock clock{1562198400000}; // 2019-07-04 00:00 UTC
    KeyValueSettings settings;
};

TEST_F(NamespacesTest, AChangeSavesTheNamespaceAtTheNextStep)
{
    auto flags = FlagInventory::Inst();
    flags->SetWorld2Unlock(true);
    flags->SetWorld2Unlock(false); // only turns on; still flushes
    EXPECT_FALSE(fs.Peek(kFlags));
    GamePrefs::RunDeferredWork();
    EXPECT_EQ(Text(kFlags), R"({"world2Unlock":{"isDirty":true,"enabled":true},"<>ver":"0.1.0"})");

    NewRun();
    EXPECT_TRUE(FlagInventory::Inst()->World2Unlock());
    EXPECT_FALSE(FlagInventory::Inst()->World3Unlock());
}

TEST_F(NamespacesTest, FlushReportsTheWriteAfterIt)
{
    auto flags = FlagInventory::Inst();
    std::vector<std::pair<bool, std::string>> heard;
    flags->Flush([&](bool ok, const std::string& e) { heard.emplace_back(ok, e); });
    EXPECT_TRUE(heard.empty());
    GamePrefs::RunDeferredWork();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].first);

    flags->SetInt("k", 1, false); // stored by the indexer: the namespace saves
    fs.SetDiskFull(true);
    flags->Flush([&](bool ok, const std::string& e) { heard.emplace_back(ok, e); });
    GamePrefs::RunDeferredWork();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[1].first);
    EXPECT_NE(heard[1].second.find("disk full"), std::string::npos);
}

TEST_F(NamespacesTest, FlagInventoryValuesAndDailyCounters)
{
    auto flags = FlagInventory::Inst();
    IFlagInventory& generic = *flags; // the generic operations, through their interface
    EXPECT_EQ(generic.GetInt("k", 5), 5);
    generic.SetInt("k", 3, false);
    EXPECT_EQ(generic.GetInt("k", 5), 3);
    generic.SetString("k", "x", false);
    EXPECT_EQ(generic.GetInt("k", 5), 5); // the key now holds a text
    generic.ApplyDelta("c", 2, false);
    EXPECT_EQ(generic.GetMergedInt("c", 0), 2);
    generic.EnableBoolData("b", true);
    EXPECT_TRUE(generic.GetMergedBoolean("b"));

    EXPECT_EQ(flags->GetNumDaysSinceFirst("open"), INT32_MIN);
    flags->RecordDailyAnalytics("open,,play", false);
    flags->RecordDailyAnalytics("open", false);
    std::string today = FlagInventory::DayText(LocalTime::Now());
    auto day = flags->flags->GetAs<SyncDictData>(today);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->GetAs<SyncIntData>("open")->Data(), 2);
    EXPECT_EQ(day->GetAs<SyncIntData>("play")->Data(), 1);
    EXPECT_EQ(flags->GetNumDaysSinceFirst("open"), 0);
    clock.Advance(2 * 86400);
    flags->RecordDailyAnalytics("open", true);
    EXPECT_EQ(flags->GetNumDaysSinceFirst("open"), 2);
    EXPECT_EQ(flags->GetNumDaysWithEvent("open", 0, 6), 2);
    EXPECT_EQ(flags->GetTotalNumEvents("open", 0, 6), 3);
    EXPECT_EQ(flags->GetNumDaysWithEvent("open", 6, 0), 0);

    flags->StoreSegmentValue("tier", "gold");
    EXPECT_EQ(flags->GetCachedSegmentValueByType("tier"), "gold");
    EXPECT_EQ(flags->GetCachedSegmentValueByType("none"), std::nullopt);

    GamePrefs::RunDeferredWork();
    NewRun(); // all of it survives a restart
    flags = FlagInventory::Inst();
    EXPECT_EQ(flags->GetString("k", ""), "x");
    EXPECT_EQ(flags->GetMergedInt("c", 0), 2);
    EXPECT_EQ(flags->GetTotalNumEvents("open", 0, 6), 3);
    EXPECT_EQ(flags->GetCachedSegmentValueByType("tier"), "gold");
}

TEST_F(NamespacesTest, DayTextHasNoLeadingZeros)
{
    EXPECT_EQ(FlagInventory::DayText(*DateTime::Make(2019, 7, 4)), "7-4-2019");
    EXPECT_EQ(FlagInventory::DayText(*DateTime::Make(2020, 12, 31)), "12-31-2020");
}

TEST_F(NamespacesTest, AnalyticsNumbersSurviveARestart)
{
    auto a = AnalyticsNamespace::Inst();
    EXPECT_EQ(a->GetNextEventNum(), 0);
    EXPECT_EQ(a->GetNextEventNum(), 1);
    GamePrefs::RunDeferredWork();
    NewRun();
    EXPECT_EQ(AnalyticsNamespace::Inst()->GetNextEventNum(), 2);
}

TEST_F(NamespacesTest, TheListPostFormsAndRecovery)
{
    auto all = TrovixSyncNamespaces::GetAllNamespaces();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Namespace(), "FlagInventory");
    EXPECT_EQ(all[1]->Namespace(), "AnalyticsNamespace");
    EXPECT_EQ(TrovixSyncNamespaces::GetAllNamespaces()[1], all[1]);

    std::vector<std::string> events;
    SyncDataNamespace::SetAnalyticsHook(
        [&](int, const std::string&, const std::string& name, const std::string& guid) { events.push_back(guid); });
    auto analytics = AnalyticsNamespace::Inst();
    analytics->accountEventNum->ApplyDelta(4);
    auto post = analytics->GetPostData(true, true);
    ASSERT_TRUE(post);
    EXPECT_EQ(*post->Find("uuid"), Value("device-1"));
    EXPECT_EQ(*post->Find("versionValue"), Value(int32_t(1)));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(*post->Find("versionKey"), Value(events[0]));
    EXPECT_EQ(events[0].size(), 36u);
    EXPECT_EQ(SyncDataNamespace::GET_VERSION_KEY_VALUE(), events[0]); // made once
    EXPECT_EQ(settings.GetString("vuqwallet-syncdata-id"), events[0]);
    EXPECT_FALSE(analytics->GetPostData(true, true)); // nothing dirty any more

    bool heard = false;
    TrovixSyncNamespaces::SyncName(analytics, [&](bool ok, const std::string&) { heard = ok; });
    EXPECT_FALSE(heard);
    GamePrefs::RunDeferredWork();
    EXPECT_TRUE(heard);

    SyncServerNamespace reply;
    reply.versionValue = 7;
    reply.jsonData.Set("accountEventNum", Value(ValueMap{}));
    reply.jsonData.Set("nothing", Value(int32_t(1)));
    analytics->SyncServerData(&reply, true);
    EXPECT_EQ(analytics->version, 7);

    TrovixSyncNamespaces::ClearAll();
    EXPECT_EQ(analytics->version, 0);
    EXPECT_EQ(analytics->accountEventNum->Data(), 0);
    analytics->accountEventNum->ApplyDelta(1); // fresh values still save the namespace
    EXPECT_TRUE(GamePrefs::HasPendingWork());
}

TEST_F(NamespacesTest, PermanentStorageKeepsBothPlaces)
{
    EXPECT_EQ(PermanentStorage::Get("absent"), "");
    EXPECT_TRUE(fs.Files().empty()); // nothing written
    PermanentStorage::Store("k", "v");
    EXPECT_EQ(settings.GetString("k"), "v");
    auto file = fs.Peek("/public/.VuqPrefs_new");
    ASSERT_TRUE(file);
    EXPECT_EQ(std::string(file->begin(), file->end()), R"({"k":"v"})");

    // The settings cleared, the file serves; the file gone, the settings serve and it is rewritten.
    settings.DeleteAll();
    PermanentStorage::StaticCleanup();
    EXPECT_EQ(PermanentStorage::Get("k"), "v");
    EXPECT_EQ(settings.GetString("k"), "");
    EXPECT_TRUE(fs.Peek("/public/.VuqPrefs")); // promoted by a rename
    settings.SetString("s", "only-here");
    EXPECT_EQ(PermanentStorage::Get("s"), "only-here");
    fs.Poke("/public/.VuqPrefs_new", std::vector<uint8_t>{'{', '"', 'n', '"', ':', 'n', 'u', 'l', 'l', '}'});
    PermanentStorage::StaticCleanup();
    EXPECT_EQ(PermanentStorage::Get("n"), ""); // a null member counts as absent
    PermanentStorage::Delete("s");
    EXPECT_EQ(PermanentStorage::Get("s"), "");
}

} // namespace
} // namespace zb::test
