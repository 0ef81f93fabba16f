/*
 * Makes the themed widgets out of plain UI objects. The small helpers each add one image or text
 * to a rect, and the larger ones layer them, a darker edge or lip first and the lighter face after
 * it, since later children lie on top. Most widgets leave their placing to the caller and return
 * the parts that change later. Rounded leaves the raycast flag alone while Disc and Ellipse clear
 * it, which decides what a press can hit.
 */
#include "scenes/theme/Theme.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SpriteFactory.h"
#include "scenes/art/Palette.h"
#include "ui_services/localization/AutoLocalizer.h"

namespace zb::theme {

Color Darker(Color c, float f)
{
    // Scales the colour and keeps the alpha: a channel of 0.8 with `f` 0.7 becomes 0.56. Nothing
    // is clamped, so `f` should lie between 0 and 1.
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Ref<ImageView> Rounded(RectTransform& rect, float radius, Color color)
{
    auto image = rect.Owner().AddComponent<ImageView>();
    image->SetSprite(SpriteFactory::Ui().RoundedRect(radius));
    // Slicing keeps the corners at their radius when the rect is stretched.
    image->SetType(ImageView::Type::Sliced);
    image->SetColor(color);
    return image;
}

Ref<RectTransform> CanvasRoot(const std::string& name, int sortOrder)
{
    auto root = SceneObject::Create(name);
    auto rect = root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    return rect;
}

Ref<RectTransform> Backdrop(SceneObject& parent)
{
    auto rect = CreateUiObject("Backdrop", parent);
    rect->Stretch();
    auto image = rect->Owner().AddComponent<ImageView>();
    image->SetSprite(SpriteFactory::Ui().RoundedRect(1));
    image->SetType(ImageView::Type::Sliced); // stretched, the sprite's soft edge would fade the screen's rim
    image->SetColor(palette::kCocoa.WithAlpha(0.45f));
    return rect;
}

Ref<RectTransform> Panel(SceneObject& parent, const std::string& name, const std::string& title)
{
    auto panel = CreateUiObject(name, parent);
    auto shadow = CreateUiObject("Shadow", panel->Owner());
    // Reaches 6 past the face on both sides and 14 below it but stops 2 short of its top, so the
    // shadow falls downwards. Its radius is 6 larger to follow the face's corners.
    shadow->Stretch(-6, -14, -6, 2);
    Rounded(*shadow, kCornerRadius + 6, palette::kCocoa.WithAlpha(0.35f))->SetRaycastTarget(false);
    auto face = CreateUiObject("Face", panel->Owner());
    face->Stretch();
    Rounded(*face, kCornerRadius, palette::kCream);
    auto ribbon = CreateUiObject("Ribbon", panel->Owner());
    ribbon->Place({0.5f, 1}, {0, 0}, {440, 96});
    auto ribbonImage = ribbon->Owner().AddComponent<ImageView>();
    ribbonImage->SetSprite(SpriteFactory::Ui().Ribbon(48, 14));
    ribbonImage->SetType(ImageView::Type::Sliced);
    ribbonImage->SetColor(palette::kTomato);
    // The title is shown as given. A caller that passes a localisation key must add an
    // AutoLocalizer to this text, as FullScreen does.
    auto text = Label(ribbon->Owner(), "Title", title, 46, palette::kWhite);
    TextStyle style = text->Style();
    style.outlineWidth = 3;
    style.outlineColor = Darker(palette::kTomato, 0.6f);
    text->SetStyle(style);
    text->Owner().GetComponent<RectTransform>()->Stretch(40, 8, 40, 8);
    return panel;
}

Ref<Button> CloseCross(SceneObject& panel, const std::string& name, std::function<void()> onClose)
{
    auto close = RoundButton(panel, name, "✖️", "", palette::kTomato, 84);
    close->Owner().GetComponent<RectTransform>()->Place({1, 1}, {10, 24}, {84, 84});
    // An empty callback, such as nullptr, leaves the button unbound, so that the caller can
    // connect a handler later.
    if (onClose)
        close->onClick.Connect(std::move(onClose));
    return close;
}

Ref<Text> Label(SceneObject& parent, const std::string& name, const std::string& text, float size, Color color)
{
    return CreateLabel(parent, name, text, size, color);
}

Ref<Text> LocalizedLabel(SceneObject& parent, const std::string& name, const std::string& key, float size, Color color,
                         bool early)
{
    // The label holds the key itself until the AutoLocalizer replaces it.
    auto label = Label(parent, name, key, size, color);
    label->Owner().AddComponent<AutoLocalizer>()->_dontWait = early;
    return label;
}

Ref<Button> ColorButton(SceneObject& parent, const std::string& name, const std::string& label, Color color)
{
    auto rect = CreateUiObject(name, parent);
    // A default size; the caller may set another, because the children stretch with the rect.
    rect->SetSizeDelta({320, kButtonHeight});
    auto lip = CreateUiObject("Lip", rect->Owner());
    lip->Stretch();
    Rounded(*lip, kCornerRadius, Darker(color, 0.7f));
    auto content = CreateUiObject("Content", rect->Owner());
    // Raised by 8 at the bottom so that the darker lip shows there. SetContent below is given the
    // same 8; keep the two in step.
    content->Stretch(0, 8, 0, 0);
    auto face = Rounded(*content, kCornerRadius, color);
    auto text = Label(content->Owner(), "Label", label, 44, palette::kWhite);
    TextStyle style = text->Style();
    style.outlineWidth = 2.5f;
    style.outlineColor = Darker(color, 0.55f);
    text->SetStyle(style);
    text->Owner().GetComponent<RectTransform>()->Stretch(20, 4, 20, 4);
    auto button = rect->Owner().AddComponent<Button>();
    button->SetTargetGraphic(face);
    button->SetContent(content, 8);
    return button;
}

Ref<ImageView> Disc(RectTransform& rect, Color color)
{
    auto image = rect.Owner().AddComponent<ImageView>();
    image->SetSprite(SpriteFactory::Ui().Circle(64));
    // Slicing a circle keeps its ends round when the rect is longer than high, so a rect of 210 x
    // 64 becomes a pill. Ellipse uses the same sprite without slicing and stretches it into an
    // oval.
    image->SetType(ImageView::Type::Sliced);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Ref<ImageView> Ellipse(RectTransform& rect, Color color)
{
    auto image = rect.Owner().AddComponent<ImageView>();
    image->SetSprite(SpriteFactory::Ui().Circle(64));
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

namespace {

Ref<Text> Outlined(SceneObject& parent, const std::string& name, const std::string& text, float size, Color outline)
{
    auto label = Label(parent, name, text, size, palette::kWhite);
    TextStyle style = label->Style();
    style.outlineWidth = 2.5f;
    style.outlineColor = outline;
    label->SetStyle(style);
    return label;
}

} // namespace

Pill WalletPill(SceneObject& parent, const std::string& name, const std::string& icon, Color color)
{
    auto rect = CreateUiObject(name, parent);
    rect->SetSizeDelta({210, 64});
    auto edge = CreateUiObject("Edge", rect->Owner());
    edge->Stretch(-4, -6, -4, -4);
    Disc(*edge, palette::kCocoa.WithAlpha(0.85f));
    auto face = CreateUiObject("Face", rect->Owner());
    face->Stretch();
    Disc(*face, palette::kCream);
    // At 76 the coin is taller than the 64-high pill and stands out by 6 above and below. The
    // amount's left inset of 66 keeps the number clear of it.
    auto coin = CreateUiObject(name + "Icon", rect->Owner());
    coin->Place({0, 0.5f}, {-14, 0}, {76, 76});
    Disc(*coin, Darker(color, 0.7f));
    auto coinFace = CreateUiObject("IconFace", coin->Owner());
    // The larger inset at the bottom, 7 against 3 at the top, leaves more of the darker disc
    // showing below and makes the coin look thick.
    coinFace->Stretch(4, 7, 4, 3);
    Disc(*coinFace, color);
    Outlined(coinFace->Owner(), "Glyph", icon, 38, Darker(color, 0.5f))
        ->Owner()
        .GetComponent<RectTransform>()
        ->Stretch(6, 6, 6, 6);
    auto amount = Label(rect->Owner(), name + "Text", "", 36, palette::kCocoa);
    amount->Owner().GetComponent<RectTransform>()->Stretch(66, 4, 18, 4);
    return {rect, amount, coin->OwnerRef()};
}

Ref<Button> RoundButton(SceneObject& parent, const std::string& name, const std::string& icon,
                        const std::string& caption, Color color, float diameter)
{
    auto rect = CreateUiObject(name, parent);
    rect->SetSizeDelta({diameter, diameter});
    auto lip = CreateUiObject("Lip", rect->Owner());
    lip->Stretch();
    // Disc clears the raycast flag, so it is set again here: the lip fills the whole button and
    // takes the press, even where the raised content does not cover it.
    Disc(*lip, Darker(color, 0.65f))->SetRaycastTarget(true);
    auto content = CreateUiObject("Content", rect->Owner());
    content->Stretch(0, 9, 0, 0);
    auto face = Disc(*content, color);
    auto shine = CreateUiObject("Shine", content->Owner());
    // The insets scale with the diameter: for 100 they are 16 at the sides, 50 below and 8 above,
    // which in the 91-high content leaves a shine of 68 x 33. Its height is 0.42 of the diameter
    // less 9, so below about 22 nothing is left of it.
    shine->Stretch(diameter * 0.16f, diameter * 0.5f, diameter * 0.16f, diameter * 0.08f);
    Rounded(*shine, diameter * 0.2f, palette::kWhite.WithAlpha(0.22f))->SetRaycastTarget(false);
    Outlined(content->Owner(), "Icon", icon, diameter * 0.46f, Darker(color, 0.5f))
        ->Owner()
        .GetComponent<RectTransform>()
        ->Stretch(8, 14, 8, 8);
    // An empty caption makes no ribbon at all. The ribbon is a child of the content, so it moves
    // with it, and it is 18 wider than the button on each side.
    if (!caption.empty()) {
        auto ribbon = CreateUiObject("Caption", content->Owner());
        ribbon->Place({0.5f, 0}, {0, -18}, {diameter + 36, 40});
        Rounded(*ribbon, 20, palette::kCocoa)->SetRaycastTarget(false);
        Outlined(ribbon->Owner(), "Label", caption, 26, palette::kCocoa)
            ->Owner()
            .GetComponent<RectTransform>()
            ->Stretch(8, 2, 8, 2);
    }
    auto button = rect->Owner().AddComponent<Button>();
    button->SetTargetGraphic(face);
    // The 9 repeats the content's bottom inset above; change both together.
    button->SetContent(content, 9);
    return button;
}

Badge CornerBadge(SceneObject& parent, const std::string& name, const std::string& text)
{
    auto rect = CreateUiObject(name, parent);
    rect->Place({1, 1}, {18, 14}, {76, 44});
    auto edge = CreateUiObject("Edge", rect->Owner());
    // Negative insets let the white disc stand 3 out on every side, which gives the red face its
    // outline.
    edge->Stretch(-3, -3, -3, -3);
    Disc(*edge, palette::kWhite);
    auto face = CreateUiObject("Face", rect->Owner());
    face->Stretch();
    Disc(*face, palette::kTomato);
    auto label = Outlined(rect->Owner(), "Text", text, 26, Darker(palette::kTomato, 0.55f));
    label->Owner().GetComponent<RectTransform>()->Stretch(8, 2, 8, 2);
    // Starts hidden; the caller shows the badge through the returned object and changes its number
    // through the label.
    rect->Owner().SetActive(false);
    return {rect->OwnerRef(), label};
}

Ref<ImageView> Bar(SceneObject& parent, const std::string& name, Color fill)
{
    auto rect = CreateUiObject(name, parent);
    Rounded(*rect, 12, palette::kCocoa.WithAlpha(0.25f))->SetRaycastTarget(false);
    auto inner = CreateUiObject("Fill", rect->Owner());
    inner->Stretch(3, 3, 3, 3);
    auto image = Rounded(*inner, 10, fill);
    // Must follow Rounded, which has set the type to Sliced. The image returned is the inner fill,
    // not the trough, so a caller that wants to place the bar has to go to its parent.
    image->SetType(ImageView::Type::Filled);
    image->SetFillMethod(ImageView::FillMethod::Horizontal);
    image->SetRaycastTarget(false);
    return image;
}

StatLine Stat(SceneObject& parent, const std::string& name, const std::string& icon, Color color, Vec2 at, Vec2 size)
{
    // All measures but the line's width derive from its height. For a size of 300 x 40 the icon
    // takes 0 to 40, the bar 47.2 to 231.2 and the number 236 to 300. The width must exceed 2.9
    // times the height, or the bar's width turns negative.
    const float h = size.y;
    auto line = CreateUiObject(name, parent);
    line->Place({0, 1}, at, size);
    line->SetPivot({0, 1});
    auto glyph = Label(line->Owner(), "Icon", icon, h * 0.72f, palette::kWhite);
    glyph->Owner().GetComponent<RectTransform>()->Place({0, 0.5f}, {0, 0}, {h, h});
    glyph->Owner().GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    StatLine stat;
    stat.bar = Bar(line->Owner(), "Bar", color);
    // `stat.bar` is the fill inside the trough, so the trough to be placed is its parent object.
    auto barRect = stat.bar->Owner().ParentObject()->GetComponent<RectTransform>();
    barRect->Place({0, 0.5f}, {h * 1.18f, 0}, {size.x - h * 2.9f, h * 0.58f});
    barRect->SetPivot({0, 0.5f});
    stat.number = Label(line->Owner(), "Value", "", h * 0.7f, palette::kCocoa);
    auto numberRect = stat.number->Owner().GetComponent<RectTransform>();
    numberRect->Place({1, 0.5f}, {0, 0}, {h * 1.6f, h});
    numberRect->SetPivot({1, 0.5f});
    return stat;
}

RunnerStatLines RunnerStats(SceneObject& parent, Vec2 at, Vec2 lineSize, float step)
{
    // The values fill RunnerStatLines by position, so their order must match its fields. Each line
    // lies `step` lower than the one before: from y -100 with a step of 50 they stand at -100,
    // -150 and -200.
    return {Stat(parent, "Attack", "⚔️", palette::kTomato, at, lineSize),
            Stat(parent, "Speed", "⚡", palette::kSky, at - Vec2(0, step), lineSize),
            Stat(parent, "Steal", "💰", palette::kSunflower, at - Vec2(0, 2 * step), lineSize)};
}

Ref<RectTransform> RowCard(SceneObject& parent, const std::string& name)
{
    auto rect = CreateUiObject(name, parent);
    auto edge = CreateUiObject("Edge", rect->Owner());
    // The 4 left free above and below make a gap of 8 between neighbouring rows. The face ends 6
    // higher than the edge, which shows as a lip: in a row 120 high the edge is 112 high and the
    // face 106.
    edge->Stretch(10, 4, 10, 4);
    Rounded(*edge, 24, Darker(palette::kCream, 0.86f))->SetRaycastTarget(false);
    auto face = CreateUiObject("Face", rect->Owner());
    face->Stretch(10, 10, 10, 4);
    Rounded(*face, 22, palette::kWhite)->SetRaycastTarget(false);
    return rect;
}

} // namespace zb::theme
