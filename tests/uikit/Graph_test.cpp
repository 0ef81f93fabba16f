/*
 * Checks the number formatter and the path of a sample through ZenthoGraph. AppendData() puts a
 * sample in the ring and writes the sum of the visible channels to the value text at once, while a
 * frame step brings the texels and the automatic scale up to date. The graph must have started
 * before it accepts samples, which is why MakeGraph() steps once. Results are read from the data
 * texture, the material's properties and the text.
 */
#include "UikitFixture.h"
#include "uikit/elements/NumberText.h"
#include "uikit/elements/ZenthoGraph.h"
#include "uikit/elements/ZenthoText.h"

namespace zb::test {
namespace {

class GraphTest : public FrameworkTest {
protected:
    // Channels and text are attached before the step, because starting the graph writes the
    // channel switches to the material.
    Ref<ZenthoGraph> MakeGraph(int channels = 4)
    {
        auto o = MakeRectObject("graph", {4, 1});
        auto graph = o->AddComponent<ZenthoGraph>();
        graph->_channels.resize(size_t(channels));
        for (int i = 0; i < channels; ++i)
            graph->_channels[size_t(i)] = {"c" + std::to_string(i), true, Color{1, 0, 0, 1}};
        graph->_valueText = MakeRectObject("value", {1, 1}, &o->transform())->AddComponent<ZenthoText>();
        Step(); // starts it
        return graph;
    }
    static std::string Shown(ZenthoGraph& g) { return g._valueText->TextMesh()->Text(); }
    static Material& Mat(ZenthoGraph& g) { return *g.SharedMaterial(); }
};

TEST(NumberText, TruncatesWithoutAFormatter)
{
    struct Case {
        float value;
        int fraction;
        const char* text;
    } cases[] = {
        {3.14159f, 2, "3.14"},
        {123.5f, 1, "123.5"},
        {99.75f, 2, "99.75"},
        {0.5f, 0, "0"},
        {0.999f, 2, "0.99"},
        {0, 1, "0.0"},
        {512.5f, 1, "512.5"},
        {2.5f, 2, "2.50"},
        {0.009f, 0, "0"},
        {100, 0, "100"},
        {12.345f, 1, "12.3"},
        {9999.99f, 2, "9999.99"},
        {10000, 2, "max"},
        // Below zero, not a number and far too large.
        {-5.25f, 1, "-5.2"},
        {-0.001f, 2, "0.00"},
        {NAN, 1, "0.0"},
        {1e30f, 0, "max"},
        {-1e30f, 0, "-max"},
        {INFINITY, 0, "max"},
    };
    // One buffer serves every case, so FormatNumber() must replace the old content: "max" follows
    // "9999.99" and may not be appended to it.
    std::string out;
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(out, c.value, c.fraction), c.text) << c.value;
}

TEST_F(GraphTest, StartWritesTheShaderInterfaceForItsSize)
{
    auto graph = MakeGraph();
    EXPECT_EQ(graph->Data()->Width(), 16);
    EXPECT_EQ(graph->Data()->Height(), 16);
    EXPECT_EQ(graph->Ring()->Array().size(), 256u);
    // The stride holds width, 1 / width, height and 1 / height, so 16 goes with 0.0625.
    EXPECT_EQ(Mat(*graph).GetVector("_DataStride", Vec4(0)), Vec4(16, 0.0625f, 16, 0.0625f));
    EXPECT_EQ(Mat(*graph).GetFloat("_DataLength", 0), 256);
    EXPECT_EQ(Mat(*graph).GetVector("_Switch", Vec4(0)), Vec4(1, 1, 1, 1));
    // The y component is the reciprocal of the window's height, here 0.0001, which keeps the
    // division finite. A _max of 165 gives 1 / 165 in the scaling test.
    EXPECT_EQ(Mat(*graph).GetVector("_WindowMinMax", Vec4(0)), Vec4(0, 1 / 0.0001f, 0, 0));
    auto odd = MakeRectObject("odd", {1, 1})->AddComponent<ZenthoGraph>();
    odd->_bufferSize = ZenthoGraph::Size(9);
    EXPECT_EQ(odd->BufferSize(), 16);
}

TEST_F(GraphTest, SamplesAreScaledClampedAndShown)
{
    auto graph = MakeGraph();
    graph->AppendData(500, 250, 0, 0);
    graph->AppendData(2000, -5, 0, 0);
    Step();
    const auto& texels = graph->Data()->Texels();
    EXPECT_EQ(texels[0], Vec4(0.5f, 0.25f, 0, 0));
    EXPECT_EQ(texels[1], Vec4(1, 0, 0, 0));
    EXPECT_EQ(texels[2], Vec4(0)); // not reached yet
    // The text adds the raw values, 2000 - 5, although the texel holds them scaled by 1000 and
    // clamped to 0..1.
    EXPECT_EQ(Shown(*graph), "1995");
}

TEST_F(GraphTest, TapsCycleTheChannelsAndRewriteTheSwitches)
{
    auto graph = MakeGraph(3);
    std::vector<int> shown;
    for (int tap = 0; tap < 5; ++tap) {
        graph->ToggleGraph();
        const Vec4 s = Mat(*graph).GetVector("_Switch", Vec4(-1));
        // Turns the switches into a channel index, with -1 for all three shown. The taps go
        // through the single channels, then back to all.
        shown.push_back(s == Vec4(1, 1, 1, 0) ? -1 : s.x == 1 ? 0 : s.y == 1 ? 1 : 2);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, -1, 0}));
    graph->AppendData(1, 2, 3, 0);
    // After the fifth tap only channel 0 is visible, so the text shows 1 and not the sum of 6.
    EXPECT_EQ(Shown(*graph), "1");
    auto single = MakeGraph(1);
    single->ToggleGraph();
    EXPECT_EQ(Mat(*single).GetVector("_Switch", Vec4(0)), Vec4(1, 0, 0, 0));
}

