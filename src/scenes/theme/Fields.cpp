/*
 * Builds two form widgets by stacking child graphics and then adding the input component that
 * drives them. The caller places the text field, while the switch brings its own size. In each
 * widget one full-size graphic is left to take the press for the whole.
 */
#include "scenes/theme/Fields.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SpriteFactory.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Theme.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb::theme {

Ref<TextInput> TextField(SceneObject& parent, const std::string& name, const std::string& hintKey, int maxLength,
                         float textSize)
{
    auto field = CreateUiObject(name, parent);
    auto rim = CreateUiObject("Rim", field->Owner());
    rim->Stretch();
    // The rim fills the field and keeps its raycasts, while the well above it gives them up, so a
    // press anywhere in the field lands on the rim.
    Rounded(*rim, 20, Darker(palette::kCream, 0.78f));
    auto well = CreateUiObject("Well", field->Owner());
    well->Stretch(3, 5, 3, 3);
    Rounded(*well, 18, palette::kWhite)->SetRaycastTarget(false);
    auto typed = Label(field->Owner(), "Typed", "", textSize, palette::kCocoa);
    typed->Owner().GetComponent<RectTransform>()->Stretch(22, 6, 22, 6);
    TextStyle style = typed->Style();
    style.font = "body";
    style.wrap = false;
    style.richText = false; // what the player types is shown as typed
    style.align = TextAlign::Left;
    typed->SetStyle(style);
    // The hint starts as the bare key, which the AutoLocalizer added below replaces. It has the
    // same insets and left alignment as the typed text, so both start at the same place; its size
    // is 0.9 of the text's, 30.6 for the default 34.
    auto hint = Label(field->Owner(), "Hint", hintKey, textSize * 0.9f, palette::kCocoa.WithAlpha(0.4f));
    hint->Owner().GetComponent<RectTransform>()->Stretch(22, 6, 22, 6);
    TextStyle hintStyle = hint->Style();
    hintStyle.align = TextAlign::Left;
    hint->SetStyle(hintStyle);
    hint->Owner().AddComponent<AutoLocalizer>()->_dontWait = true;
    auto input = field->Owner().AddComponent<TextInput>();
    input->SetTextView(typed);
    input->SetPlaceholder(hint);
    input->SetMaxLength(maxLength);
    return input;
}

Ref<Toggle> Switch(SceneObject& parent, const std::string& name)
{
    auto rect = CreateUiObject(name, parent);
    rect->SetSizeDelta({116, 64});
    auto track = CreateUiObject("Track", rect->Owner());
    track->Stretch();
    auto trackImage = Disc(*track, palette::kCocoa.WithAlpha(0.28f));
    trackImage->SetRaycastTarget(true); // the whole pill takes the click
    auto offKnob = CreateUiObject("OffKnob", rect->Owner());
    // A knob of 52 in a pill 64 high leaves 6 above and below, the same as its offset from the
    // side.
    offKnob->Place({0, 0.5f}, {6, 0}, {52, 52});
    Disc(*offKnob, palette::kWhite);
    auto on = CreateUiObject("On", rect->Owner());
    on->Stretch();
    Disc(*on, palette::kMint);
    auto knob = CreateUiObject("Knob", on->Owner());
    knob->Place({1, 0.5f}, {-6, 0}, {52, 52});
    Disc(*knob, palette::kWhite);
    auto toggle = rect->Owner().AddComponent<Toggle>();
    // The toggle shows and hides `On` as its mark. `On` covers the track and the white off knob
    // completely and carries its own knob, so nothing has to slide.
    toggle->SetMark(on->OwnerRef());
    return toggle;
}

} // namespace zb::theme
