// The performance overlay (--overlay) draws over every screen: over the story's full-screen panel at
// the first start, and later over the dialogs and the HUD's top row. Skipped where no GL context can
// be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Image.h"
#include "game/startup/StartUpLoading.h"
#include "screens/inbox/Inbox.h"
#include "support/GameDriver.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

/// Draws the screen into `file` and gives the share of dark pixels (the overlay's backdrop) in a
/// 21 x 9 patch around the middle of each of the five graphs' caption strips; -1 when nothing could
/// be drawn.
double DarkShare(test::GameDriver& game, const std::string& file)
{
    if (!game.Picture(file))
        return -1;
    const Image image = Image::Load(file);
    int dark = 0, all = 0;
    for (const char* graph : {"FpsGraph", "CpuGraph", "GpuGraph", "HeapGraph", "PoolGraph"}) {
        const auto at = game.ScreenPointOf(std::string(graph) + "Caption");
        if (!at)
            return -1;
        const int cx = int(at->x), cy = image.Height() - int(at->y);
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 10; x <= cx + 10; ++x) {
                const uint32_t p = image.Pixel(x, y);
                dark += std::max({p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu}) < 120u;
                ++all;
            }
    }
    return double(dark) / double(all);
}

TEST(PerformanceOverlay, DrawsOverTheStoryTheDialogsAndTheHud)
{
    test::GameDriver game({.pictures = true, .overlay = true});
    game.RunFor(1);
    ASSERT_TRUE(StartUpLoading::Inst() && StartUpLoading::Inst()->_firstTimeGO->ActiveInHierarchy())
        << "a first start tells the story";
    const double story = DarkShare(game, "overlay_story.png");
    if (story < 0)
        GTEST_SKIP() << "nothing is drawn without GL";
    EXPECT_GT(story, 0.75);

    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 120));
    ASSERT_TRUE(game.Tap("InboxButton"));
    ASSERT_TRUE(game.RunUntilReplied([] { return Inbox::Inst()->IsOpen() && !LoadingUI::IsShowing(); }));
    game.RunFor(1);
    EXPECT_GT(DarkShare(game, "overlay_inbox.png"), 0.75);
}

} // namespace
} // namespace zb
