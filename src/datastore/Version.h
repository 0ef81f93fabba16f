#pragma once
/// A version of two to four dot-separated whole numbers (major.minor[.build[.revision]]); a part
/// that is not given counts as lower than 0, as in the usual ordering of such versions.
#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

struct Version {
    std::array<int, 4> parts{0, 0, -1, -1};

    static Version Of(int major, int minor, int build, int revision)
    {
        return Version{{major, minor, build, revision}};
    }
    /// Two to four non-negative whole numbers; nullopt otherwise.
    static std::optional<Version> Parse(std::string_view text);
    std::string ToString() const;
    auto operator<=>(const Version&) const = default;

    static Version Legacy() { return Of(0, 0, 0, 0); }
    static Version Unspecified() { return Of(0, 0, 0, 1000000000); }
    static Version FutureOrError() { return Of(0, 0, 0, 1000000001); }
};

} // namespace zb
