/*
 * Builds the localiser and then the message dialog, the loading overlay and the text prompt. Each
 * of the three has its service component on a plain holder object and its widgets on a separate
 * canvas that is switched off as the last step, so the service stays active while nothing shows.
 * Small components added to the widgets do the work of each frame: copying a label, turning the
 * spinner and fitting the overlay's card.
 */
#include "scenes/services/ServiceScreens.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/TextInput.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Bind.h"
#include "scenes/theme/Theme.h"
#include "ui_services/dialogs/EditText.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/AutoLocalizer.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

/// The services' texts are translated from the first language on: a network error before the login
/// must read in the player's language too.
Ref<Text> Localized(Ref<Text> text)
{
    text->Owner().AddComponent<AutoLocalizer>()->_dontWait = true;
    return text;
}

// Adds a localiser on each call, so call it once for a button. The search does not ask for
// inactive children, which is why the builders call it before they switch the canvas off.
Ref<Text> LabelOf(const Ref<Button>& button)
{
    return Localized(button->Owner().GetComponentInChildren<Text>());
}

Ref<SceneObject> Inactive(Ref<RectTransform> root)
{
    root->Owner().SetActive(false);
    return root->OwnerRef();
}

/// Gives its text widget the text of `source` whenever that changes (its own localiser may then
/// translate it).
class SameText : public Component {
public:
    Ref<Text> source;

protected:
    void LateUpdate() override
    {
        auto text = GetComponent<Text>();
        // Compares with the text last copied, not with the text on show. The localiser may have
        // replaced that with a translation, and comparing with it would copy the source again
        // every frame.
        if (!source || !text || source->GetText() == _copied)
            return;
        _copied = source->GetText();
        text->SetText(_copied);
    }

private:
    std::string _copied;
};

/// Turns the ring of the overlay, on unscaled time so that a paused game still shows it waiting.
class Spinner : public Component {
protected:
    void Update() override
    {
        // One turn takes 360 / 240 = 1.5 seconds. The remainder keeps the angle small however long
        // the game has run: at 2 seconds, 480 becomes 120.
        transform().SetLocalEulerAngles({0, 0, -std::fmod(Time::unscaledTime() * 240.0f, 360.0f)});
    }
};

/// Keeps the overlay's card no larger than what it holds: the spinner alone in a small card, the spinner
/// above the message in a wide one. A big empty card looks like something failed to load.
class CardFitsText : public Component {
public:
    Ref<RectTransform> card, spinner;
    Ref<SceneObject> text;

protected:
    void LateUpdate() override
    {
        if (!card || !spinner || !text)
            return;
        // The text object's own active flag says whether there is a message, so it has to be
        // switched off when there is none.
        const bool message = text->ActiveSelf();
        if (message == _message)
            return;
        _message = message;
        card->SetSizeDelta(message ? Vec2{600, 400} : Vec2{240, 240});
        // In the card of 400 the ring spans 210 to 360 from the bottom and the text 24 to 185, so
        // they stay apart.
        spinner->SetAnchoredPosition({0, message ? 85.0f : 0.0f});
    }

private:
    // Empty until the first pass, so that pass applies a size whichever state it finds.
    std::optional<bool> _message;
};

// Sets eight dots 45 degrees apart on a circle of radius 60. They grow from 18 to 32 and from an
// opacity of 0.35 to about 0.92, which makes the turning visible.
Ref<RectTransform> BuildSpinner(SceneObject& parent)
{
    auto ring = CreateUiObject("Spinner", parent);
    ring->Place({0.5f, 0.5f}, {0, 0}, {150, 150}); // turns about its centre
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        const float angle = 6.2831853f * float(i) / kDots;
        auto dot = CreateUiObject("Dot", ring->Owner());
        const float size = 18 + 2.0f * float(i);
        dot->Place({0.5f, 0.5f}, {60 * std::cos(angle), 60 * std::sin(angle)}, {size, size});
        auto image = dot->Owner().AddComponent<ImageView>();
        image->SetSprite(SpriteFactory::Ui().Circle(20));
        image->SetColor((i % 2 ? palette::kSunflower : palette::kTomato).WithAlpha(0.35f + 0.65f * float(i) / kDots));
        image->SetRaycastTarget(false);
    }
    ring->Owner().AddComponent<Spinner>();
    return ring;
}

} // namespace

