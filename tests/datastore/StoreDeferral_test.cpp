#include "datastore/StoreDeferral.h"

#include "datastore/StoreFixture.h"
#include "framework/FrameworkFixture.h"
#include "framework/update/UpdateMgr.h"

namespace zb::test {
namespace {

constexpr const char* kNew = "/data/Trovix_encSample_new.bin";

/// The store over an in-memory file system, driven by the framework's update passes.
class StoreDeferralTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        store.SetUp();
        StoreDeferral::Install();
    }
    void TearDown() override
    {
        StoreDeferral::Uninstall();
        store.TearDown();
        FrameworkTest::TearDown();
    }
    std::string Text() { return store.Peek(kNew); }
    void SaveCoins(int64_t coins)
    {
        auto s = std::make_shared<Sample>();
        s->coins = coins;
        GamePrefs::Save(s, true);
    }

    struct Store : StoreTest {
        void TestBody() override {}
        using StoreTest::SetUp;
        using StoreTest::TearDown;
        std::string Peek(const char* path) { return Text(path); }
        using StoreTest::fs;
    } store;
};

TEST_F(StoreDeferralTest, SavesReachTheDiskAtTheNextPass)
{
    SaveCoins(1);
    EXPECT_TRUE(StoreDeferral::IsRunning());
    EXPECT_EQ(Text(), "(none)"); // never inside the call
    Step();
    EXPECT_EQ(Text(), R"({"coins":1,"<>ver":"0.1.0"})");
}

TEST_F(StoreDeferralTest, ARoutineDroppedByAReloadIsStartedAgainForPendingWork)
{
    SaveCoins(1);
    UpdateMgr::StopAllCoroutines(); // what a reload of the first scene does to routines
    EXPECT_FALSE(StoreDeferral::IsRunning());
    engine->GetScene().Load(0);
    Step();
    EXPECT_TRUE(StoreDeferral::IsRunning());
    Step();
    EXPECT_EQ(Text(), R"({"coins":1,"<>ver":"0.1.0"})");

    UpdateMgr::StopAllCoroutines();
    SaveCoins(2); // a save after the drop starts it again as well
    Step();
    EXPECT_EQ(Text(), R"({"coins":2,"<>ver":"0.1.0"})");
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(StoreDeferralTest, PendingWorkIsWrittenOnPause)
{
    Step();
    SaveCoins(3);
    engine->SetPaused(true);
    EXPECT_EQ(Text(), R"({"coins":3,"<>ver":"0.1.0"})");
    engine->SetPaused(false);
}

} // namespace
} // namespace zb::test
