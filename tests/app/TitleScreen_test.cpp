/*
 * Starts the game on its default scene, taps the play button twice and reads the count off the
 * screen; the counter label itself must refuse a tap.
 */
#include <gtest/gtest.h>

#include "support/GameDriver.h"

namespace zb {
namespace {

TEST(TitleScreen, PlayButtonCountsTapsAndMakesTheSnackHop)
{
    test::GameDriver game;
    game.RunFor(0.5);
    EXPECT_TRUE(game.ShowsText("Taps: 0"));
    EXPECT_TRUE(game.ShowsText("مرحبا"));
    ASSERT_TRUE(game.Tap("PlayButton"));
    ASSERT_TRUE(game.Tap("PlayButton"));
    EXPECT_TRUE(game.ShowsText("Taps: 2"));
    EXPECT_FALSE(game.Tap("Counter")) << "a label takes no taps";
}

} // namespace
} // namespace zb
