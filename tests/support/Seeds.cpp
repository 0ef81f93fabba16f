/*
 * Reads a range of seeds from the environment and falls back on the caller's range when the
 * variable is not set.
 */
#include "support/Seeds.h"

#include <cstdio>
#include <cstdlib>

namespace zb::test {

std::pair<uint64_t, uint64_t> SeedsFrom(const char* variable, uint64_t first, uint64_t last)
{
    unsigned long long from = first, to = last;
    // "5-9" fills both numbers; "7" fills only the first, so the range becomes 7 to 7.
    if (const char* text = std::getenv(variable))
        if (std::sscanf(text, "%llu-%llu", &from, &to) < 2)
            to = from;
    return {from, to};
}

} // namespace zb::test
