/*
 * Checks the frame settings made at start and the size cap, which shrinks both sides by one factor
 * and leaves smaller screens alone.
 */
#include <gtest/gtest.h>

#include "engine/core/QualitySettings.h"
#include "game/startup/InitializeApp.h"

namespace zb {
namespace {

TEST(InitializeApp, TheLongerSideOfTheFrameIsCappedAt1280)
{
    InitializeApp::OnInitializeApp();
    EXPECT_EQ(QualitySettings::VSyncCount(), 1);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), 30);
    struct Case {
        glm::ivec2 screen, capped;
    };
    // 1440 x 3120 shrinks by 1280 / 3120, and the width of 590.77 is rounded to 591.
    for (const Case& c :
         {Case{{2560, 1440}, {1280, 720}}, Case{{1080, 1920}, {720, 1280}}, Case{{1280, 800}, {1280, 800}},
          Case{{1440, 3120}, {591, 1280}}, Case{{1620, 2880}, {720, 1280}}})
        EXPECT_EQ(QualitySettings::CappedFrame(c.screen), c.capped) << c.screen.x << " x " << c.screen.y;
}

} // namespace
} // namespace zb
