#pragma once
/// The short coin text that every screen shows: below 1,000,000 the whole number with thousands
/// separators; above, the truncated quotient with K, M, B, T or Q, so 1,000,000 reads "1,000K".
#include <cstdint>
#include <string>

namespace zb {

struct LongStaticExtensions {
    static std::string ToFormatString(int64_t number);
};

/// A whole number with "," between groups of three digits, the same in every locale.
std::string WithThousandsSeparators(int64_t number);

} // namespace zb
