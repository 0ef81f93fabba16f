// The table's coin rate under the chest reads in the player's language, as the game starts and once
// a runner earns.
#include <gtest/gtest.h>

#include "game/data/RemoteDataMgr.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"

namespace zb {
namespace {

TEST(RateText, ReadsInThePlayersLanguage)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path(), .language = "ar"});
    ASSERT_TRUE(game.RunUntilServed(test::GameDriver::Ready));
    game.RunFor(1);
    EXPECT_TRUE(game.ShowsText("0/ث"));
    EXPECT_FALSE(game.ShowsText("/sec"));
}

} // namespace
} // namespace zb
