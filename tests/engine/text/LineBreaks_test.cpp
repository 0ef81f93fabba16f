/*
 * Checks where a line may, must or may not end, by comparing one verdict per character with a
 * table.
 */
#include "engine/text/LineBreaks.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(LineBreaks, OpportunitiesFollowTheUnicodeRules)
{
    constexpr BreakKind M = BreakKind::Must, A = BreakKind::Allow, N = BreakKind::None;
    struct Case {
        std::u32string text;
        std::vector<BreakKind> breaks;
    };
    // Entry i speaks of the place after character i: in "ab cd" the space carries Allow, and the
    // last character Must.
    const Case cases[] = {
        {U"ab cd", {N, N, A, N, M}},
        {U"一二。三", {A, N, A, M}},                                     // never before the full stop
        {U"x\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7", {A, N, A, N, M}}, // flags stay whole
        {U"a\uFFFFb", {N, N, M}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLineBreaks(c.text), c.breaks);
}

} // namespace
} // namespace zb
