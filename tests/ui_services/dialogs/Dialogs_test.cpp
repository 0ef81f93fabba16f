// The dialog's, the overlay's and the prompt's rules, on plain widgets: what a request replaces, when
// the waiting handles end, how the overlay counts, and what happens with no instance in the scene.
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "framework/FrameworkFixture.h"
#include "framework/routines/CoroutineMgr.h"
#include "ui_services/dialogs/BareDialog.h"
#include "ui_services/dialogs/EditText.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

using Mode = GenericDialog::ButtonMode;

using test::TextUnder;

// Starts inactive, so that a test sees it become active only through the service under test.
Ref<SceneObject> Root(const std::string& name)
{
    auto root = SceneObject::Create(name);
    root->SetActive(false);
    return root;
}

/// The three services with bare widgets, made in a frame of their own.
class DialogsTest : public test::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        dialog = test::BareDialog();

        overlayRoot = Root("LoadingCanvas");
        auto overlayObject = SceneObject::Create("LoadingUI");
        overlay = overlayObject->AddComponent<LoadingUI>();
        overlay->_canvasGO = overlayRoot;
        overlay->_textUI = TextUnder(*overlayRoot, "Line");

        auto promptRoot = Root("PromptCanvas");
        auto promptObject = SceneObject::Create("EditText");
        prompt = promptObject->AddComponent<EditText>();
        prompt->_canvasGO = promptRoot;
        prompt->_title = TextUnder(*promptRoot, "PromptTitle");
        auto field = SceneObject::Create("Field", &promptRoot->transform());
        prompt->_input = field->AddComponent<TextInput>();
        Step();
    }

    static void ShowTwo(const std::string& title, GenericDialog::Listener listener, bool dismiss = true)
    {
        GenericDialog::ShowDialog(title, "message", std::move(listener), Mode::TwoButton, dismiss, "GD_BTN_CANCEL",
                                  "GD_BTN_OK", "GD_BTN_OK");
    }

    Ref<GenericDialog> dialog;
    Ref<LoadingUI> overlay;
    Ref<SceneObject> overlayRoot;
    Ref<EditText> prompt;
};

TEST_F(DialogsTest, ShowSetsTextsLayoutAndCloseRule)
{
    // Nothing shows until a request is made, although the dialog already exists in the scene.
    EXPECT_FALSE(GenericDialog::IsShowing());
    GenericDialog::ShowDialog("GD_TITLE_SORRY", "GD_MSG_NETWORK_ERROR", nullptr, Mode::OneButton, true, "Try Again",
                              "b", "c");
    EXPECT_TRUE(GenericDialog::IsShowing());
    EXPECT_TRUE(dialog->_dialogCanvas->ActiveSelf());
    EXPECT_EQ(dialog->_titleText->GetText(), "GD_TITLE_SORRY");
    EXPECT_EQ(dialog->_descriptionText->GetText(), "GD_MSG_NETWORK_ERROR");
    EXPECT_EQ(dialog->_buttonOneText->GetText(), "Try Again");
    // The two-button group gets its label even though one-button mode keeps the group hidden.
    EXPECT_EQ(dialog->_buttonThreeText->GetText(), "c");
    EXPECT_TRUE(dialog->_oneButtonSelector->ActiveSelf());
    EXPECT_FALSE(dialog->_twoButtonSelector->ActiveSelf());
    dialog->OnButtonClicked(0); // no listener: the click only closes
    EXPECT_FALSE(GenericDialog::IsShowing());
    EXPECT_FALSE(dialog->_dialogCanvas->ActiveSelf());

    std::vector<int> clicks;
    // The last argument turns off closing on a click, so the dialog and its listener must both
    // survive the first click.
    ShowTwo("t", [&](int id) { clicks.push_back(id); }, false);
    EXPECT_FALSE(dialog->_oneButtonSelector->ActiveSelf());
    EXPECT_TRUE(dialog->_twoButtonSelector->ActiveSelf());
    dialog->OnButtonClicked(1);
    dialog->OnButtonClicked(0);
    // One listener heard both clicks, with the ids in the order they were clicked.
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
    EXPECT_TRUE(GenericDialog::IsShowing()) << "a dialog that does not close on a click stays";
}

