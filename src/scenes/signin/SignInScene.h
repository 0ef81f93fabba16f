#pragma once
/// The user pool's test panel as a scene of its own: CognitoThings on "AWSCognito" and the UIThings
/// panel with its fields, buttons and status line.
#include "net/cognito/UIThings.h"

namespace zb {

Ref<UIThings> BuildSignInScene();

} // namespace zb