TEST_F(GraphTest, AutoScaleFollowsTheObservedTopBeyondTwentyPercent)
{
    auto graph = MakeGraph();
    graph->_autoScale = true;
    graph->_max = 100;
    for (int i = 0; i < 4; ++i)
        graph->AppendData(100, 50, 0, 0);
    Step();
    // The top is the largest stacked sum plus a tenth: (100 + 50) * 1.1 = 165.
    EXPECT_FLOAT_EQ(graph->_max, 165);
    EXPECT_NEAR(Mat(*graph).GetVector("_WindowMinMax", Vec4(0)).y, 1 / 165.0f, 1e-7f);
    // Sums of 100 are seen as a top of 110: more than 20 % below 165.
    for (int i = 0; i < 3; ++i)
        graph->AppendData(100, 0, 0, 0);
    Step();
    // The sums of 150 from before the last step no longer count, or the scale would stay at 165.
    EXPECT_FLOAT_EQ(graph->_max, 110);
    // A top of 121 stays within 20 % of 110.
    for (int i = 0; i < 7; ++i)
        graph->AppendData(110, 0, 0, 0);
    Step();
    EXPECT_FLOAT_EQ(graph->_max, 110);
    for (int i = 0; i < 14; ++i)
        graph->AppendData(1000, 500, 0, 0);
    Step();
    EXPECT_FLOAT_EQ(graph->_max, 1000); // capped at the data's maximum
}

TEST_F(GraphTest, ASampleBeforeTheStartIsIgnoredAndTheSameValueWritesOnce)
{
    auto graph = MakeRectObject("early", {1, 1})->AddComponent<ZenthoGraph>();
    graph->AppendData(1, 0, 0, 0);
    EXPECT_EQ(NewExceptions(), 0);
    auto shown = MakeGraph();
    shown->AppendData(7, 0, 0, 0);
    shown->_valueText->TextFast("changed elsewhere");
    shown->AppendData(7, 0, 0, 0);
    // The graph compares with the value it last showed, not with the text itself, so a repeated 7
    // leaves foreign text alone.
    EXPECT_EQ(Shown(*shown), "changed elsewhere");
}

} // namespace
} // namespace zb::test
