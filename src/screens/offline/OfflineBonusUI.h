#pragma once
/// OfflineBonusUI: when the login reply says an offline bonus is due, shows the coins the runners
/// earned into the pot while the game was closed (and what invasions took meanwhile), and collects
/// them as they are, doubled after a rewarded video, or multiplied further for gems. The server
/// decides the amount and the multipliers. One claim runs at a time; a failed claim says so
/// before the dialog closes. Scene singleton, main thread.
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class OfflineBonusUI : public Component {
public:
    static constexpr const char* kLocation = "offline_bonus";

    Ref<SceneObject> _canvasObj;
    Ref<Text> _earningsText, _gemsText, _adsText;
    Ref<SceneObject> _freeVideoButtonObj;

    static Ref<OfflineBonusUI> _inst() { return s_inst; }
    bool IsActive() const { return _canvasObj && _canvasObj->ActiveSelf(); }
    /// Engine setting "AskNotification": how often notifications were asked for.
    static int NotificationAskTimes();
    static void SetNotificationAskTimes(int times);

    void Hide();
    void OnCloseButtonClicked();
    void OnAdsButtonClicked();
    void OnGemButtonClicked();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DoStart();
    Routine DoClose();
    Routine DoAds();
    Routine DoGems();
    /// Claims, refreshes the pot display and hides; a failure is told first.
    Routine DoClaim(std::string reason, bool offlineGems, bool offlineAds);
    void Begin(Routine claim);

    static inline Ref<OfflineBonusUI> s_inst;
    CoroutineHandle _handle;
};

} // namespace zb
