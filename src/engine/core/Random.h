#pragma once
/// The one seedable source of chance for the whole process.
#include <cstdint>

namespace zb {

namespace Random {

void Seed(uint64_t seed);
/// Uniform in [min, max] for floats.
float Range(float min, float max);
/// Uniform in [min, max) for integers; min when max <= min.
int Range(int min, int max);
/// Uniform in [0, 1].
float Value();
/// 64 random bits.
uint64_t Bits();

} // namespace Random
} // namespace zb
