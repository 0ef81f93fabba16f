/*
 * Shortens an amount by picking a divisor from a table, truncating the quotient and grouping its
 * digits in threes.
 */
#include "game/data/LongStaticExtensions.h"

#include <cstdlib>

namespace zb {

std::string WithThousandsSeparators(int64_t number)
{
    // Work on the magnitude as unsigned so that the smallest 64-bit value has one.
    const bool negative = number < 0;
    // Unsigned subtraction wraps, so the smallest value gives 9223372036854775808, where negating
    // it as signed would overflow.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(number) : uint64_t(number);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative)
        out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left are a multiple of three: 1234567 has 6 left at i =
        // 1 and 3 at i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string LongStaticExtensions::ToFormatString(int64_t number)
{
    // Negative numbers take this branch too, whatever their size.
    if (number < 1'000'000)
        return WithThousandsSeparators(number);
    struct Range {
        int64_t below;
        int64_t divisor;
        const char* suffix;
    };
    // Must stay ascending, as the first match wins: 1,234,567,890 passes over K and becomes
    // "1,234M".
    static constexpr Range ranges[] = {
        {1'000'000'000, 1'000, "K"},
        {1'000'000'000'000, 1'000'000, "M"},
        {1'000'000'000'000'000, 1'000'000'000, "B"},
        {1'000'000'000'000'000'000, 1'000'000'000'000, "T"},
    };
    for (const Range& range : ranges)
        if (number < range.below)
            return WithThousandsSeparators(number / range.divisor) + range.suffix;
    return WithThousandsSeparators(number / 1'000'000'000'000'000) + "Q";
}

} // namespace zb
