#pragma once
/// GameCoreSupply: what the services below the game read of the game data manager (the
/// localisation's second stage, the analytics' verbosity and balances), installed while the
/// manager that is the singleton lives.
#include "ui_services/GameCoreServices.h"

namespace zb {

class RemoteDataMgr;

class GameCoreSupply final : public GameCoreServices {
public:
    explicit GameCoreSupply(const RemoteDataMgr& manager) : _manager(manager) {}

    bool IsLoginDone() const override;
    const GameConfigFacts* GameConfig() const override;
    PlayerFacts Player() const override;

private:
    const RemoteDataMgr& _manager;
    mutable GameConfigFacts _config; ///< refreshed from the current configuration on each read
};

} // namespace zb
