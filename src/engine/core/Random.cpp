/*
 * Draws all values from one 64-bit engine behind a mutex; a given seed repeats its sequence only
 * if the calls come in the same order.
 */
#include "engine/core/Random.h"

#include <mutex>
#include <random>

namespace zb::Random {
namespace {

struct Source {
    std::mutex mutex;
    std::mt19937_64 engine{0x5eed2026};
};

Source& State()
{
    static Source source;
    return source;
}

} // namespace

void Seed(uint64_t seed)
{
    std::lock_guard lock(State().mutex);
    State().engine.seed(seed);
}

uint64_t Bits()
{
    std::lock_guard lock(State().mutex);
    return State().engine();
}

float Value()
{
    // The top 53 bits fill a double below 1; narrowing to float can round it up to 1.
    return float(double(Bits() >> 11) * 0x1.0p-53);
}

float Range(float min, float max)
{
    return min + (max - min) * Value();
}

int Range(int min, int max)
{
    if (max <= min)
        return min;
    // Widening first keeps the difference from overflowing int. Range(-2, 3) has span 5, so bits
    // of 13 give -2 + 3 = 1.
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(Bits() % span));
}

} // namespace zb::Random