// Builds both button layouts in one panel, one button or two, and hands GenericDialog an object
// for each so it can choose between them.
void BuildGenericDialog()
{
    auto holder = SceneObject::Create("GenericDialog");
    auto dialog = holder->AddComponent<GenericDialog>();
    auto root = theme::CanvasRoot("GenericDialogCanvas", kDialogSortOrder);
    theme::Backdrop(root->Owner());
    auto panel = theme::Panel(root->Owner(), "DialogPanel", "");
    panel->Place({0.5f, 0.5f}, {0, 0}, {620, 560});
    // Taken before the message is added, while the title is the text the search finds.
    dialog->_titleText = Localized(panel->Owner().GetComponentInChildren<Text>());
    auto message = theme::Label(panel->Owner(), "Message", "", 38, palette::kCocoa);
    // The inset of 170 at the bottom leaves room for the buttons, and the 90 at the top for the
    // title.
    message->Owner().GetComponent<RectTransform>()->Stretch(50, 170, 50, 90);
    dialog->_descriptionText = Localized(message);

    auto one = CreateUiObject("OneButton", panel->Owner());
    one->Stretch();
    auto ok = theme::ColorButton(one->Owner(), "DialogButton", "", palette::kMint);
    ok->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 48}, {360, theme::kButtonHeight});
    dialog->_buttonOneText = LabelOf(ok);

    auto two = CreateUiObject("TwoButtons", panel->Owner());
    two->Stretch();
    auto cancel = theme::ColorButton(two->Owner(), "DialogButtonCancel", "", palette::kTomato);
    // Two buttons 256 wide, centred at -138 and 138, leave a gap of 20 between them.
    cancel->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {-138, 48}, {256, theme::kButtonHeight});
    auto confirm = theme::ColorButton(two->Owner(), "DialogButtonConfirm", "", palette::kMint);
    confirm->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {138, 48}, {256, theme::kButtonHeight});
    // Both layouts show the first text on their first button, and a text widget shows one text: the
    // cancel label follows the one-button label. The third text has no label of its own.
    auto cancelLabel = cancel->Owner().GetComponentInChildren<Text>();
    // The one-button label must already be set here, or the cancel label would have no source and
    // stay blank.
    cancelLabel->Owner().AddComponent<SameText>()->source = dialog->_buttonOneText;
    Localized(cancelLabel);
    dialog->_buttonTwoText = LabelOf(confirm);
    dialog->_oneButtonSelector = one->OwnerRef();
    dialog->_twoButtonSelector = two->OwnerRef();
    dialog->_dialogCanvas = Inactive(root);

    // The number tells the dialog which button was pressed. The single button and cancel both send
    // 0, matching the first text they share, and confirm sends 1.
    theme::BindClick(ok, dialog, &GenericDialog::OnButtonClicked, 0);
    theme::BindClick(cancel, dialog, &GenericDialog::OnButtonClicked, 0);
    theme::BindClick(confirm, dialog, &GenericDialog::OnButtonClicked, 1);
}

