/*
 * Builds a bottom sheet in code, on a canvas of its own, and reports the player's choice once
 * through a callback. Open lays out a shade, a card with text rows and two buttons, then attaches
 * the SocialSheet component that holds the answer. Both buttons and the destruction of the object
 * are ways to end it, and Finish hands the answer over only the first time. The sheet opened last
 * is remembered in g_shown until it finishes.
 */
#include "sandbox/social/SocialSheet.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace zb::sandbox {
namespace {

constexpr int kSheetSortOrder = 3000; // above the game's dialogs
const Color kInk = Color::Hex(0x1C1E21);
const Color kGrey = Color::Hex(0x65676B);
const Color kBlue = Color::Hex(0x1877F2);
const Color kPale = Color::Hex(0xF0F2F5);

// Holds the sheet opened last; opening another replaces it without closing the earlier one.
Ref<SocialSheet> g_shown;

Ref<ImageView> Fill(RectTransform& rect, float radius, Color color)
{
    auto image = rect.Owner().AddComponent<ImageView>();
    image->SetSprite(SpriteFactory::Ui().RoundedRect(radius));
    image->SetType(ImageView::Type::Sliced);
    image->SetColor(color);
    return image;
}

Ref<Text> Line(SceneObject& parent, const std::string& name, const std::string& text, float size, Color color,
               TextAlign align = TextAlign::Left)
{
    auto rect = CreateUiObject(name, parent);
    auto label = rect->Owner().AddComponent<Text>();
    TextStyle style;
    style.font = "body";
    style.size = size;
    style.color = color;
    style.align = align;
    style.shrinkToFit = true;
    // Long text shrinks to 60 percent at most: a title of size 40 goes down to 24.
    style.minSize = size * 0.6f;
    style.richText = false; // names and links are shown as they are
    label->SetStyle(style);
    label->SetText(text);
    label->SetRaycastTarget(false);
    return label;
}

/// Places `rect` across the card at `top` (from the card's top edge), `height` high.
void Row(RectTransform& rect, float top, float height, float inset = 40)
{
    // Anchored to both top corners, the row follows the card's width, and the negative size delta
    // takes `inset` off each side. Offsets point upwards, hence the minus before `top`.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -top});
    rect.SetSizeDelta({-2 * inset, height});
}

Ref<Button> SheetButton(SceneObject& parent, const std::string& name, const std::string& caption, bool primary)
{
    auto rect = CreateUiObject(name, parent);
    auto face = Fill(*rect, 16, primary ? kBlue : kPale);
    auto label = Line(rect->Owner(), "Label", caption, 34, primary ? Color::Hex(0xFFFFFF) : kInk, TextAlign::Center);
    label->Owner().GetComponent<RectTransform>()->Stretch(16, 4, 16, 4);
    auto button = rect->Owner().AddComponent<Button>();
    button->SetTargetGraphic(face);
    return button;
}

} // namespace

