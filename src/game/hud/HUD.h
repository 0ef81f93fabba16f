#pragma once
/// HUD: the home screen's overlay. Each frame it shows the cached player's name, highest level,
/// tickets, gems and banked coins, rewriting a text only when its value changed; it applies the
/// feature gates after login, merges and quest claims; it carries the badge counters that other
/// screens set; and its battle entry checks runners and tickets and spends a ticket.
/// Scene singleton, main thread.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"

namespace zb {

class HUD : public Component {
public:
    /// A badge: shown exactly when its value is above 0, with the value in decimal.
    struct CounterRef {
        Ref<Text> _counterText;
        Ref<SceneObject> _counterObj;
        void UpdateBadge(int value) const;
    };

    /// Names longer than this show their first 19 characters and "...".
    static constexpr int kMaxNameLength = 20;

    Ref<Text> _lvText;
    Ref<SceneObject> _lvBar;
    Ref<Text> _playerName;
    Ref<Text> _ticketText, _gemText, _coinsText;
    Ref<Text> _speedBoostTextUI;
    Ref<SceneObject> _shopFreeGO;
    Ref<Button> _shopBtn, _battleBtn, _leaderboardBtn, _speedBoostBtn;
    Ref<SceneObject> _questBtnObj, _ticketHUD;
    CounterRef _freeBtnCounter, _questCounter, _inboxCounter;
    /// While true the coin text keeps its value; the coin splash sets it during its flight.
    bool _pauseCoinsUpdate = false;
    Vec3 _endPos{-4000, 0, 0};
    Vec3 _endRot{0, 0, -45};

    static Ref<HUD> Inst() { return s_inst; }
    bool IsShowing() const { return _isShowing; }

    /// Shows or hides the gated elements by the player's highest level and the configuration.
    void UpdateFeatureStates();
    /// Slides the HUD back to its rest pose; once there, free drops may resume.
    void ShowHUD();
    void ShowShopFreeBarner(bool show);

    /// The battle entry with an opponent chosen by the server, or a chosen one.
    CoroutineHandle OnBattleButtonClicked();
    CoroutineHandle OnBattleButtonClicked(const std::string& opponentId, const std::string& fbId);
    /// Opens the runner shop.
    void BuyNomlet();
    /// Opens the gem store.
    void OnBuyGems();
    /// Opens the settings, where the name is changed.
    void OnEditName();
    /// Opens the quest screen.
    void OnOpenQuests();
    /// Opens the leaderboard while an event runs.
    void OnOpenLeaderboard();
    /// Opens the inbox.
    void OnOpenInbox();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoOnBattleButtonClicked(std::string opponentId, std::string fbId);
    Routine DoSpendTicket();

    static inline Ref<HUD> s_inst;
    CoroutineHandle _battleEntryCo; ///< the running battle entry: one at a time
    int _lv = -1;
    std::optional<std::string> _name;
    int64_t _tickets = -1, _gems = -1, _coins = -1;
    bool _isShowing = true;
};

/// Cuts a name to at most 20 characters (counted as UTF-8 characters): 19 and "..." when longer.
std::string ShortPlayerName(const std::string& name);

} // namespace zb
