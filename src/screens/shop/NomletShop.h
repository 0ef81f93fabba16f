#pragma once
/// NomletShop: the runner shop. It lists every runner level of the runner configuration, one row a
/// level, and each row offers one button chosen by the player's highest level H: coins, gems, or a
/// lock naming the level that opens it. A coin purchase may become a free-upgrade offer (a runner
/// some levels higher for the same coin price, for a few gems). It also answers the quick buy and
/// the tutorial: the quick-buy level, whether a level can be bought, whether coins suffice.
/// Opening pauses free drops until Close. Scene singleton, main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "game/home/RunnerConfig.h"

namespace zb {

class NomletShop : public Component {
public:
    static inline const std::string SAVE_TIME_KEY = "_save_store_upgrade";
    static inline const std::string SAVE_TIME_KEY2 = "_save_store_upgrade2";
    static inline const std::string KEY_LAST_INVITE_SHOW = "KEY_LAST_INVITE_SHOW";
    /// The shop's location in analytics and purchases.
    static inline const std::string kLocation = "nomlet_shop";

    Ref<RecyclingList> _scrollView;
    Ref<SceneObject> _canvasGO;
    Ref<Text> _gemText, _coinText;
    /// The rows shown: the runner configuration's entries, by level.
    std::vector<RunnerConfig::RunnerData> _runners;

    static Ref<NomletShop> Inst() { return s_inst; }

    /// Opens the shop; ignored while an opening runs.
    void Show();
    /// Closes the shop; now and then it reminds the player to invite friends.
    void Close();
    /// The free-gems button: the invite window over the hidden shop, which returns when it closes.
    void OnFreeGemClicked();
    CoroutineHandle OnBuyButtonClicked(int level, bool withGems);
    /// One free runner of the level for a watched video.
    CoroutineHandle OnFreeVideoBuyClicked(int level);

    /// A home is free and banked plus unclaimed coins cover the level's coin price.
    bool CanBuyNomlet(int level) const;
    /// Banked coins plus the pot on the table cover the level's coin price; homes are not counted.
    bool HasEnoughCoin(int level) const;
    /// Levels 1 and 2, and every level up to H minus the coin depth, sell for coins.
    bool CanPurchaseWithCoins(int level) const;
    int GetNomletLevelForQuickBuy() const;
    bool IsFreeUpgradeAvailable(int level) const;
    bool IsFreeUpgradeAvailable2(int level) const;
    void SetNextUpgradeTime();
    void SetNextUpgradeTime2();
    void HideCanvas();
    void ShowCanvas();
    void UpdateFreeBanner();
    /// The level of the free runner for a video: from the stats row of H for players in the tuned
    /// free drops experiment, else H minus the free-ad depth.
    int FreeAdLevel() const;

    /// The free runner for a video is on offer: its cooldown since the last watch has passed.
    bool CanShowFreePlaneAds() const { return _canShowFreePlaneAds; }
    /// Local time of the next offer of each kind, in Unix seconds.
    int64_t NextFreeUpgradeTime() const { return _nextFreeUpgradeTime; }
    int64_t NextFreeUpgradeTime2() const { return _nextFreeUpgradeTime2; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoShow();
    Routine DoFreeGems();
    Routine DoLoadOfferTimes();
    Routine DoBuy(int level, bool withGems);
    Routine DoGemPurchase(int level, int home);
    Routine DoCoinPurchase(int level, int home);
    Routine DoUpgradeOffer(int level, int newLevel, int kind, int home);
    /// Waits out the free runner's cooldown, then offers it.
    Routine DoFreeAdCountdown();
    Routine DoFreeVideoBuy(int level);
    float OpeningPosition() const;

    static inline Ref<NomletShop> s_inst;
    CoroutineHandle _showCoroutine;
    bool _canShowFreePlaneAds = false;
    int64_t _nextFreeUpgradeTime = 0;
    int64_t _nextFreeUpgradeTime2 = 0;
    float _scrollPosition = -1;
    int64_t _gems = -1, _coins = -1;
    int _lastPurchasedLevel = -1;
    int64_t _lastInviteShow = 0; ///< local time of the last invite reminder, Unix seconds
};

/// Local date and time texts "yyyy-MM-dd HH:mm:ss" of Unix seconds, and back; nothing for a text
/// that does not read as one.
std::string FormatLocalTime(int64_t unixSeconds);
std::optional<int64_t> ParseLocalTime(const std::string& text);

} // namespace zb
