/*
 * Recognises the server's default names by their text alone, so a player who typed such a name
 * sees it translated too.
 */
#include "game/common/PlayerNames.h"

#include <algorithm>
#include <string_view>

#include "game/common/TextArgs.h"
#include "ui_services/localization/Localizer.h"

namespace zb {

namespace {

constexpr std::string_view kDefaultPrefix = "Nomlet Racer ";

} // namespace

bool IsDefaultPlayerName(const std::string& name)
{
    // The bare prefix is refused here because all_of accepts an empty range.
    if (name.size() <= kDefaultPrefix.size() || name.compare(0, kDefaultPrefix.size(), kDefaultPrefix) != 0)
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(kDefaultPrefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string ShownPlayerName(const std::string& name)
{
    if (!IsDefaultPlayerName(name))
        return name;
    const std::string format = Localizer::Get("PLAYER_DEFAULT_NAME");
    if (format.empty())
        return name;
    // The number is passed on as text: "Nomlet Racer 042" gives "042", leading zero included.
    return FormatArgs(format, {name.substr(kDefaultPrefix.size())});
}

} // namespace zb
