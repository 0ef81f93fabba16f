#pragma once
/// UIThings: the test panel of the user pool sign-in: fields for the user, three buttons (sign up,
/// confirm with the mailed code, sign in) and a status line. It drives the scene's CognitoThings
/// (on the object "AWSCognito") and does nothing on its own, neither at start nor per frame.
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace zb {

class CognitoThings;

class UIThings : public Component {
public:
    Ref<Button> SignupButton, SignInButton, VerificationButton;
    Ref<TextInput> UserName, EmailField, PasswordField, Phone, FirstName, LastName, Code;
    Ref<Text> StatusText;

    /// The scene's CognitoThings, found once and kept while it lives.
    Ref<CognitoThings> Cognito();

    void on_signup_click();
    void on_verify();
    void on_signin_click();

private:
    Ref<CognitoThings> _cognito;
};

} // namespace zb
