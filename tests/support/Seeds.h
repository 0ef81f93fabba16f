#pragma once
/// The seeds of a seeded random test: the few of the normal run, or for a longer run by hand the
/// range that an environment variable names ("first-last", or a single seed).
#include <cstdint>
#include <utility>

namespace zb::test {

std::pair<uint64_t, uint64_t> SeedsFrom(const char* variable, uint64_t first, uint64_t last);

} // namespace zb::test
