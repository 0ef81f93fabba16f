/*
 * Parses and prints dotted version texts; Parse leaves parts that are not given at -1, and
 * ToString stops at the first of them.
 */
#include "datastore/Version.h"

#include <charconv>

namespace zb {

std::optional<Version> Version::Parse(std::string_view text)
{
    // Starting from -1 makes "1.2" order below "1.2.0".
    Version v{{-1, -1, -1, -1}};
    int count = 0;
    while (true) {
        size_t dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        // A fifth part, or an empty one as in "1..2" or "1.", is refused.
        if (count == 4 || part.empty())
            return std::nullopt;
        int n = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (ec != std::errc() || end != part.data() + part.size() || n < 0)
            return std::nullopt;
        v.parts[size_t(count++)] = n;
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    if (count < 2)
        return std::nullopt;
    return v;
}

std::string Version::ToString() const
{
    std::string s = std::to_string(parts[0]) + "." + std::to_string(parts[1]);
    for (size_t i = 2; i < 4 && parts[i] >= 0; ++i)
        s += "." + std::to_string(parts[i]);
    return s;
}

} // namespace zb
