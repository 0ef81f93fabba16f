/*
 * Feeds a table of byte strings to DecodeUtf8 and compares the code points: rejected bytes give
 * one replacement character each, a cut-off sequence a single one.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters)
{
    struct Case {
        std::string bytes;
        std::u32string chars;
    };
    const char32_t r = kReplacementChar;
    // Literals are split after \xFF and \xBD because a hex escape swallows following hex digits,
    // and b and a are such digits.
    const Case cases[] = {
        {"A\xC3\xB1o", U"A\u00F1o"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF"
         "b",
         {U'a', r, U'b'}},
        {"\xE4\xBD", {r}}, // truncated at the end
        {"\xE4\xBD"
         "a",
         {r, U'a'}},                        // truncated before a letter
        {"\xC0\xAF", {r, r}},               // overlong slash
        {"\xED\xA0\x80", {r, r, r}},        // surrogate
        {"\xF4\x90\x80\x80", {r, r, r, r}}, // above U+10FFFF
    };
    for (const Case& c : cases) {
        std::u32string out;
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(out, c.chars) << c.bytes;
    }
}

} // namespace
} // namespace zb
