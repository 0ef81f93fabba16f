/*
 * Reads and adjusts a player's item counts: reading an absent key gives 0 without creating it,
 * adding starts it from 0.
 */
#include "server/Models.h"

namespace zb::server {

int64_t PlayerState::Item(const std::string& category, const std::string& id) const
{
    auto it = items.find({category, id});
    return it == items.end() ? 0 : it->second;
}

void PlayerState::AddItem(const std::string& category, const std::string& id, int64_t amount)
{
    items[{category, id}] += amount;
}

} // namespace zb::server
