#pragma once
/// UFOBonusUI: what a tap on the UFO offers, drawn at random: a golden box of free runners, or a
/// coin multiplier for a while. Either is taken for a rewarded video or for gems, or, in a share
/// variant drawn at random for players who may post, for a social-network share that earns a larger
/// bonus; the guidance of the first UFO can force the golden box with a single free button. The server grants the
/// bonus; this screen chooses the offer, asks for the grant and closes. One grant runs at a time: a press while one
/// runs is ignored. While the multiplier lasts, a coin splash plays over the home table. Scene singleton, main thread.
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class UFOBonusUI : public Component {
public:
    static constexpr const char* kGoldenBoxLocation = "tea_golden_box";
    static constexpr const char* kCoinBoostLocation = "tea_coin_boost";

    Ref<SceneObject> _goldenBoxCanvasObj, _5xCanvasObj;
    Ref<Button> _facebookButton, _adButton, _gemButton;
    Ref<Text> _facebookTextUI;
    Ref<Button> _facebookGoldenButton, _adGoldenButton, _gemGoldenButton, _freeGoldenButton;
    Ref<Text> _facebookGoldenTextUI;
    Ref<Text> _earningBoostText, _goldenBoxText;
    Ref<SceneObject> _coinSplash;
    /// The next offer is the golden box with its free button alone.
    bool _force4Nomlet = false;

    static Ref<UFOBonusUI> _inst() { return s_inst; }
    bool IsShowing() const;
    /// A grant is running.
    bool IsBusy() const { return !_handle.IsOver(); }

    void Show();
    void Hide();
    void OnGoldenFacebookClicked();
    void OnGoldenBoxAdsClicked();
    void OnGoldenBoxFreeClicked();
    void OnGoldenBoxGemButtonClicked();
    void OnFacebookClicked();
    void OnAdsButtonClicked();
    void OnGemButtonClicked();
    /// The clean-up of every grant.
    void OnGrantEnded() { _handle = {}; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoGoldenBoxAds();
    Routine DoGoldenBoxFree();
    Routine DoGoldenBoxGems();
    Routine DoGoldenBoxShare();
    Routine DoCoinBoostShare();
    Routine DoCoinBoostAds();
    Routine DoCoinBoostGems();
    /// The golden box grant of `amount` runners; `hideOnFailure` closes the offer after the failure
    /// dialog too, and `successMessage`, when not empty, is shown before the offer closes.
    Routine DoGrantRunners(std::string reason, int amount, bool hideOnFailure, std::string successMessage);
    void Begin(Routine grant);
    void ShowGoldenBox(bool shareVariant);
    void ShowCoinBoost(bool shareVariant);

    static inline Ref<UFOBonusUI> s_inst;
    CoroutineHandle _handle;
};

} // namespace zb
