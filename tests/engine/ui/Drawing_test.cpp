/*
 * Checks what the canvas draws and how a text field behaves, by stepping the fixture's headless
 * engine and reading counters, vertices, pixels and widget state. The canvas tests change a widget
 * and call Step or Refresh before they look at the result. The text field tests push events into
 * the input queue, and these take effect in the next Step. A tap has to come first there, because
 * a field without the focus ignores typed text.
 */
#include "UiFixture.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace zb {
namespace {

using Drawing = UiFixture;

TEST_F(Drawing, UnchangedCanvasDoesNotRebuildOrLayOutTextAgain)
{
    auto label = CreateUiObject("label", Root())->Owner().AddComponent<Text>();
    label->SetText("Hello");
    auto image = Box("image", Root(), {0.5f, 0.5f}, {0, 0}, {10, 10})->GetComponent<ImageView>();
    Step();
    // The first Step builds the canvas and lays the text out, so this count is the baseline. The
    // checks below compare differences from it: one more rebuild for each Step that had something
    // to redraw.
    const uint64_t rebuilds = canvas->RebuildCount();
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(canvas->RebuildCount(), rebuilds);
    EXPECT_EQ(label->LayoutCount(), 1u);

    image->SetColor({1, 0, 0, 1});
    Step();
    EXPECT_EQ(canvas->RebuildCount(), rebuilds + 1);
    EXPECT_EQ(label->LayoutCount(), 1u) << "a colour elsewhere does not lay the text out";
    // The text is set to what it already is, so the layout count checked at the end must still be
    // 1.
    label->SetText("Hello");
    // The image was created after the label, so index 0 really moves it and changes the draw
    // order.
    image->Owner().transform().SetSiblingIndex(0);
    Step();
    EXPECT_EQ(canvas->RebuildCount(), rebuilds + 2) << "a new sibling order redraws";
    image->Owner().SetActive(false);
    Step();
    EXPECT_EQ(canvas->RebuildCount(), rebuilds + 3);
    EXPECT_EQ(label->LayoutCount(), 1u);
}

TEST_F(Drawing, ImageTypesMakeTheirGeometry)
{
    Sprite sprite;
    sprite.region = TextureAtlas::Ui().White();
    sprite.region.w = sprite.region.h = 20;
    sprite.borderLeft = sprite.borderRight = sprite.borderBottom = sprite.borderTop = 8;
    sprite.pixelsPerPoint = 2; // borders of 4 points
    // A 100-point box centred on the 720 x 1280 canvas begins at 310, 590. Sliced makes a 4 x 4
    // grid of 16 vertices and nine quads of 6 indices, 54 in all. A horizontal fill of 0.25 keeps
    // 25 of the 100 points.
    const struct {
        ImageView::Type type;
        ImageView::FillMethod method;
        float amount;
        size_t vertices, indices;
        Rect bounds;
    } cases[] = {
        {ImageView::Type::Simple, {}, 1, 4, 6, {310, 590, 100, 100}},
        {ImageView::Type::Sliced, {}, 1, 16, 54, {310, 590, 100, 100}},
        {ImageView::Type::Filled, ImageView::FillMethod::Horizontal, 0.25f, 4, 6, {310, 590, 25, 100}},
        {ImageView::Type::Filled, ImageView::FillMethod::Vertical, 0.5f, 4, 6, {310, 590, 100, 50}},
        // A quarter sweep: centre, top middle, top-right corner, right middle.
        {ImageView::Type::Filled, ImageView::FillMethod::Radial, 0.25f, 4, 6, {360, 640, 50, 50}},
    };
    auto image = Box("image", Root(), {0.5f, 0.5f}, {0, 0}, {100, 100})->GetComponent<ImageView>();
    image->SetSprite(sprite);
    for (const auto& c : cases) {
        // Packs both enums into one number for the trace, the type in the tens and the method in
        // the units.
        SCOPED_TRACE(int(c.type) * 10 + int(c.method));
        image->SetType(c.type);
        image->SetFillMethod(c.method);
        image->SetFillAmount(c.amount);
        canvas->Refresh();
        const auto& vertices = canvas->DrawList().Vertices();
        // This check ends the test when it fails, because vertex 5 is read below and a shorter
        // list would be indexed past its end.
        ASSERT_EQ(vertices.size(), c.vertices);
        EXPECT_EQ(canvas->DrawList().Indices().size(), c.indices);
        // The bounds start inside out, so the first vertex sets both corners.
        Vec2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        ExpectRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, c.bounds);
        // Vertex 5 is row 1, column 1 of the 4 x 4 grid: 310 + 4 and 590 + 4.
        if (c.type == ImageView::Type::Sliced)
            EXPECT_EQ(vertices[5].position, Vec2(314, 594)) << "the inner corner sits 4 points in";
    }
}

TEST_F(Drawing, SpriteFactoryShapesAreSmoothAndCached)
{
    SpriteFactory factory(TextureAtlas::Ui());
    const Sprite circle = factory.Circle(8, 1);
    EXPECT_EQ(circle.region.w, 18);
    const Image& pixels = circle.region.texture->Pixels();
    // Coordinates are relative to the circle, so the place of its region in the atlas is added.
    // The alpha is the top byte of the 32-bit pixel.
    auto alpha = [&](int x, int y) { return pixels.Pixel(circle.region.x + x, circle.region.y + y) >> 24; };
    EXPECT_EQ(alpha(9, 9), 255u);
    EXPECT_EQ(alpha(0, 0), 0u);
    const uint32_t edge = alpha(1, 9); // centre 9.5: 8.5 - 8 = half a pixel outside
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 255u);
    // The same place for a second request shows that no other copy was put into the atlas.
    EXPECT_EQ(factory.Circle(8, 1).region.x, circle.region.x);
    const Sprite panel = factory.RoundedRect(12, 2);
    // 12 points at 2 pixels each make a border of 24 pixels. Size is in points: 12 on either side
    // and 1 between them give 25.
    EXPECT_EQ(panel.borderLeft, 24);
    EXPECT_EQ(panel.Size(), Vec2(25, 25));
    EXPECT_EQ(factory.Ribbon(40, 10, 1).borderLeft, 20);
}

