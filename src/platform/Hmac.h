#pragma once
/// HMAC-SHA256 signatures, for receipts that a server must be able to trust.
#include <string>
#include <string_view>

namespace zb {

/// The HMAC-SHA256 of `message` under `key` as 64 lower-case hexadecimal digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message);
/// Compares two texts in time that does not depend on where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

} // namespace zb
