#pragma once
/// GameCoreServices: the few facts of the game core that the services below it read (the
/// localisation's second stage and the analytics' balances and verbosity). The game installs an
/// implementation when its data manager wakes and removes it when that is destroyed; until then the
/// services see no game data manager. Main thread only.
#include <cstdint>

namespace zb {

/// The game configuration's values that the services read, with the client defaults.
struct GameConfigFacts {
    int analytics_verbose_level = 2;
    bool localization_enabled = true;
};

/// The player's balances, each a signed 64-bit amount.
struct PlayerFacts {
    int64_t sc_bank = 0;
    int64_t sc_unclaimed = 0;
    int64_t gems = 0;
    int64_t tickets = 0;
};

class GameCoreServices {
public:
    virtual ~GameCoreServices() = default;
    /// True once the login reply has been applied in full; stays false after a failed login.
    virtual bool IsLoginDone() const = 0;
    /// The latest login result's configuration, or null while there is none.
    virtual const GameConfigFacts* GameConfig() const = 0;
    /// The current player; read only while IsLoginDone.
    virtual PlayerFacts Player() const = 0;

    /// The installed game data manager, or null when none exists.
    static GameCoreServices* Current();
    /// Installs (not owned) or, with null, removes the game data manager.
    static void Install(GameCoreServices* services);
};

} // namespace zb
