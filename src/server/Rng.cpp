/*
 * Builds hexadecimal text digit by digit, each digit taking its own draw from the seeded engine.
 */
#include "server/Rng.h"

namespace zb::server {

std::string Rng::Hex(int digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size_t(digits));
    for (int i = 0; i < digits; ++i)
        out += kDigits[Between(0, 15)];
    return out;
}

} // namespace zb::server