// Builds the overlay in its small form, with the spinner alone; CardFitsText widens the card once
// the text line is switched on.
void BuildLoadingOverlay()
{
    auto holder = SceneObject::Create("LoadingUI");
    auto overlay = holder->AddComponent<LoadingUI>();
    auto root = theme::CanvasRoot("LoadingCanvas", kLoadingOverlaySortOrder);
    theme::Backdrop(root->Owner());
    auto card = CreateUiObject("Card", root->Owner());
    card->Place({0.5f, 0.5f}, {0, 0}, {240, 240});
    auto cardImage = card->Owner().AddComponent<ImageView>();
    cardImage->SetSprite(SpriteFactory::Ui().RoundedRect(theme::kCornerRadius));
    cardImage->SetType(ImageView::Type::Sliced);
    cardImage->SetColor(palette::kCream);
    auto spinner = BuildSpinner(card->Owner());
    auto text = theme::Label(card->Owner(), "TextLine", "", 36, palette::kCocoa);
    text->Owner().GetComponent<RectTransform>()->Stretch(36, 24, 36, 215);
    overlay->_textUI = Localized(text);
    // Off from the start, since CardFitsText takes an active text line for a message.
    text->Owner().SetActive(false);
    // Sits on the card itself, so it works only while the overlay shows.
    auto fit = card->Owner().AddComponent<CardFitsText>();
    fit->card = card;
    fit->spinner = spinner;
    fit->text = text->OwnerRef();
    overlay->_canvasGO = Inactive(root);
}

void BuildTextPrompt()
{
    auto holder = SceneObject::Create("EditText");
    auto prompt = holder->AddComponent<EditText>();
    auto root = theme::CanvasRoot("EditTextCanvas", kTextPromptSortOrder);
    theme::Backdrop(root->Owner());
    auto panel = theme::Panel(root->Owner(), "PromptPanel", "");
    panel->Place({0.5f, 0.5f}, {0, 80}, {620, 440});
    prompt->_title = Localized(panel->Owner().GetComponentInChildren<Text>());

    auto field = CreateUiObject("Field", panel->Owner());
    field->Place({0.5f, 0.5f}, {0, 20}, {520, 96});
    auto well = field->Owner().AddComponent<ImageView>();
    well->SetSprite(SpriteFactory::Ui().RoundedRect(20));
    well->SetType(ImageView::Type::Sliced);
    well->SetColor(palette::kWhite);
    auto typed = theme::Label(field->Owner(), "Typed", "", 38, palette::kCocoa);
    typed->Owner().GetComponent<RectTransform>()->Stretch(24, 8, 24, 8);
    // Changes a copy of the label's style, so its size and colour stay as made. Without wrapping,
    // the typed text keeps to one line.
    TextStyle style = typed->Style();
    style.font = "body";
    style.wrap = false;
    style.richText = false; // what the player types is shown as typed
    typed->SetStyle(style);
    auto hint = theme::Label(field->Owner(), "Hint", "GD_HINT_TYPE_HERE", 34, palette::kCocoa.WithAlpha(0.4f));
    // Has the same insets as the typed text, so the hint stands where the typing will appear.
    hint->Owner().GetComponent<RectTransform>()->Stretch(24, 8, 24, 8);
    Localized(hint);
    auto input = field->Owner().AddComponent<TextInput>();
    input->SetTextView(typed);
    input->SetPlaceholder(hint);
    input->SetMaxLength(40);
    prompt->_input = input;

    auto cancel = theme::ColorButton(panel->Owner(), "PromptCancel", "GD_BTN_CANCEL", palette::kTomato);
    cancel->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {-138, 44}, {256, theme::kButtonHeight});
    // The returned label is not needed, as the caption is fixed; the call is made for the
    // localiser it adds.
    LabelOf(cancel);
    auto ok = theme::ColorButton(panel->Owner(), "PromptOk", "GD_BTN_OK", palette::kMint);
    ok->Owner().GetComponent<RectTransform>()->Place({0.5f, 0}, {138, 44}, {256, theme::kButtonHeight});
    LabelOf(ok);
    theme::BindClick(cancel, prompt, &EditText::OnCancel);
    theme::BindClick(ok, prompt, &EditText::OnOK);
    // Comes last, after the title, the input and both buttons have been wired.
    prompt->_canvasGO = Inactive(root);
}

void BuildServiceScreens()
{
    // The localiser and its library come first, because the texts built below are set not to wait
    // before translating.
    auto holder = SceneObject::Create("Localizer");
    holder->AddComponent<Localizer>()->_localizationLib =
        std::make_shared<LocalizationLib>(LocalizationLib::LoadShipped());
    BuildGenericDialog();
    BuildLoadingOverlay();
    BuildTextPrompt();
}

} // namespace zb
