#pragma once
/// PurchasingMgr: the gem store. It fetches the store's offers from the game server, turns them
/// into product definitions and tiles, buys a gem pack through the purchase layer, shows the award
/// popup with a counting balance, shows awards that arrive outside a store purchase (late ones and
/// recovered ones) one after another, and keeps one inbox message per purchase still pending.
/// Other screens open it when the player lacks gems. Scene singleton, main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "purchases/ProductHandle.h"

namespace zb {

namespace NewIAP {
class IAPProductsDB;
}

/// One tile of the store: its texts, which the offer fills, and the product it buys.
class IAPEntry : public Component {
public:
    Ref<Text> _gemCount, _originalCount, _USD;
    Ref<SceneObject> _originalCountGO; ///< what hides with the original count (its own object when unset)
    std::string _productId;

    void Set(const std::string& productId, int64_t gemCount, int64_t bonusCount, int cents);
    void Buy();
};

class PurchasingMgr : public Component {
public:
    enum class IAPStatus { Intializing = 0, Ready = 1, Error = 2 };
    enum class PurchaseResult { Processing = 0, Success = 1, Failure = 2 };

    struct IAPOffer {
        static constexpr const char* kTypeName = "PurchasingMgr+IAPOffer";
        static constexpr bool kStrict = true; ///< a reply with another key does not decode
        std::string product_id;
        std::string item;
        int64_t count = 0;
        int cents = 0;
        int64_t bonus = 0;
        std::string name;
        std::string description;
        int slot = 0;
        template <class V>
        static void Describe(V& v)
        {
            v("product_id", &IAPOffer::product_id);
            v("item", &IAPOffer::item);
            v("count", &IAPOffer::count);
            v("cents", &IAPOffer::cents);
            v("bonus", &IAPOffer::bonus);
            v("name", &IAPOffer::name);
            v("description", &IAPOffer::description);
            v("slot", &IAPOffer::slot);
        }
    };

    Ref<Text> _freeGemCountText;
    std::vector<Ref<IAPEntry>> _entries;
    Ref<SceneObject> _popupGO;
    Ref<Text> _popupAmount;
    Ref<SceneObject> _popupBalanceGO;
    Ref<Text> _popupBalanceText;
    Ref<Text> _currentBalanceText;
    Ref<SceneObject> _storeUI;

    static Ref<PurchasingMgr> _inst() { return s_inst; }

    void ShowStore();
    CoroutineHandle ShowStoreCoro();
    bool IsShowing() const;
    void CloseStore();
    /// The free-gems button: the invite window.
    void OnFree();
    void OnClicked();
    void Buy(const std::string& productId);
    /// From an inbox message: recovers that transaction; `onEnd` runs when its award was shown.
    void RetryPurchase(const std::string& transactionId, std::function<void()> onEnd);
    const IAPOffer* GetIAPOffer(const std::string& productId) const;
    void UpdateProductList();
    void RefreshLocalMessages();
    void ShowPendingPurchase(bool ignoreSequence);

    /// One inbox message of a purchase still pending.
    struct PendingMessage {
        std::string transactionId, subject, content;
    };
    /// The messages of the last refresh, in the purchase records' order.
    const std::vector<PendingMessage>& LocalMessages() const { return _localMessages; }

    IAPStatus SystemStatus() const { return _iapSystemStatus; }
    bool IsProductListReady() const { return _isProductListReady; }
    bool IsPurchaseRunning() const { return !_purchaseSequence.IsOver(); }
    /// The transactions whose award popup showed in this process, in order.
    static const std::vector<std::string>& AwardsShownThisRun();
    /// The step of a balance count-up that has `remaining` left to go.
    static int64_t CountUpStep(int64_t remaining);
    /// "$1.99" of 199 cents.
    static std::string PriceText(int cents);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DoStart();
    Routine DoUpdateProductList();
    Routine DoShowStore();
    Routine DoPurchase(std::string productId);
    Routine DoShowPendingPurchase();
    Routine DoCountUp(Ref<Text> text, int64_t start, int64_t end);
    Routine DoWatchRetry(std::string transactionId);
    void EndRetry(const std::string& transactionId);
    void UpdateProductDB();
    void GemPackPurchaseHandler(const NewIAP::PurchaseHandlePtr& purchase);
    void GemPackErrorHandler(const NewIAP::PurchaseHandlePtr& purchase);
    int64_t AmountOf(const NewIAP::PurchaseHandle& purchase) const;

    static inline Ref<PurchasingMgr> s_inst;
    IAPStatus _iapSystemStatus = IAPStatus::Intializing;
    bool _isProductListReady = false;
    std::shared_ptr<std::vector<IAPOffer>> _iapOffers;
    std::shared_ptr<NewIAP::IAPProductsDB> _productDB;
    CoroutineHandle _coroUpadteList;
    CoroutineHandle _coroShowStore;
    CoroutineHandle _purchaseSequence;
    NewIAP::PurchaseHandlePtr _purchaseHandle;
    PurchaseResult _purchaseResult = PurchaseResult::Processing;
    std::deque<NewIAP::PurchaseHandlePtr> _pendingToShow;
    std::string _recoveringTrasanctionId;
    std::function<void()> _onEndOfRecovery;
    int64_t _currentBalance = 0;
    bool _isClicked = false;
    std::vector<PendingMessage> _localMessages;
    bool _retryOverlay = false; ///< the retry's loading overlay is shown
};

/// "1,234", "12K", "12M", "12B"; nothing in the game calls it.
struct PriceHelper {
    static std::string AbbreviatePrice(int64_t amount);
};

} // namespace zb
