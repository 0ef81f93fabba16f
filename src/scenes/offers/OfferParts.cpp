/*
 * Makes the pieces an offer screen is assembled from. Panel comes first and yields the root,
 * canvas and panel; CloseCross, Hero and Body then hang their parts on that panel, measured from
 * its top edge. Wide builds a button in whatever parent it is given, and PriceChip reworks the
 * result of Wide. Nothing is kept here: the caller gets refs and wires the clicks and texts
 * itself.
 */
#include "scenes/offers/OfferParts.h"

#include "engine/scene/SceneObject.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Theme.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb::offers {

// Only the canvas is switched off, not the root, so a component put on the root stays on an active
// object while the offer is hidden. To show the offer, activate `canvas`.
OfferPanel Panel(const std::string& name, const std::string& title, Vec2 size)
{
    auto root = theme::CanvasRoot(name + "Canvas", kOfferSortOrder);
    auto canvas = CreateUiObject(name, root->Owner());
    canvas->Stretch();
    theme::Backdrop(canvas->Owner());
    auto panel = theme::Panel(canvas->Owner(), name + "Panel", title);
    panel->Place({0.5f, 0.5f}, {0, 0}, size);
    panel->Owner().GetComponentInChildren<Text>(true)->Owner().AddComponent<AutoLocalizer>();
    canvas->Owner().SetActive(false);
    return {root, canvas, panel};
}

Ref<Button> CloseCross(RectTransform& panel, const std::string& name)
{
    auto close = theme::RoundButton(panel.Owner(), name, "✖️", "", palette::kTomato, 84);
    close->Owner().GetComponent<RectTransform>()->Place({1, 1}, {-14, -14}, {84, 84});
    return close;
}

Ref<RectTransform> Hero(RectTransform& panel, const std::string& name, const std::string& icon, Color glow, float y,
                        float diameter)
{
    auto hero = CreateUiObject(name, panel.Owner());
    hero->Place({0.5f, 1}, {0, -y}, {diameter, diameter});
    auto halo = CreateUiObject("Halo", hero->Owner());
    // Negative insets make the halo larger than the disc: a diameter of 190 gives 22.8 more on
    // each side, 235.6 across.
    halo->Stretch(-diameter * 0.12f, -diameter * 0.12f, -diameter * 0.12f, -diameter * 0.12f);
    theme::Ellipse(*halo, glow.WithAlpha(0.28f));
    auto disc = CreateUiObject("Disc", hero->Owner());
    disc->Stretch();
    theme::Disc(*disc, glow.WithAlpha(0.55f));
    auto picture = theme::Label(hero->Owner(), "Picture", icon, diameter * 0.58f, palette::kWhite);
    picture->Owner().GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
    return hero;
}

WideButton Wide(SceneObject& parent, const std::string& name, const std::string& icon, const std::string& caption,
                Color color, Vec2 size, bool key)
{
    auto button = theme::ColorButton(parent, name, caption, color);
    button->Owner().GetComponent<RectTransform>()->SetSizeDelta(size);
    auto label = button->Owner().GetComponentInChildren<Text>(true);
    label->SetFontSize(38);
    auto labelRect = label->Owner().GetComponent<RectTransform>();
    // The icon ends at 18 + 60 = 78, so a caption beside it starts at 84; without an icon it
    // starts at 20.
    labelRect->Stretch(icon.empty() ? 20 : 84, 4, 20, 4);
    if (key)
        label->Owner().AddComponent<AutoLocalizer>();
    if (!icon.empty()) {
        auto glyph = theme::Label(*label->Owner().ParentObject(), "Icon", icon, 44, palette::kWhite);
        glyph->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {18, 0}, {60, 60});
        glyph->Owner().GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    }
    return {button, label};
}

Ref<Text> PriceChip(const WideButton& button, const std::string& icon)
{
    SceneObject& content = *button.caption->Owner().ParentObject();
    auto chip = CreateUiObject("Price", content);
    chip->Place({1, 0.5f}, {-14, 0}, {130, 64});
    theme::Disc(*chip, palette::kWhite.WithAlpha(0.3f));
    auto glyph = theme::Label(chip->Owner(), "Icon", icon, 34, palette::kWhite);
    glyph->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {8, 0}, {44, 44});
    auto number = theme::Label(chip->Owner(), "Number", "", 36, palette::kWhite);
    number->Owner().GetComponent<RectTransform>()->Stretch(52, 4, 12, 4);
    // Replaces the insets Wide gave the caption, to keep it clear of the chip. The left one
    // becomes 24, which leaves no room for a glyph, so the button should come from Wide with an
    // empty `icon`.
    button.caption->Owner().GetComponent<RectTransform>()->Stretch(24, 4, 150, 4);
    return number;
}

Ref<Text> Body(RectTransform& panel, const std::string& name, const std::string& key, float y, Vec2 box, float size)
{
    // An empty key gives a blank label without translation, for text the caller sets itself.
    auto label = key.empty() ? theme::Label(panel.Owner(), name, "", size, palette::kCocoa)
                             : theme::LocalizedLabel(panel.Owner(), name, key, size, palette::kCocoa);
    auto rect = label->Owner().GetComponent<RectTransform>();
    rect->Place({0.5f, 1}, {0, -y}, box);
    rect->SetPivot({0.5f, 1});
    return label;
}

} // namespace zb::offers
