#pragma once
/// The server's one source of chance: seeded, so tests and the pace check repeat exactly.
#include <cstdint>
#include <random>
#include <string>

namespace zb::server {

class Rng {
public:
    explicit Rng(uint64_t seed) : _engine(seed) {}

    /// A whole number in [lo, hi].
    int64_t Between(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(_engine); }
    /// True with the given probability.
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_engine) < p; }
    double Unit() { return std::uniform_real_distribution<double>(0, 1)(_engine); }
    /// Lower-case hexadecimal digits.
    std::string Hex(int digits);

private:
    std::mt19937_64 _engine;
};

} // namespace zb::server
