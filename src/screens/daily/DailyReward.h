#pragma once
/// DailyReward: asks the game server whether a daily reward waits and, when one does, posts a local
/// inbox message whose action claims it; the reward dialog then shows the tickets, gems and coins
/// received. The server decides what and when; the client asks, announces and claims. A check runs
/// at start and again once 300 seconds of scene time have passed since the last one began; one
/// check at a time. Main thread.
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class DailyReward : public Component {
public:
    static constexpr const char* kCategory = "dailyreward";
    static constexpr float kRecheckSeconds = 300;

    /// Starts a check unless one runs.
    void Check();
    /// Claims the reward now.
    CoroutineHandle ClaimDailyReward();
    /// The clean-up of a check.
    void OnCheckEnded() { _coro = {}; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine DoCheck();
    float SceneSeconds() const;

    float _loadedAt = 0;
    float _lastTime = 0;
    CoroutineHandle _coro;
};

/// The claim routine behind the daily-reward message's action.
Routine DoClaimDailyReward();

} // namespace zb
