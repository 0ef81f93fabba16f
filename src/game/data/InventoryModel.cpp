#include "game/data/InventoryModel.h"

#include <charconv>

namespace zb {

int32_t InventoryModel::Level() const
{
    int32_t level = 0;
    const char* end = item_id.data() + item_id.size();
    auto [stop, error] = std::from_chars(item_id.data(), end, level);
    if (error != std::errc() || stop != end || item_id.empty())
        return 0; // not a level: matches no stats row
    return level;
}

} // namespace zb
