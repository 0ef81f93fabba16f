/*
 * Formats two random draws as a GUID whose third group starts with 4 and whose fourth starts with
 * 8, 9, a or b.
 */
#include "framework/util/Guid.h"

#include <fmt/format.h>

#include "engine/core/Random.h"

namespace zb {

std::string NewGuid()
{
    const uint64_t high = (Random::Bits() & ~0xF000ull) | 0x4000ull;      // version 4
    const uint64_t low = (Random::Bits() & ~(3ull << 62)) | (2ull << 62); // RFC 4122 variant
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFFF,
                       low >> 48, low & 0xFFFFFFFFFFFFull);
}

} // namespace zb