TEST_F(Drawing, TextInputTakesFocusTypingAndSubmit)
{
    auto box = Box("box", Root(), {0.5f, 0.5f}, {0, 0}, {300, 60});
    auto input = box->Owner().AddComponent<TextInput>();
    auto view = CreateUiObject("text", box->Owner())->Owner().AddComponent<Text>();
    // Keeps the text from being hit, so a tap on it lands on the box that holds the field.
    view->SetRaycastTarget(false);
    input->SetTextView(view);
    input->SetMaxLength(4);
    std::string submitted;
    int changes = 0;
    input->onChanged.Connect([&](const std::string&) { ++changes; });
    input->onSubmit.Connect([&](const std::string& s) { submitted = s; });

    auto key = [&](int code) {
        InputEvent e;
        e.kind = InputEvent::Kind::KeyDown;
        e.key = code;
        Input::Push(e);
    };
    auto type = [&](std::string text) {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = std::move(text);
        Input::Push(e);
    };
    // Nothing has the focus yet, so this text must not arrive.
    type("ignored");
    Step();
    EXPECT_EQ(input->GetText(), "");
    Tap({360, 640});
    EXPECT_TRUE(input->IsFocused());
    type("ab\n\xC3\xA9xyz"); // a, b, a newline, e-acute, then over the limit
    Step();
    // The limit of 4 counts characters, not bytes: a, b, e-acute and x take five bytes. The
    // newline is dropped and uses up none of the limit.
    EXPECT_EQ(input->GetText(), "ab\xC3\xA9x");
    // Each press of key 8 takes off one whole character: first x, then both bytes of the e-acute.
    key(8);
    key(8);
    Step();
    EXPECT_EQ(input->GetText(), "ab");
    EXPECT_EQ(view->GetText(), "ab");
    key(13);
    Step();
    EXPECT_EQ(submitted, "ab");
    EXPECT_FALSE(input->IsFocused());
    // One change for the text event as a whole, although four characters went in, and one for each
    // deletion. The ignored text and the submit add none.
    EXPECT_EQ(changes, 3);
    Tap({360, 640});
    // The box spans 210 to 510 by 610 to 670, so this point is outside it.
    Tap({100, 100});
    EXPECT_FALSE(input->IsFocused()) << "a press elsewhere takes the focus away";
}

TEST_F(Drawing, TheCaretStandsAtTheEndOfTheTextInEitherDirection)
{
    struct Case {
        const char* text;
        TextAlign align;
        bool atRightEdge; ///< the text's end is its right edge (left to right) or its left edge
    };
    const Case cases[] = {
        {"abc", TextAlign::Left, true},
        {"abc", TextAlign::Right, true},
        {"\u0633\u0644\u0627\u0645", TextAlign::Left, false},  // Arabic: laid out from the right
        {"\u0633\u0644\u0627\u0645", TextAlign::Right, false}, // and from the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.align == TextAlign::Left ? " left" : " right"));
        auto box = Box(std::string("box") + c.text, Root(), {0.5f, 0.5f}, {0, 0}, {400, 60});
        auto input = box->Owner().AddComponent<TextInput>();
        auto viewRect = CreateUiObject("text", box->Owner());
        // The text fills the 400-point box, so both share a centre and the half width of 200 used
        // below holds.
        viewRect->Stretch();
        auto view = viewRect->Owner().AddComponent<Text>();
        view->SetRaycastTarget(false);
        view->SetAlignment(c.align);
        input->SetTextView(view);
        Tap({360, 640});
        ASSERT_TRUE(input->IsFocused());
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = c.text;
        Input::Push(e);
        Step();
        Step();
        float left = 1e9f, right = -1e9f;
        for (const PlacedGlyph& g : view->Layout()->glyphs) {
            left = std::min(left, g.rect.x);
            right = std::max(right, g.rect.xMax());
        }
        // Without glyphs the starting values would still stand, with left far above right, so this
        // catches an empty layout too.
        ASSERT_LT(left, right);
        // The glyphs lie in the box's space from its left edge; the caret is placed from its centre.
        const float end = (c.atRightEdge ? right : left) - 200;
        ASSERT_EQ(view->Owner().Children().size(), 1u);
        SceneObject& caretObject = *view->Owner().Children()[0];
        // 60 frames of 1/30 second give the caret two seconds to show itself.
        for (int i = 0; i < 60 && !caretObject.ActiveSelf(); ++i) // it blinks
            Step();
        ASSERT_TRUE(caretObject.ActiveSelf());
        const float caret = caretObject.GetComponent<RectTransform>()->AnchoredPosition().x;
        EXPECT_NEAR(caret, end, 6);
        // The next case puts its box in the same place and taps the same point, so this one is
        // taken out of the way.
        box->Owner().SetActive(false);
    }
}

} // namespace
} // namespace zb
