/*
 * Checks that ShortPlayerName keeps a name of twenty characters whole and cuts a longer one to
 * nineteen plus three dots, counting letters of two bytes as one.
 */
#include <gtest/gtest.h>

#include "game/hud/HUD.h"

namespace zb {
namespace {

TEST(HudTexts, LongNamesAreCutToNineteenCharactersAndAnEllipsis)
{
    struct Case {
        std::string name, shown;
    };
    for (const Case& c : {
             Case{"", ""}, Case{"Twenty characters ok", "Twenty characters ok"},
             Case{"Twenty-one characters", "Twenty-one characte..."},
             Case{"ñññññññññññññññññññññ", "ñññññññññññññññññññ..."}, // cut on characters, not bytes
         })
        EXPECT_EQ(ShortPlayerName(c.name), c.shown) << c.name;
}

} // namespace
} // namespace zb
