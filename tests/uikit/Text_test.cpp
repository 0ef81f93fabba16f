/*
 * Checks the layout of ZenthoText: where lines break, how wide they are, where they start and what
 * string reaches the child text mesh. A stub font makes each drawn character one unit wide, so
 * expected widths can be counted by hand. Setting the text or an anchor lays the lines out again,
 * and the tests then read the mesh string and the line records directly.
 */
#include "UikitFixture.h"
#include "uikit/elements/ZenthoText.h"

namespace zb::test {
namespace {

/// Every glyph advances 1 unit at character size 10 (g = 1); '#' has no glyph.
class UnitFont : public GlyphFont {
public:
    UnitFont() : GlyphFont("Unit", 10, true, 10, 8) {}
    // Returning false is how a font reports a missing glyph; info is then left untouched.
    // Otherwise it is reset first, so no field keeps a value from an earlier letter.
    bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) override
    {
        if (c == U'#')
            return false;
        info = {};
        info.index = c;
        info.size = size;
        info.style = style;
        info.advance = 1;
        info.minY = -2;
        info.maxY = 7;
        return true;
    }
    std::shared_ptr<Texture> GetTexture() const override { return nullptr; }
};

class TextTest : public FrameworkTest {
protected:
    // The rect keeps the default centre pivot. Font, size and both switches are set before the
    // caller assigns any text.
    Ref<ZenthoText> MakeText(float width, bool wrap = true, bool rich = false)
    {
        auto text = MakeRectObject("text", {width, 2})->AddComponent<ZenthoText>();
        text->Font(std::make_shared<UnitFont>());
        text->CharacterSize(10);
        text->RichText(rich);
        text->WrapText(wrap);
        return text;
    }
    static std::string MeshText(ZenthoText& t) { return t.TextMesh()->Text(); }
    static std::vector<float> Widths(ZenthoText& t)
    {
        std::vector<float> widths;
        for (const auto& line : t._lines)
            widths.push_back(line._lineWidth);
        return widths;
    }
};

TEST_F(TextTest, WrapsAtSpacesAndHyphensAndLetsLongWordsRun)
{
    // With width 4, "ab-c" just fits and "d" would make 5, so the break goes back to the hyphen,
    // which stays on its line: widths 3 and 2. A space at a break becomes the line feed and counts
    // in neither line. A word with no place to break runs past the edge.
    struct Case {
        float width;
        std::string text, mesh;
        std::vector<float> widths;
    } cases[] = {
        {5, "aaa bbb", "aaa\nbbb", {3, 3}}, {4, "ab-cd", "ab-\ncd", {3, 2}}, {4, "abcd e", "abcd\ne", {4, 1}},
        {3, "abcdef", "abcdef", {6}},       {4, "abcd", "abcd", {4}}, // a pen exactly at the edge does not wrap
        {9, "a\n", "a\n", {1, 0}},                                    // a trailing line feed ends with an empty line
        {9, "a\r\nb", "a\nb", {1, 1}},
    };
    for (const Case& c : cases) {
        auto text = MakeText(c.width);
        text->Text(c.text);
        EXPECT_EQ(MeshText(*text), c.mesh) << c.text;
        EXPECT_EQ(Widths(*text), c.widths) << c.text;
    }
    auto text = MakeText(5);
    text->Text("aaa bbb");
    // Letter positions restart at 0 on a wrapped line; they do not carry on from the line before.
    EXPECT_EQ(text->_lines[1]._letters[0]._vtx[0].x, 0);
}

TEST_F(TextTest, BreaksAtTheLettersOwnPlacePastTagsAndMissingGlyphs)
{
    // A tag and a character without a glyph after the space used to move the break into them.
    auto tagged = MakeText(5, true, true);
    tagged->Text("aaa <b>bbb</b>");
    EXPECT_EQ(MeshText(*tagged), "aaa\n<b>bbb</b>");
    auto glyphless = MakeText(5);
    // The '#' stays in the mesh string although it has no width, so it must move to the second
    // line with the word it precedes.
    glyphless->Text("aaa #bbb");
    EXPECT_EQ(MeshText(*glyphless), "aaa\n#bbb");
    auto hyphen = MakeText(4, true, true);
    hyphen->Text("ab-<i>cd</i>");
    EXPECT_EQ(MeshText(*hyphen), "ab-\n<i>cd</i>");
    // A tab counts with the room it took: four spaces, so the break comes after it.
    auto tab = MakeText(6);
    tab->Text("a\tbcd");
    EXPECT_EQ(MeshText(*tab), "a\nbcd");
    // "a", four spaces and "b" fill the width of 6 exactly, and "c" overflows. The break takes the
    // place of the tab, whose room is not counted in the first line's width of 1.
    EXPECT_EQ(Widths(*tab), (std::vector<float>{1, 3}));
}

TEST_F(TextTest, RichTagsTakeNoRoomOnlyWhenTheyNest)
{
    auto text = MakeText(20, false, true);
    text->Text("x<b>y</b>");
    EXPECT_EQ(MeshText(*text), "x<b>y</b>");
    ASSERT_EQ(text->_lines.size(), 1u);
    EXPECT_EQ(text->_lines[0]._letters.size(), 2u);
    EXPECT_EQ(text->_lines[0]._lineWidth, 2);
    text->Text("<b><i>xy</i></b>");
    EXPECT_EQ(text->_lines[0]._lineWidth, 2);
    text->Text("<b>x");
    // The tag is never closed, so its three characters are laid out as plain letters beside the
    // "x".
    EXPECT_EQ(text->_lines[0]._letters.size(), 4u);
    text->Text("a\tb");
    // One for "a", four for the tab and one for "b"; the tab is stored as space letters.
    EXPECT_EQ(text->_lines[0]._lineWidth, 6);
    EXPECT_EQ(text->_lines[0]._letters[1]._char, U' ');
}

TEST_F(TextTest, AnchorsAndAlignmentPlaceTheLines)
{
    auto text = MakeText(20, false);
    text->Text("a\nb\nc");
    // Line height 10 and ascent 8 at g = 1: baselines at -8, -18, -28.
    EXPECT_EQ(text->_lines[0]._startY, -8);
    EXPECT_EQ(text->_lines[2]._startY, -28);
    text->Anchor(TextAnchor::LowerLeft);
    // The last baseline sits line height minus ascent, 10 - 8 = 2, above the bottom. The first is
    // two lines higher, at 22.
    EXPECT_EQ(text->_lines[2]._startY, 2); // the descent
    EXPECT_EQ(text->_lines[0]._startY, 22);
    text->Anchor(TextAnchor::UpperRight);
    text->Alignment(TextAlignment::Right);
    text->Text("abc\nabcde");
    // Each line starts at minus its own width, so both end at x = 0.
    EXPECT_EQ(text->_lines[0]._startX, -3);
    EXPECT_EQ(text->_lines[1]._startX, -5);
}

TEST_F(TextTest, PlacesTheChildAtTheAnchorOfTheRect)
{
    auto text = MakeRectObject("text", {4, 2})->AddComponent<ZenthoText>();
    text->Text("a");
    // With the centre pivot the 4 by 2 rect spans -2 to 2 and -1 to 1, so its upper left corner is
    // (-2, 1). With pivot (0, 0) below, it spans 0 to 4 and 0 to 2, and the middle is (2, 1).
    EXPECT_EQ(text->TextMesh()->transform().LocalPosition(), Vec3(-2, 1, 0));
    auto low = MakeRectObject("low", {4, 2}, nullptr, {0, 0})->AddComponent<ZenthoText>();
    low->Anchor(TextAnchor::MiddleCenter);
    low->Text("a");
    EXPECT_EQ(low->TextMesh()->transform().LocalPosition(), Vec3(2, 1, 0));
}

TEST_F(TextTest, FastTextSkipsLayoutAndEmptyTextClearsIt)
{
    auto text = MakeText(5);
    text->Text("aaa bbb");
    text->TextFast("x y\nz");
    EXPECT_EQ(MeshText(*text), "x y\nz");
    EXPECT_EQ(text->_lines.size(), 2u);
    text->Text("");
    EXPECT_TRUE(text->_lines.empty());
    EXPECT_EQ(MeshText(*text), "");
}

TEST_F(TextTest, MissingGlyphsAreLoggedAndTakeNoRoom)
{
    auto text = MakeText(20, false);
    text->Text("a#b");
    // Three characters give a width of 2. The number in the log message is the character code of
    // '#', 35.
    EXPECT_EQ(text->_lines[0]._lineWidth, 2);
    EXPECT_TRUE(log.Contains("Failed find character info for letter: #[35] in Unit font size: 10"));
}

} // namespace
} // namespace zb::test
