#pragma once
/// ReloaderMain: restarts the game (every routine of the framework stopped, scene 0 loaded anew)
/// when the app comes back from a pause longer than the reboot time: the game configuration's
/// `reboot_time`, or 30 seconds while no configuration is loaded. A failed login sets that time to
/// 0, so any resume after it restarts. Reload() is also the start-up screen's restart.
#include "engine/scene/Component.h"

namespace zb {

class ReloaderMain : public Component {
public:
    /// Stops every coroutine of the framework, then loads scene 0 in place of the current one.
    static void Reload();
    /// Seconds of pause after which a resume restarts the game.
    static double RebootLimitSeconds();

    /// Unix milliseconds of the last pause (or of start); read by tests.
    int64_t PausedAt() const { return _pausedTime; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    int64_t _pausedTime = 0;
    bool _initialized = false;
    /// The resume asked for a restart; it runs in the next frame, since the resume is told to
    /// every component outside a frame, where a scene load would take effect at once.
    bool _reloadDue = false;
};

} // namespace zb
