#include "datastore/OutOfDiskSpace.h"

#include <stdexcept>

#include "datastore/StoreFixture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkFixture.h"
#include "framework/update/UpdateMgr.h"
#include "ui_services/dialogs/BareDialog.h"
#include "ui_services/dialogs/GenericDialog.h"

namespace zb::test {
namespace {

constexpr int kDialogScene = 1;

class OutOfDiskSpaceTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        store.SetUp();
        OutOfDiskSpace::StaticCleanup();
        GamePrefs::SetFailureListener([](const std::exception& e) { OutOfDiskSpace::ShowErrorIfFullDisk(e); });
        engine->GetScene().Register(kDialogScene, "with a dialog", [this] { dialog = BareDialog(); });
        engine->GetScene().Load(kDialogScene);
        Step();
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
    /// Whether the alert was put on the dialog since the last look (the look blanks the title).
    bool Shown()
    {
        bool shown = GenericDialog::IsShowing() && dialog->_titleText->GetText() == OutOfDiskSpace::title;
        dialog->_titleText->SetText("");
        return shown;
    }
    void Close()
    {
        dialog->OnButtonClicked(0);
        Step();
    }
    void Reload()
    {
        UpdateMgr::StopAllCoroutines(); // what the game does before reloading its first scene
        engine->GetScene().Load(kDialogScene);
        Step();
    }

    struct Store : StoreTest {
        void TestBody() override {}
        using StoreTest::fs;
        using StoreTest::SetUp;
        using StoreTest::TearDown;
    } store;
    Ref<GenericDialog> dialog;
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
        OutOfDiskSpace::ShowErrorIfFullDisk(std::runtime_error(c.message));
        EXPECT_EQ(Shown(), c.shows) << c.message;
        EXPECT_EQ(OutOfDiskSpace::InProgress(), c.shows) << c.message;
        if (c.shows)
            Close();
    }
    OutOfDiskSpace::ShowErrorIfFullDisk(nullptr);
    EXPECT_FALSE(GenericDialog::IsShowing());
}

TEST_F(OutOfDiskSpaceTest, AFullDiskShowsOneAlertUntilItIsClosed)
{
    store.fs.SetDiskFull(true);
    FailingSave(); // 101 failed tries
    ASSERT_TRUE(GenericDialog::IsShowing());
    EXPECT_EQ(dialog->_descriptionText->GetText(),
              "There\u2019s no room on your device. Please make room on your device, then try again.");
    EXPECT_EQ(dialog->_buttonOneText->GetText(), "Try Again");
    EXPECT_TRUE(Shown());
    FailingSave();
    Step();
    EXPECT_FALSE(Shown()) << "none while it is on screen";
    Close();
    EXPECT_FALSE(OutOfDiskSpace::InProgress());
    FailingSave();
    EXPECT_TRUE(Shown()) << "the next failing write after the close";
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
    ASSERT_TRUE(Shown());
    Reload();
    EXPECT_TRUE(Shown()) << "on the new scene's dialog";
    EXPECT_TRUE(OutOfDiskSpace::InProgress());

    auto second = SceneObject::Create("OutOfDiskSpace");
    second->AddComponent<OutOfDiskSpace>();
    Step();
    EXPECT_FALSE(second) << "a second component removes its own object";
    EXPECT_TRUE(first);

    Close();
    EXPECT_FALSE(OutOfDiskSpace::InProgress());
    FailingSave();
    EXPECT_TRUE(Shown());
}

TEST_F(OutOfDiskSpaceTest, WithoutTheComponentADroppedAlertDoesNotStick)
{
    store.fs.SetDiskFull(true);
    FailingSave();
    Reload();
    EXPECT_FALSE(OutOfDiskSpace::InProgress());
    FailingSave();
    EXPECT_TRUE(Shown());
}

TEST_F(OutOfDiskSpaceTest, WithoutADialogTheAlertEndsAtTheNextStep)
{
    Destroy(RefOf<Object>(dialog->Owner()));
    Step();
    OutOfDiskSpace::ShowErrorIfFullDisk(std::runtime_error("disk full"));
    EXPECT_TRUE(log.Contains("No GenericDialog Instance in Scene!"));
    Step();
    EXPECT_FALSE(OutOfDiskSpace::InProgress());
}

} // namespace
} // namespace zb::test
