#pragma once
/// MainUICtrl: the play field's controller, home side. It holds the pot (the unbanked coins that lap
/// payments raise, reset to the server's count after login, a claim, a purchase and an offline
/// bonus; it is never sent), banks it with the chest's claim, and drops free runners onto the table
/// at random intervals. Everything waits for login. One per scene.
///
/// The concerns live in separate sources: life and the pot, the claim, the free drops.
#include <cstdint>

#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class CoinSplash;
class RemoteDataMgr;

class MainUICtrl : public Component {
public:
    Ref<CoinSplash> _coinSplash;
    bool _pauseFreeDrop = false; ///< free drops wait while set
    int64_t _pot = 0;
    Ref<RemoteDataMgr> _rdm;
    CoroutineHandle _freeDropCo;

    static Ref<MainUICtrl> _inst() { return s_inst; }

    int64_t Pot() const { return _pot; }
    void AddToPot(int64_t amount);
    /// The pot becomes the player's unclaimed coins.
    void RefreshPot();
    void UpdateBankedCoinAndPotCoins() { RefreshPot(); }
    /// The rate text: the coins a second of the running runners.
    void UpdateRate();
    /// Banks the pot with the chest's effects, unless the menu shows "0".
    void OnClaimUnbankedButtonClicked();
    CoroutineHandle Claim(bool visualEffect);
    /// Free drops are paused through `_pauseFreeDrop` and the data manager's free-spawn pause.
    void PauseFreeDrop() {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DoStart();
    Routine DoClaim(bool visualEffect);
    Routine DoCoinSplash();
    Routine DoFreeDrop();
    /// The level of the next free drop.
    int FreeDropLevel() const;
    void ShowPot();

    static inline Ref<MainUICtrl> s_inst;
};

} // namespace zb
