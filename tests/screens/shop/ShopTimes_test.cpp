/*
 * Writes a time as text with FormatLocalTime, reads it back with ParseLocalTime, and feeds the
 * parser texts it must refuse.
 */
#include <gtest/gtest.h>

#include "screens/shop/NomletShop.h"

namespace zb {
namespace {

TEST(ShopTimes, StoredOfferTimesReadBackAndUnreadableOnesCountAsMissing)
{
    const int64_t when = 1'798'000'000; // some time in 2026
    const std::string text = FormatLocalTime(when);
    // Four digits of year and five parts of three characters: 4 + 15 = 19.
    ASSERT_EQ(text.size(), 19u);
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[13], ':');
    EXPECT_EQ(ParseLocalTime(text), when);
    for (const char* bad : {"", "soon", "2026-13-40 10:00:00", "2026-01-02 10:00", "2026-01-02 10:00:00 extra"})
        EXPECT_EQ(ParseLocalTime(bad), std::nullopt) << bad;
}

} // namespace
} // namespace zb
