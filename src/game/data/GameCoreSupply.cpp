/*
 * Answers each query from the manager's current state, copying the needed values into small
 * records so that callers don't depend on the game's models.
 */
#include "game/data/GameCoreSupply.h"

#include "game/data/RemoteDataMgr.h"

namespace zb {

bool GameCoreSupply::IsLoginDone() const
{
    return _manager.IsLoginDone();
}

const GameConfigFacts* GameCoreSupply::GameConfig() const
{
    auto config = _manager.GameConfig();
    if (!config)
        return nullptr;
    _config.analytics_verbose_level = config->analytics_verbose_level;
    _config.localization_enabled = config->localization_enabled;
    // Each call refreshes and returns the same object, so an earlier pointer sees the new values.
    return &_config;
}

PlayerFacts GameCoreSupply::Player() const
{
    const auto& player = _manager._player;
    if (!player)
        return {};
    return {player->sc_bank, player->sc_unclaimed, player->gems, player->tickets};
}

} // namespace zb