Ref<SocialSheet> SocialSheet::Open(const Content& content, Answer answer)
{
    auto root = SceneObject::Create("SocialSheet");
    auto rootRect = root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortOrder(kSheetSortOrder);
    auto shade = CreateUiObject("SocialSheetShade", *root);
    shade->Stretch();
    Fill(*shade, 1, Color::Hex(0x000000).WithAlpha(0.45f));

    // Each detail takes 46 units, and the 32 extra cover the box's padding and the gap around it.
    // Four details give 184 + 32 = 216, so the card grows from 400 to 616; with none, nothing is
    // added.
    const float detailHeight = 46.0f * float(content.details.size()) + (content.details.empty() ? 0 : 32);
    const float height = 400 + detailHeight;
    auto card = CreateUiObject("SocialSheetCard", *root);
    card->SetAnchors({0, 0}, {1, 0});
    card->SetPivot({0.5f, 0});
    // The card reaches 24 units below the bottom edge and is made that much taller, which hides
    // its lower rounded corners, also of radius 24.
    card->SetAnchoredPosition({0, -24});
    card->SetSizeDelta({0, height + 24});
    Fill(*card, 24, Color::Hex(0xFFFFFF));

    auto grip = CreateUiObject("Grip", card->Owner());
    grip->Place({0.5f, 1}, {0, -18}, {80, 8});
    Fill(*grip, 4, Color::Hex(0xCED0D4))->SetRaycastTarget(false);
    auto brand = Line(card->Owner(), "SocialSheetBrand", "social network · sandbox", 24, kBlue);
    Row(*brand->Owner().GetComponent<RectTransform>(), 40, 34);
    auto title = Line(card->Owner(), "SocialSheetTitle", content.title, 40, kInk);
    Row(*title->Owner().GetComponent<RectTransform>(), 80, 56);
    auto body = Line(card->Owner(), "SocialSheetBody", content.body, 30, kGrey);
    Row(*body->Owner().GetComponent<RectTransform>(), 142, 84);

    if (!content.details.empty()) {
        auto box = CreateUiObject("SocialSheetDetails", card->Owner());
        // The box starts below the body, which ends at 142 + 84 = 226. With four details it is 204
        // high, and the last row ends at 14 + 3 * 46 + 40 = 192, inside it.
        Row(*box, 238, detailHeight - 12);
        Fill(*box, 14, kPale)->SetRaycastTarget(false);
        float top = 14;
        for (size_t i = 0; i < content.details.size(); ++i, top += 46) {
            auto line = Line(box->Owner(), "Detail" + std::to_string(i), content.details[i], 28, kInk);
            Row(*line->Owner().GetComponent<RectTransform>(), top, 40, 20);
        }
    }

    auto buttons = CreateUiObject("SocialSheetButtons", card->Owner());
    buttons->SetAnchors({0, 0}, {1, 0});
    buttons->SetPivot({0.5f, 0});
    // Measured from the card's bottom, 24 of which are out of view, so the buttons stand 36 units
    // above the screen edge.
    buttons->SetAnchoredPosition({0, 60});
    buttons->SetSizeDelta({-80, 88});
    auto cancel = SheetButton(buttons->Owner(), "SocialSheetCancel", content.cancel, false);
    // Cancel takes 38 percent of the width and confirm the rest. Each is made 12 units narrower
    // than its share, which leaves a gap between them.
    cancel->Owner().GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.38f, 1});
    cancel->Owner().GetComponent<RectTransform>()->SetSizeDelta({-12, 0});
    auto confirm = SheetButton(buttons->Owner(), "SocialSheetConfirm", content.confirm, true);
    confirm->Owner().GetComponent<RectTransform>()->SetAnchors({0.38f, 0}, {1, 1});
    confirm->Owner().GetComponent<RectTransform>()->SetSizeDelta({-12, 0});

    auto sheet = root->AddComponent<SocialSheet>();
    sheet->_answer = std::move(answer);
    // The handlers test the reference before use, for a press that comes when the sheet is already
    // gone.
    confirm->onClick.Connect([sheet] {
        if (sheet)
            sheet->Confirm();
    });
    cancel->onClick.Connect([sheet] {
        if (sheet)
            sheet->Cancel();
    });
    (void)rootRect;
    g_shown = sheet;
    return sheet;
}

Ref<SocialSheet> SocialSheet::Shown()
{
    return g_shown;
}

void SocialSheet::Finish(bool confirmed, bool closeSheet)
{
    // The answer is moved out before anything else happens, because Destroy leads to OnDestroy,
    // which calls Finish again. That second call finds no answer and returns, so the callback runs
    // once.
    Answer answer = std::move(_answer);
    _answer = nullptr;
    // Only the sheet that is still the current one clears this; an older sheet that ends later
    // must not wipe out a newer one.
    if (g_shown.Weak().lock().get() == this)
        g_shown.Reset();
    if (!answer)
        return;
    if (closeSheet)
        Destroy(OwnerRef());
    // Called last, from a local copy, so the callback can open the next sheet without this one
    // still being shown as current.
    answer(confirmed);
}

void SocialSheet::OnDestroy()
{
    // A sheet destroyed without a choice counts as cancelled, so its caller is not left waiting.
    // The object is already on its way out, so it is not destroyed again.
    Finish(false, false);
}

} // namespace zb::sandbox
