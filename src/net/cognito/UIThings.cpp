/*
 * Passes the panel's field texts unchecked to the scene's CognitoThings and writes the outcome
 * into the status line. The answers arrive in a later update, not during the click.
 */
#include "net/cognito/UIThings.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "net/cognito/CognitoThings.h"

namespace zb {
namespace {

// An unassigned field counts as empty text.
std::string TextOf(const Ref<TextInput>& field)
{
    return field ? field->GetText() : std::string();
}

void Show(const Ref<Text>& label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

} // namespace

Ref<CognitoThings> UIThings::Cognito()
{
    // Searches again on each call until the component is found; null while the object or component
    // is absent.
    if (!_cognito)
        if (auto holder = Scene::Active().Find("AWSCognito"))
            _cognito = holder->GetComponent<CognitoThings>();
    return _cognito;
}

void UIThings::on_signup_click()
{
    auto cognito = Cognito();
    if (!cognito)
        return;
    // The callbacks copy this reference instead of capturing `this`, since the panel may be gone
    // when the answer comes.
    Ref<Text> status = StatusText;
    cognito->TrySignupRequest(
        TextOf(UserName), TextOf(PasswordField), TextOf(EmailField), TextOf(Phone), TextOf(FirstName), TextOf(LastName),
        [status] { Show(status, "Failed! Check the log."); },
        [status] { Show(status, "Success! Check your email to confirm!."); });
}

void UIThings::on_verify()
{
    if (auto cognito = Cognito())
        cognito->TryVerify(TextOf(UserName), TextOf(Code), StatusText);
}

void UIThings::on_signin_click()
{
    auto cognito = Cognito();
    if (!cognito)
        return;
    Ref<Text> status = StatusText;
    cognito->TrySignInRequest(
        TextOf(UserName), TextOf(PasswordField), [status] { Show(status, "Failed! Check the log."); },
        [status](const std::string&) { Show(status, "Signed in! Password accepted."); });
}

} // namespace zb
