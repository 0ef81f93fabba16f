#pragma once
/// SpeedBoostUI: the panel that offers the speed boost (home runners lap faster while it lasts):
/// once a free try, then for a rewarded video, for gems or for a social-network share. Each way is
/// one server call that sets the player's boost end; the panel also keeps the remaining time as
/// "mm:ss" (hours are not shown), which the HUD puts on its speed button. One flow runs at a time: a press while one
/// runs is ignored, so gems are never spent twice for one boost. Scene singleton, main thread.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class SpeedBoostUI : public Component {
public:
    static constexpr const char* kLocation = "speed_bonus";
    static constexpr const char* kShareLocation = "speed_boost";

    Ref<SceneObject> _canvasObj;
    Ref<Text> _descTextUI, _tickerTextUI, _gemPriceTextUI;
    Ref<SceneObject> _adButtonObj;
    Ref<Button> _fbButton, _gemButton, _adButton;
    Ref<SceneObject> _verticalLayoutObj; ///< the paid options
    Ref<SceneObject> _freeTryObj;
    /// The remaining boost time, empty when no boost runs.
    std::string _speedBoostRemaingTimeStr;

    static Ref<SpeedBoostUI> Inst() { return _inst; }
    bool IsShowing() const { return _canvasObj && _canvasObj->ActiveSelf(); }

    void Show();
    void Hide();
    /// Reads the boost end again, refreshes the earning rate and the video option's gate.
    void RefreshUI();
    void OnFreeTryClicked();
    void OnAdsButtonClicked();
    void OnGemButtonClicked();
    void OnFacebookClicked();
    /// Opens the invite window, where friends earn the player gems.
    void OnFreeGems();
    /// The share, video and gem buttons lose or regain interactability while a share runs.
    void DisableAllButtons();
    void EnableAllButtons();
    /// The clean-up of every flow.
    void OnFlowEnded() { _flow = {}; }

    /// "mm:ss" of a remaining time in milliseconds; empty at or below 0 seconds.
    static std::string Ticker(int64_t remainingMillis);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoStart();
    Routine DoFreeTry();
    Routine DoAds();
    Routine DoGems();
    Routine DoShare();
    /// Asks the server for a speed boost paid by `reason` and shows it, or that it failed.
    Routine DoAddSpeedBoost(std::string reason);
    void Begin(Routine flow);

    static inline Ref<SpeedBoostUI> _inst;
    int64_t _targetEndTime = 0; ///< Unix milliseconds of the boost's end
    CoroutineHandle _flow;
};

} // namespace zb