TEST_F(DialogsTest, ALaterRequestReplacesTheDialogAndBothHandlesEndWithIt)
{
    std::vector<std::string> heard;
    auto first = GenericDialog::ShowDialogAsCoro(
        "one", "m", [&](int) { heard.push_back("first"); }, Mode::TwoButton, true, "a", "b", "c");
    auto second = GenericDialog::ShowDialogAsCoro(
        "two", "m", [&](int) { heard.push_back("second"); }, Mode::OneButton, true, "a", "b", "c");
    // No click has come yet. Being replaced does not end the first handle: it goes on waiting
    // while a dialog is showing, even though the title is already the second one's.
    Steps(3);
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(dialog->_titleText->GetText(), "two");
    dialog->OnButtonClicked(0);
    // The click hides the dialog at once, but the waiting coroutines need a frame to notice it.
    Step();
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    // The replaced listener is dropped without being called, so a caller whose dialog was replaced
    // sees its handle end but gets no button id.
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST_F(DialogsTest, ADialogOpenedFromAListenerKeepsItsListener)
{
    std::vector<std::string> heard;
    // The listener opens another dialog while OnButtonClicked is still running. The order inside
    // the click matters: hiding after the listener would close the new notice, and clearing the
    // stored listener after the call would lose the one the notice has just set.
    ShowTwo("question", [&](int id) {
        heard.push_back("question " + std::to_string(id));
        EXPECT_FALSE(GenericDialog::IsShowing()) << "hidden before the listener runs";
        GenericDialog::ShowDialog(
            "notice", "m", [&](int) { heard.push_back("notice"); }, Mode::OneButton, true, "GD_BTN_OK", "GD_BTN_CANCEL",
            "GD_BTN_OK");
    });
    dialog->OnButtonClicked(1);
    ASSERT_TRUE(GenericDialog::IsShowing());
    EXPECT_EQ(dialog->_titleText->GetText(), "notice");
    dialog->OnButtonClicked(0);
    // Each listener ran once. The second click reached the notice's listener and not the
    // question's again.
    EXPECT_EQ(heard, (std::vector<std::string>{"question 1", "notice"}));
    EXPECT_FALSE(GenericDialog::IsShowing());
}

TEST_F(DialogsTest, TheOverlayCountsItsRequests)
{
    // The count goes 1, 2, 1, 0 over the two shows and two hides below, and the canvas stays
    // active until the last of them.
    LoadingUI::ShowLoadingUI("Contacting Server... Please Wait");
    EXPECT_TRUE(overlayRoot->ActiveSelf());
    EXPECT_TRUE(overlay->_textUI->Owner().ActiveSelf());
    // An empty text hides the text's own object while the canvas stays up.
    LoadingUI::ShowLoadingUI("");
    EXPECT_FALSE(overlay->_textUI->Owner().ActiveSelf()) << "the latest text wins";
    LoadingUI::HideLoadingUI();
    EXPECT_TRUE(overlayRoot->ActiveSelf());
    EXPECT_EQ(LoadingUI::RefCount(), 1);
    LoadingUI::HideLoadingUI();
    EXPECT_FALSE(overlayRoot->ActiveSelf());
    // Checked before the extra hide, to show that balanced calls log no mismatch.
    EXPECT_FALSE(log.Contains("RefCount mismatch"));
    // A third hide after two shows: the count stays at 0 instead of going to -1, which would
    // swallow the next show.
    LoadingUI::HideLoadingUI();
    EXPECT_EQ(LoadingUI::RefCount(), 0);
    EXPECT_FALSE(overlayRoot->ActiveSelf());
    EXPECT_TRUE(log.Contains("[UI] RefCount mismatch Hide is called too many times"));

    // A second instance logs the duplicate and is destroyed within the two frames, which turns its
    // Ref false. The first instance stays the one that Inst returns.
    auto second = SceneObject::Create("SecondLoadingUI");
    second->AddComponent<LoadingUI>();
    Steps(2);
    EXPECT_TRUE(log.Contains("Duplicated instance of Loading UI"));
    EXPECT_FALSE(second);
    EXPECT_EQ(LoadingUI::Inst(), overlay.Get());
}

Routine Wait(float seconds)
{
    co_yield seconds;
}

TEST_F(DialogsTest, TheOverlayIsHeldWhileAHandleRunsAndLetGoWhenStopped)
{
    auto work = CoroutineMgr::StartCoroutine(Wait(1.0f));
    auto held = CoroutineMgr::StartCoroutine(WithLoadingOverlay(work, "x"));
    // No frame has passed since the start: StartCoroutine itself runs the wrapper up to its first
    // wait, so the overlay is already counted here.
    EXPECT_EQ(LoadingUI::RefCount(), 1);
    // Twelve frames are enough for the one-second wait to end and for the wrapper to let go of the
    // overlay.
    Steps(12);
    EXPECT_TRUE(held.IsDone());
    EXPECT_EQ(LoadingUI::RefCount(), 0);

    // The inner wait of 5 seconds is far from over when the wrapper is stopped one frame later.
    // The count must drop with no further step, so the release cannot depend on the wrapper
    // running to its end.
    auto stopped = CoroutineMgr::StartCoroutine(WithLoadingOverlay(CoroutineMgr::StartCoroutine(Wait(5.0f))));
    Step();
    CoroutineMgr::StopCoroutine(stopped);
    EXPECT_EQ(LoadingUI::RefCount(), 0);
}

TEST_F(DialogsTest, ThePromptAnswersOnceAndKeepsItsText)
{
    auto handle = prompt->Show("Name?");
    EXPECT_FALSE(prompt->IsReady());
    EXPECT_TRUE(prompt->_canvasGO->ActiveSelf());
    // The refused request returns a null handle and leaves the open prompt alone, as the title
    // below confirms.
    EXPECT_TRUE(prompt->Show("Other?").IsNull()) << "one prompt at a time";
    EXPECT_EQ(prompt->_title->GetText(), "Name?");
    prompt->_input->SetText("abc");
    prompt->OnOK();
    // The answer is set by OnOK, but the handle ends only when its coroutine runs again in a later
    // frame.
    Steps(3);
    ASSERT_TRUE(handle.IsDone());
    const auto ok = handle.Result<EditText::Result>();
    EXPECT_TRUE(ok._isOk);
    EXPECT_EQ(ok._data, "abc");
    EXPECT_FALSE(prompt->_canvasGO->ActiveSelf());
    EXPECT_TRUE(prompt->IsReady());

    auto again = prompt->Show("Again?");
    // Show does not clear the field, so the text of the last answer is offered again.
    EXPECT_EQ(prompt->_input->GetText(), "abc");
    prompt->OnCancel();
    Steps(3);
    const auto cancelled = again.Result<EditText::Result>();
    EXPECT_FALSE(cancelled._isOk);
    // Cancelling gives no text at all, although the field still holds "abc".
    EXPECT_FALSE(cancelled._data.has_value());
}

// Builds an engine by hand instead of using the fixture, because the fixture always creates the
// three services that must be absent here.
TEST(DialogsWithoutInstances, LogAndDoNothing)
{
    test::LogCapture log;
    VirtualClock clock;
    // The engine and its modules read the installed clock, so it is put in place before they are
    // made.
    Clock::Install(&clock);
    Engine engine;
    // The scene's builder does nothing, so no dialog or overlay instance ever registers.
    engine.GetScene().Register(0, "empty", [] {});
    framework::InstallModules(engine);
    engine.Boot(0);
    engine.Step();
    auto handle = GenericDialog::ShowDialogAsCoro("t", "d", nullptr, Mode::OneButton, true, "a", "b", "c");
    // The handle is finished from the start, so a caller that waits on it goes on instead of
    // hanging.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_FALSE(GenericDialog::IsShowing());
    EXPECT_TRUE(log.Contains("No GenericDialog Instance in Scene!"));
    LoadingUI::ShowLoadingUI("x");
    LoadingUI::HideLoadingUI();
    EXPECT_FALSE(LoadingUI::IsShowing());
    EXPECT_TRUE(log.Contains("[UI] Loading UI singleton is missing"));
    // Takes things down in the reverse order of setting up. The clock is a local, so its pointer
    // must be withdrawn before the function returns.
    engine.Shutdown();
    framework::ResetModules();
    Clock::Install(nullptr);
}

} // namespace
} // namespace zb
