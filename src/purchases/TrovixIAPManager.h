#pragma once
/// TrovixIAPManager: the static facade of the purchase layer. It owns the store bridge, the
/// catalogue (IAPProductsDB and the products the store knows), the callers waiting for the store to
/// initialise, the start (MakePurchase) and consumption (ConsumePurchase) of purchases, and the
/// status handlers that every status change is dispatched to, in registration order. Six internal
/// handlers come first and make the pipeline: purchase info, already-awarded log, receipt check,
/// award wait, award record and error dialogs.
///
/// Game handlers registered by name (RegisterPurchaseHandler) receive a purchase at ReadyToAward
/// and must ConsumePurchase it before they return; they also receive AlreadyAwarded purchases.
/// Handlers may register and unregister during a dispatch. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/Routine.h"
#include "purchases/ProductHandle.h"
#include "purchases/StoreIAPEngine.h"

namespace zb::NewIAP {

/// The catalogue asset: the product definitions, completed at run time by the gem store.
class IAPProductsDB {
public:
    std::vector<ProductDefinitionPtr> productDefinitions;

    /// One row of the shipped catalogue file.
    struct ProductRow {
        static constexpr const char* kTypeName = "ProductRow";
        std::string productId, handler, title;
        int cents = 0;
        template <class V>
        static void Describe(V& v)
        {
            v("productId", &ProductRow::productId);
            v("handler", &ProductRow::handler);
            v("title", &ProductRow::title);
            v("cents", &ProductRow::cents);
        }
    };
    static inline const std::string kProductsFile = "data/iap_products.json";
    /// The rows of the shipped catalogue; throws when the file is missing or malformed.
    static std::vector<ProductRow> ShippedRows();

    /// One store definition per distinct non-empty id, in order of first appearance; a later
    /// definition of the same id takes the earlier one's place.
    static std::vector<StoreProductDefinition> ConvertToStoreFormat(const IAPProductsDB* db);
    /// The catalogue of this run (the resource "IAPProductsDB"), made on first use.
    static std::shared_ptr<IAPProductsDB> Resource();
    static void ResetResource();
};

class TrovixIAPManager {
public:
    using Action = std::function<void()>;
    using HandlerCallback = std::function<void(const PurchaseHandlePtr&)>;

    /// One registration; its address is the key for unregistering.
    struct PurchaseHandler {
        std::string handlerNameOrNull; ///< empty: any handler name
        TransactionStatus statusFilter = UnknownStatus;
        HandlerCallback callback;
        const void* callbackKey = nullptr; ///< identity of the callback for UnregisterHandler

        bool Matches(const PurchaseHandle& purchase, TransactionStatus oldStatus) const;
    };
    using Registration = std::shared_ptr<PurchaseHandler>;

    static StoreIAPEngine::InitializeResult InitializeIAP(Action onSuccess, Action onFailure);
    static StoreIAPEngine::InitializeResult RefreshProducts();
    static CoroutineHandle TryWaitingForIAPAvailable(Action onSuccess, Action onFailure, float timeout);

    static bool IsIAPAvailable();
    static bool CanGetProduct();
    static bool IsReadyToMakePurchases();
    static bool IsSystemReadyToAwardPurchases();

    static const std::string& UserId();
    static void SetUserId(const std::string& id);

    static ProductHandlePtr GetProduct(const std::string& productId);
    static const std::vector<ProductHandlePtr>& GetProducts();
    static std::vector<ProductHandlePtr> GetProducts(const std::string& productIdSubstring);
    static void AddOnProductsUpdated(const std::shared_ptr<Action>& listener);
    static void RemoveOnProductsUpdated(const std::shared_ptr<Action>& listener);

    static PurchaseHandlePtr MakePurchase(const std::string& productId, const CustomPurchaseInfo* info);
    static PurchaseHandlePtr MakePurchase(const std::string& productId, const std::string& dipsTriggerValue);
    static PurchaseHandlePtr MakePurchase(const std::string& productId, const std::string& dipsTriggerValue,
                                          const std::string& origin);
    static bool ConsumePurchase(const PurchaseHandlePtr& purchase, const CustomConsumeInfo* info);

    /// Fires on ReadyToAward and on AlreadyAwarded for purchases of that handler name. Throws
    /// std::invalid_argument for an empty name.
    static Registration RegisterPurchaseHandler(const std::string& handlerName, HandlerCallback callback,
                                                const void* callbackKey = nullptr);
    /// `statusOrFlagToWatch`: an exact status, a step (0-255, 255 any step), a flag mask, or
    /// AnythingMask. The new handler is replayed at once over every purchase of the run.
    static Registration RegisterGeneralPurchaseHandler(const std::string& handlerNameOrNull,
                                                       TransactionStatus statusOrFlagToWatch, HandlerCallback callback,
                                                       const void* callbackKey = nullptr);
    static Registration RegisterPurchaseStatusHandler(TransactionStatus statusOrFlagToWatch, HandlerCallback callback,
                                                      const void* callbackKey = nullptr);
    /// Removes every registration made with that callback key.
    static void UnregisterHandler(const void* callbackKey);
    static void UnregisterHandler(const Registration& registration);
    /// The number of handlers registered now, the internal ones included.
    static size_t HandlerCount();

    static void ReAttemptAnyPendingPurchases();

    /// Hooks of the handles.
    static void OnStatusChanged(const PurchaseHandlePtr& purchase, TransactionStatus oldStatus);
    static void OnHandleCreated(const ProductHandlePtr& handle);
    static void OnHandleCreatedOrReCreated(ProductHandle& handle);

    /// Forgets the waiting callbacks, the product listeners, the open error dialogs, the restarted
    /// handles and the resync wait; for a reload of the scene.
    static void StaticCleanUp();
    /// Restarts the award wait of every purchase of this run that is verified and waits to be awarded,
    /// and the receipt check of every one still verifying (a reload stopped the routines that waited).
    static void RestartAwardWaits();

    static StoreIAPEngine& iap();
    static int purchasingOrRecoveringCount();
    static int& showingErrorDialog();
    static PurchaseHandlePtr& oldHandleRestarted();
    static PurchaseHandlePtr& newHandleRestarted();

    /// The error dialog of a failed purchase (the sixth internal handler).
    static void OnIAPError(const PurchaseHandlePtr& purchase);

    /// Forgets everything of this run, handles included: the end of the process for the purchase
    /// layer, so that a next run in the same process starts as a new one would.
    static void Shutdown();
};

} // namespace zb::NewIAP
