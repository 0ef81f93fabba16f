#include "datastore/OutOfDiskSpace.h"

#include <stdexcept>

#include "datastore/StoreFixture.h"
#include "engine/scene/SceneObject.h"
#include "framework/FrameworkFixture.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/update/UpdateMgr.h"

namespace zb::test {
namespace {

/// Stands for the dialog: open until the test closes it.
Routine DoWaitForClose(std::shared_ptr<bool> open)
{
    co_yield WaitUntil([open] { return !*open; });
}

class OutOfDiskSpaceTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        store.SetUp();
        OutOfDiskSpace::StaticCleanup();
        OutOfDiskSpace::SetDialogShower([this](const std::string& title, const std::string& description,
                                               const std::string& one, const std::string&, const std::string&) {
            shown.push_back(title + "|" + description + "|" + one);
            *open = false; // a new dialog replaces the old one
            open = std::make_shared<bool>(true);
            return CoroutineMgr::StartCoroutine(DoWaitForClose(open), 0);
        });
        GamePrefs::SetFailureListener([](const std::exception& e) { OutOfDiskSpace::ShowErrorIfFullDisk(e); });
    }
    void TearDown() override
    {
        OutOfDiskSpace::StaticCleanup();
        store.TearDown();
        FrameworkTest::TearDown();
    }
    void FailingSave()
    {
        auto s = std::make_shared<Sample>();
        s->coins = 7;
        GamePrefs::Save(s, true);
        GamePrefs::RunDeferredWork(); // every try of the write fails in this one call
    }
    void Close()
    {
        *open = false;
        Step();
    }

    struct Store : StoreTest {
        void TestBody() override {}
        using StoreTest::fs;
        using StoreTest::SetUp;
        using StoreTest::TearDown;
    } store;
    std::vector<std::string> shown;
    std::shared_ptr<bool> open = std::make_shared<bool>(false);
};

TEST_F(OutOfDiskSpaceTest, OnlyAFullDiskShowsTheAlert)
{
    struct Case {
        const char* message;
        bool shows;
    } cases[] = {
        {"cannot write /data/a.bin: disk full", true},
        {"Disk Full", true},
        {"DISK FULL (quota)", true},
        {"permission denied", false},
        {"disk is full", false},
        {"", false},
    };
    for (const Case& c : cases) {
        shown.clear();
        OutOfDiskSpace::ShowErrorIfFullDisk(std::runtime_error(c.message));
        EXPECT_EQ(shown.size(), c.shows ? 1u : 0u) << c.message;
        EXPECT_EQ(OutOfDiskSpace::InProgress(), c.shows) << c.message;
        if (c.shows)
            Close();
    }
    OutOfDiskSpace::ShowErrorIfFullDisk(nullptr);
    EXPECT_TRUE(shown.empty());
}

TEST_F(OutOfDiskSpaceTest, AFullDiskShowsOneAlertUntilItIsClosed)
{
    store.fs.SetDiskFull(true);
    FailingSave(); // 101 failed tries
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Out of Storage Space!|There\u2019s no room on your device. Please make room on your "
                        "device, then try again.|Try Again");
    FailingSave();
    Step();
    EXPECT_EQ(shown.size(), 1u) << "none while it is on screen";
    Close();
    EXPECT_FALSE(OutOfDiskSpace::InProgress());
    FailingSave();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(NewExceptions(), 0);
}

TEST_F(OutOfDiskSpaceTest, AnAlertDroppedByASceneReloadComesBack)
{
    auto first = SceneObject::Create("OutOfDiskSpace");
    first->AddComponent<OutOfDiskSpace>();
    Step();
    ASSERT_TRUE(OutOfDiskSpace::Inst());

    store.fs.SetDiskFull(true);
    FailingSave();
    ASSERT_EQ(shown.size(), 1u);
    UpdateMgr::StopAllCoroutines(); // what the game does before reloading its first scene
    engine->GetScene().Load(0);
    Step();
    EXPECT_EQ(shown.size(), 2u) << "shown again in the new scene";
    EXPECT_TRUE(OutOfDiskSpace::InProgress());

    auto second = SceneObject::Create("OutOfDiskSpace");
    second->AddComponent<OutOfDiskSpace>();
    Step();
    EXPECT_FALSE(second) << "a second component removes its own object";
    EXPECT_TRUE(first);

    Close();
    EXPECT_FALSE(OutOfDiskSpace::InProgress());
    FailingSave();
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(OutOfDiskSpaceTest, WithoutAComponentADroppedAlertDoesNotStick)
{
    store.fs.SetDiskFull(true);
    FailingSave();
    UpdateMgr::StopAllCoroutines();
    engine->GetScene().Load(0);
    Step();
    EXPECT_FALSE(OutOfDiskSpace::InProgress());
    FailingSave();
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(OutOfDiskSpaceTest, WithoutADialogTheAlertEndsAtTheNextStep)
{
    OutOfDiskSpace::SetDialogShower({});
    OutOfDiskSpace::ShowErrorIfFullDisk(std::runtime_error("disk full"));
    EXPECT_TRUE(log.Contains("no dialog to show \"Out of Storage Space!\""));
    Step();
    EXPECT_FALSE(OutOfDiskSpace::InProgress());
}

} // namespace
} // namespace zb::test
