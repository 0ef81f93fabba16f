// The dialog, the overlay and the prompt as the game shows them: real taps through the event system,
// the dialog above a held overlay, and pictures in every language, saved in the build folder to be
// judged by eye.
#include <gtest/gtest.h>

#include "engine/ui/TextInput.h"
#include "game/data/RemoteDataMgr.h"
#include "support/GameDriver.h"
#include "ui_services/dialogs/EditText.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

using Mode = GenericDialog::ButtonMode;

// Each tap must reach its target through whatever lies above it, so the same SlideDiner tap is
// tried twice: refused under the overlay, accepted once dialog and overlay are both gone.
TEST(ServiceScreens, TheDialogTakesTapsAboveTheOverlay)
{
    test::GameDriver game;
    // The login raises an overlay of its own. It has to be gone first, or the checks below could
    // be answered by that one instead of the overlay raised here.
    ASSERT_TRUE(game.RunUntil(
        [] {
            auto data = RemoteDataMgr::_inst();
            return data && data->IsLoginDone() && !LoadingUI::IsShowing();
        },
        30))
        << "the login lets the overlay go";
    LoadingUI::ShowLoadingUI("Contacting Server... Please Wait");
    game.Step();
    EXPECT_TRUE(game.ShowsText("Contacting Server... Please Wait"));
    EXPECT_FALSE(game.Tap("SlideDiner")) << "the overlay blocks the screen";

    std::vector<int> clicks;
    auto handle = GenericDialog::ShowQuestion(
        "GD_TITLE_SORRY", "GD_MSG_NETWORK_ERROR", [&](int id) { clicks.push_back(id); }, "GD_BTN_RETRY");
    game.Step();
    EXPECT_TRUE(game.ShowsText("Sorry!"));
    EXPECT_TRUE(game.ShowsText("Retry"));
    EXPECT_TRUE(game.ShowsText("Cancel"));
    EXPECT_FALSE(game.Find("DialogButton")) << "the one-button layout is off";
    // No step runs between this tap and the checks, so the listener must have been called and the
    // handle finished by the time Tap returns. Confirm reports 1.
    ASSERT_TRUE(game.Tap("DialogButtonConfirm"));
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(LoadingUI::IsShowing()) << "the overlay stays held";

    // Both dialogs write to one list, so this listener adds 10 to tell its answers apart: the
    // single button reports 0, which is stored as 10 after the question's 1.
    GenericDialog::ShowMessage("GD_TITLE_SORRY", "GD_MSG_NETWORK_ERROR", [&](int id) { clicks.push_back(10 + id); });
    game.Step();
    EXPECT_FALSE(game.Find("DialogButtonCancel"));
    ASSERT_TRUE(game.Tap("DialogButton"));
    EXPECT_EQ(clicks, (std::vector<int>{1, 10}));
    LoadingUI::HideLoadingUI();
    game.Step();
    EXPECT_TRUE(game.Tap("SlideDiner"));
}

// The listener opens a second dialog while the first is still handling its tap. Closing the first
// must not take the new one down, and the new button must reach the new listener.
TEST(ServiceScreens, ADialogOpenedFromAButtonsListenerAnswersItsOwnButtons)
{
    test::GameDriver game;
    game.RunFor(0.2);
    std::vector<std::string> heard;
    GenericDialog::ShowQuestion("GD_TITLE_SORRY", "GD_MSG_NETWORK_ERROR", [&](int id) {
        heard.push_back("question " + std::to_string(id));
        GenericDialog::ShowMessage("GD_TITLE_SORRY", "GD_MSG_NETWORK_ERROR", [&](int) { heard.push_back("notice"); });
    });
    game.Step();
    ASSERT_TRUE(game.Tap("DialogButtonCancel"));
    ASSERT_TRUE(GenericDialog::IsShowing());
    ASSERT_TRUE(game.Tap("DialogButton"));
    EXPECT_EQ(heard, (std::vector<std::string>{"question 0", "notice"}));
    EXPECT_FALSE(GenericDialog::IsShowing());
}

TEST(ServiceScreens, ThePromptTakesTypedTextAndItsButtons)
{
    test::GameDriver game;
    game.RunFor(0.2);
    auto handle = EditText::Inst()->Show("GD_TITLE_SORRY");
    game.Step();
    ASSERT_TRUE(game.Tap("Field"));
    EXPECT_TRUE(EditText::Inst()->_input->IsFocused());
    EditText::Inst()->_input->OnTextInput("abc");
    // The text was handed straight to the input field, so this tap checks that Ok carries the
    // field's content into the handle.
    ASSERT_TRUE(game.Tap("PromptOk"));
    game.Step();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result<EditText::Result>()._data, "abc");
}

/// One language a test, since the language is chosen when the scene loads.
class ServicePictures : public ::testing::TestWithParam<const char*> {};

TEST_P(ServicePictures, DialogsAndOverlay)
{
    const std::string code = GetParam();
    // Must come before the driver is built, because the scene it loads picks up the language.
    Localizer::SetDeviceLanguage(LanguageFromCode(code));
    test::GameDriver::Options options;
    options.pictures = true;
    test::GameDriver game(options);
    game.RunFor(0.3);
    GenericDialog::ShowMessage("GD_TITLE_SORRY", "GD_MSG_NETWORK_ERROR");
    game.Step();
    // The first picture decides for the whole test: without a GL context it is skipped here, so
    // later pictures are required to succeed.
    if (!game.Picture("services_dialog_one_" + code + ".png"))
        GTEST_SKIP() << "no GL context";
    LoadingUI::ShowLoadingUI("GD_MSG_NETWORK_ERROR");
    GenericDialog::ShowQuestion("GD_TITLE_SORRY", "GD_MSG_NETWORK_ERROR", nullptr, "GD_BTN_RETRY");
    game.Step();
    EXPECT_TRUE(game.Picture("services_dialog_two_" + code + ".png"));
    // Cancel removes the dialog but leaves the overlay held, which gives the next picture the
    // overlay alone. The question has no listener, so the tap only closes it.
    ASSERT_TRUE(game.Tap("DialogButtonCancel"));
    game.RunFor(0.2);
    EXPECT_TRUE(game.Picture("services_overlay_" + code + ".png"));
    LoadingUI::HideLoadingUI();
    EditText::Inst()->Show("GD_TITLE_SORRY");
    EditText::Inst()->_input->SetText("Bun Bun 7");
    game.RunFor(0.2);
    EXPECT_TRUE(game.Picture("services_prompt_" + code + ".png"));
    Localizer::SetDeviceLanguage(LocalizationLib::Language::English);
}

INSTANTIATE_TEST_SUITE_P(Languages, ServicePictures, ::testing::Values("en", "es", "ar", "zh-Hans", "zh-Hant"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may not contain hyphens, so "zh-Hans" becomes "zhHans"
                             // here, while the picture files keep the code as it is.
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace zb
