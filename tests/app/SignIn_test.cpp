// The user pool's test panel as a player uses it: fields filled, buttons tapped, the code read from the
// sandbox mail; signing in works with the right password only, and no secret reaches the log.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSetup.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextInput.h"
#include "framework/FrameworkFixture.h"
#include "sandbox/userpool/SandboxUserPool.h"
#include "support/GameDriver.h"

namespace zb {
namespace {

class SignInPanel : public ::testing::Test {
protected:
    // Replaces the field's whole text. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    void Type(const std::string& field, const std::string& text)
    {
        auto input = game.Find(field)->GetComponent<TextInput>();
        ASSERT_TRUE(input) << field;
        input->SetText(text);
    }
    std::string Status() { return game.Find("StatusText")->GetComponent<Text>()->GetText(); }
    /// Taps and waits until the status line changes.
    bool TapAndWait(const std::string& button)
    {
        // Read before the tap, so that a quick answer still counts as a change. The wait sees only
        // a different text: two taps in a row that end in the same message would time out after 2
        // seconds of game time and return false. Each tap in the test below therefore has to lead
        // to a status unlike the last one.
        const std::string before = Status();
        if (!game.Tap(button))
            return false;
        game.Step();
        return game.RunUntil([&] { return Status() != before; }, 2);
    }
    std::string MailedCode()
    {
        // Takes the newest mail, so a sign-up must have sent one first: back() on an empty outbox
        // is undefined.
        const std::string& text = game.services().UserPool().Outbox().back().text;
        // The code is the last six characters of the mail, so the text must end with it.
        return text.substr(text.size() - 6);
    }

    // Declared before the game so that it is built first and destroyed last, and the capture spans
    // the game's whole life.
    test::LogCapture log;
    test::GameDriver game{test::GameDriver::Options{.firstScene = kSignInScene}};
};

TEST_F(SignInPanel, SignsUpConfirmsAndSignsInWithTheRightPasswordOnly)
{
    game.RunFor(0.5);
    ASSERT_TRUE(game.Find("SignInPanel"));
    Type("UserName", "nomfan");
    Type("PasswordField", "Crumbs&Sprinkles42");
    Type("EmailField", "nomfan@example.com");
    Type("FirstName", "Ana");
    EXPECT_FALSE(game.ShowsText("Crumbs&Sprinkles42")) << "the password field shows dots";

    ASSERT_TRUE(TapAndWait("SignupButton"));
    EXPECT_EQ(Status(), "Success! Check your email to confirm!.");
    game.Step();
    EXPECT_TRUE(game.ShowsText("To nomfan@example.com: Your confirmation code is " + MailedCode()));

    // The password is already the right one here; only the missing confirmation makes this fail.
    ASSERT_TRUE(TapAndWait("SignInButton"));
    EXPECT_EQ(Status(), "Failed! Check the log.") << "not confirmed yet";

    Type("Code", MailedCode());
    ASSERT_TRUE(TapAndWait("VerificationButton"));
    EXPECT_EQ(Status(), "Confirmed nomfan");
    // The same code again: the status moves from "Confirmed" to "Already Confirmed", which
    // TapAndWait can see.
    ASSERT_TRUE(TapAndWait("VerificationButton"));
    EXPECT_EQ(Status(), "Already Confirmed nomfan");

    ASSERT_TRUE(TapAndWait("SignInButton"));
    EXPECT_EQ(Status(), "Signed in! Password accepted.");

    // One digit off the password signed up with. The status before it is "Signed in!", so the
    // failure shows as a change.
    Type("PasswordField", "Crumbs&Sprinkles43");
    ASSERT_TRUE(TapAndWait("SignInButton"));
    EXPECT_EQ(Status(), "Failed! Check the log.");
    EXPECT_TRUE(log.Contains("NotAuthorized: Incorrect user name or password."));

    // Taken after the last sign-in, so the searches cover every step. "Crumbs&Sprinkles" is the
    // part both passwords share, and one search finds either.
    const std::string text = log.Text();
    EXPECT_EQ(text.find("Crumbs&Sprinkles"), std::string::npos);
    EXPECT_EQ(text.find("PASSWORD_CLAIM"), std::string::npos);
    EXPECT_EQ(text.find("eyJ"), std::string::npos) << "no token";
}

TEST(SignInPicture, ThePanelAfterASignUp)
{
    test::GameDriver game{test::GameDriver::Options{.pictures = true, .firstScene = kSignInScene}};
    auto* renderer = game.engine().FindSystem<Renderer>();
    // GTEST_SKIP returns from the test, so without GL nothing is typed and no picture is asked
    // for.
    if (!renderer || !renderer->HasGl())
        GTEST_SKIP() << "no GL context";
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture("signin_empty.png"));
    const std::pair<const char*, const char*> typed[] = {{"UserName", "nomfan"},
                                                         {"PasswordField", "Crumbs&Sprinkles42"},
                                                         {"EmailField", "nomfan@example.com"},
                                                         {"Phone", "+34 600 000 000"},
                                                         {"FirstName", "Ana"},
                                                         {"LastName", "Bizcochito-Mantecada"}};
    for (const auto& [field, text] : typed)
        game.Find(field)->GetComponent<TextInput>()->SetText(text);
    ASSERT_TRUE(game.Tap("SignupButton"));
    // A fixed wait: the picture is taken whatever the sign-up answered, and the status is not
    // checked here.
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture("signin_signed_up.png"));
}

} // namespace
} // namespace zb
