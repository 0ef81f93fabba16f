#include <gtest/gtest.h>

#include "game/startup/InitializeApp.h"

namespace zb {
namespace {

TEST(InitializeApp, TheLongerSideIsCappedAt1280)
{
    struct Case {
        glm::ivec2 screen, capped;
    };
    for (const Case& c : {Case{{2560, 1440}, {1280, 720}}, Case{{1080, 1920}, {720, 1280}},
                          Case{{1280, 800}, {1280, 800}}, Case{{1440, 3120}, {591, 1280}}})
        EXPECT_EQ(InitializeApp::CappedResolution(c.screen), c.capped) << c.screen.x << " x " << c.screen.y;
}

} // namespace
} // namespace zb
