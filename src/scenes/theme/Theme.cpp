#include "scenes/theme/Theme.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SpriteFactory.h"
#include "scenes/art/Palette.h"

namespace zb::theme {
namespace {

Color Darker(Color c, float f)
{
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Ref<ImageView> Rounded(RectTransform& rect, float radius, Color color)
{
    auto image = rect.Owner().AddComponent<ImageView>();
    image->SetSprite(SpriteFactory::Ui().RoundedRect(radius));
    image->SetType(ImageView::Type::Sliced);
    image->SetColor(color);
    return image;
}

} // namespace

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
    auto text = Label(ribbon->Owner(), "Title", title, 46, palette::kWhite);
    TextStyle style = text->Style();
    style.outlineWidth = 3;
    style.outlineColor = Darker(palette::kTomato, 0.6f);
    text->SetStyle(style);
    text->Owner().GetComponent<RectTransform>()->Stretch(40, 8, 40, 8);
    return panel;
}

Ref<Text> Label(SceneObject& parent, const std::string& name, const std::string& text, float size, Color color)
{
    auto rect = CreateUiObject(name, parent);
    rect->Stretch();
    auto label = rect->Owner().AddComponent<Text>();
    TextStyle style;
    style.size = size;
    style.color = color;
    style.shrinkToFit = true;
    style.minSize = size * 0.5f;
    label->SetStyle(style);
    label->SetText(text);
    label->SetRaycastTarget(false);
    return label;
}

Ref<Button> ColorButton(SceneObject& parent, const std::string& name, const std::string& label, Color color)
{
    auto rect = CreateUiObject(name, parent);
    rect->SetSizeDelta({320, kButtonHeight});
    auto lip = CreateUiObject("Lip", rect->Owner());
    lip->Stretch();
    Rounded(*lip, kCornerRadius, Darker(color, 0.7f));
    auto content = CreateUiObject("Content", rect->Owner());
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

} // namespace zb::theme
