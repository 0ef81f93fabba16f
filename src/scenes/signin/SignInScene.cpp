/*
 * Builds the sign-in scene: the shared service screens, the CognitoThings object, and one panel
 * whose fields, buttons and status line are handed to UIThings. The panel is filled from the top
 * down by a running `top` that each new line lowers, and At turns it and a column number into a
 * position. Clicks go to UIThings, which holds the fields it needs to read. Nothing is switched
 * off at the end, so the panel shows at once.
 */
#include "scenes/signin/SignInScene.h"

#include "engine/scene/SceneObject.h"
#include "net/cognito/CognitoThings.h"
#include "scenes/art/Palette.h"
#include "scenes/services/ServiceScreens.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Fields.h"
#include "scenes/theme/Theme.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb {
namespace {

constexpr float kWidth = 640;
constexpr float kInset = 40;
constexpr float kFieldHeight = 84;
constexpr float kGap = 16;

/// Places a widget in the panel by its top edge, in one of the columns: 0 spans the panel,
/// 1 and 2 are its halves.
void At(Component& widget, float top, int column, float height)
{
    // With a width of 640 and insets of 40, `inner` is 560. A half column is (560 - 16) / 2 = 272
    // wide, and its centre lies (272 + 16) / 2 = 144 left or right of the middle, which leaves the
    // gap of 16 between the halves.
    const float inner = kWidth - 2 * kInset;
    const float width = column == 0 ? inner : (inner - kGap) / 2;
    const float x = column == 0 ? 0 : (column == 1 ? -1 : 1) * (width + kGap) / 2;
    widget.Owner().GetComponent<RectTransform>()->Place({0.5f, 1}, {x, top}, {width, height});
}

Ref<TextInput> Field(SceneObject& panel, const std::string& name, const std::string& hint, float top, int column,
                     int maxLength)
{
    auto field = theme::TextField(panel, name, hint, maxLength);
    At(*field, top, column, kFieldHeight);
    return field;
}

Ref<Button> Action(SceneObject& panel, const std::string& name, const std::string& key, Color color, float top,
                   int column)
{
    auto button = theme::ColorButton(panel, name, key, color);
    button->Owner().GetComponentInChildren<Text>()->Owner().AddComponent<AutoLocalizer>()->_dontWait = true;
    At(*button, top, column, theme::kButtonHeight);
    return button;
}

} // namespace

Ref<UIThings> BuildSignInScene()
{
    // Comes first so that the localiser is there before the AutoLocalizer components below are
    // added.
    BuildServiceScreens(); // the localiser, and the dialog that the services bring
    SceneObject::Create("AWSCognito")->AddComponent<CognitoThings>();

    auto root = theme::CanvasRoot("SignInCanvas", 10);
    auto back = CreateUiObject("Background", root->Owner());
    back->Stretch();
    theme::Rounded(*back, 1, palette::kSky)->SetRaycastTarget(false);
    auto panel = theme::Panel(root->Owner(), "SignInPanel", "SIGNIN_TITLE");
    panel->Place({0.5f, 0.5f}, {0, 100}, {kWidth, 980});
    panel->Owner().GetComponentInChildren<Text>()->Owner().AddComponent<AutoLocalizer>()->_dontWait = true;
    auto panelObject = panel->OwnerRef();
    SceneObject& p = *panelObject;

    auto ui = panel->Owner().AddComponent<UIThings>();
    constexpr float kStep = kFieldHeight + kGap;
    float top = -96;
    // `top` is changed inside the calls, so the order of these lines is the layout. It runs -96,
    // -196, -296 and so on by kStep = 100; the last name passes `top` as it is and so stands
    // beside the first name at -496.
    ui->UserName = Field(p, "UserName", "SIGNIN_USER_NAME", top, 0, 64);
    ui->PasswordField = Field(p, "PasswordField", "SIGNIN_PASSWORD", top -= kStep, 0, 64);
    ui->PasswordField->SetMasked(true);
    ui->EmailField = Field(p, "EmailField", "SIGNIN_EMAIL", top -= kStep, 0, 80);
    ui->Phone = Field(p, "Phone", "SIGNIN_PHONE", top -= kStep, 0, 20);
    ui->FirstName = Field(p, "FirstName", "SIGNIN_FIRST_NAME", top -= kStep, 1, 40);
    ui->LastName = Field(p, "LastName", "SIGNIN_LAST_NAME", top, 2, 40);
    ui->Code = Field(p, "Code", "SIGNIN_CODE", top -= kStep, 1, 12);
    ui->VerificationButton = Action(p, "VerificationButton", "SIGNIN_CONFIRM", palette::kSunflower, top - 6, 2);
    top -= kStep + 24;
    ui->SignupButton = Action(p, "SignupButton", "SIGNIN_SIGN_UP", palette::kMint, top, 1);
    ui->SignInButton = Action(p, "SignInButton", "SIGNIN_SIGN_IN", palette::kTomato, top, 2);

    auto status = theme::Label(p, "StatusText", "", 32, palette::kCocoa);
    // Starts 20 below the pair of buttons and spans both columns; the text is empty until a status
    // is written.
    At(*status, top - theme::kButtonHeight - 20, 0, 110);
    ui->StatusText = status;

    Ref<UIThings> ref = ui;
    theme::BindClick(ui->SignupButton, ref, &UIThings::on_signup_click);
    theme::BindClick(ui->VerificationButton, ref, &UIThings::on_verify);
    theme::BindClick(ui->SignInButton, ref, &UIThings::on_signin_click);
    return ui;
}

} // namespace zb
