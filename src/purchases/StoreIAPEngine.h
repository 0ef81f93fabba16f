#pragma once
/// StoreIAPEngine: the purchase layer's only contact with the store package. It initialises the
/// store with the catalogue (later calls fetch it again), starts store purchases, hears the
/// store's callbacks, turns store failure reasons into failure statuses, checks each delivered
/// purchase's receipt with the game server (POST "iap") and confirms the purchase to the store once
/// its outcome is safely recorded. One instance, owned by TrovixIAPManager. Main thread only.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/StorePackage.h"
#include "purchases/ProductHandle.h"

namespace zb::NewIAP {

class TrovixIAPSyncNamespace;

class StoreIAPEngine final : public StoreListener {
public:
    enum InitializeResult {
        Pending = 0,
        Success = 1,
        AlreadyInitializing = 2,
        UnrecoverablePreviousError = 3,
        ExceptionDuringInitialize = 4,
        PurchasingUnavailable = 5,
        MissingProductList = 6,
        StoreDeniedApp = 7,
        UnknownError = 8,
    };
    using InitializeCallback = std::function<void(InitializeResult)>;

    /// The reply of the receipt check.
    struct ReceiptInfo {
        static constexpr const char* kTypeName = "StoreIAPEngine+ReceiptInfo";
        std::string productId;
        std::string transactionId;
        bool cancelled = false;
        bool valid = false;
        bool alreadyRewarded = false;
        std::string error;
        template <class V>
        static void Describe(V& v)
        {
            v("productId", &ReceiptInfo::productId);
            v("transactionId", &ReceiptInfo::transactionId);
            v("cancelled", &ReceiptInfo::cancelled);
            v("valid", &ReceiptInfo::valid);
            v("alreadyRewarded", &ReceiptInfo::alreadyRewarded);
            v("error", &ReceiptInfo::error);
        }
    };

    /// Over a store package (not owned; null: the installed one).
    explicit StoreIAPEngine(StorePackage* package = nullptr);

    InitializeResult Initialize(std::vector<StoreProductDefinition> definitions, InitializeCallback callback);
    InitializeResult FetchAdditionalProducts(std::vector<StoreProductDefinition> definitions,
                                             InitializeCallback callback);
    std::vector<StoreProductPtr> GetProducts() const;
    void SetApplicationUserId(const std::string& userId);
    static std::string GetStoreProviderDisplayName() { return "Google"; }

    PurchaseHandlePtr InitiatePurchase(const std::string& shortProductId, PurchaseHandlePtr handle);
    void OnPurchaseFailed(const PurchaseHandlePtr& handle, int storeReason);
    void VerifyPurchase(const PurchaseHandlePtr& purchase);
    TransactionStatus ProcessReceipt(const ReceiptInfo* info, PurchaseHandle& purchase);
    void ProcessReceipt(const ReceiptInfo* info, PurchaseHandle& purchase, TransactionStatus& result);
    void ProcessValidatedPurchase(const PurchaseHandlePtr& purchase, TransactionStatus status,
                                  std::exception_ptr extraInfo);
    /// Confirms that transaction of the product once the purchase records' next flush completed.
    void ConfirmPendingPurchaseAfterSyncDataFlushed(const StoreProductPtr& product, const std::string& transactionId,
                                                    TrovixIAPSyncNamespace& ns);
    void ConsumeProduct(const StoreProductPtr& product);
    void RecordTransactionStatus(const PurchaseHandle& purchase);
    /// The receipt of the purchase's own transaction, or empty when nothing holds it.
    static std::string ReceiptOf(const PurchaseHandle& purchase);
    static bool IsOrWasStatusRecoverable(TransactionStatus status) { return (status & 0xFE) != 0; }
    static bool IsOrWasStatusRecoverableOnAnyPlatform(TransactionStatus status) { return (status & 0xFE) != 0; }

    static InitializeResult GetInitErrorAsInitializeResult(int reason);
    static TransactionStatus GetInitErrorAsStatus(int reason);
    static TransactionStatus StatusOfPurchaseFailure(int storeReason);

    bool FinishedInitializing() const { return finishedInitializing; }
    bool Initializing() const { return initializing; }
    bool CannotInitialize() const { return cannotInitialize; }
    bool HasController() const { return m_Controller != nullptr; }

    // The store's listener.
    void OnInitialized(StoreController& controller) override;
    void OnInitializeFailed(StoreInitFailure reason) override;
    StoreProcessingResult ProcessPurchase(const StoreProductPtr& product) override;
    void OnPurchaseFailed(const StoreProductPtr& product, int reason) override;

private:
    void ProcessPurchaseRemotely(const PurchaseHandlePtr& purchase);
    /// Confirms the transaction that was checked, after its record is safe.
    void ConfirmAfterVerdict(const StoreProductPtr& product, const std::string& transactionId);

    StorePackage* _package = nullptr;
    StoreController* m_Controller = nullptr;
    bool initializing = false;
    bool cannotInitialize = false;
    bool failedToInitialize = false;
    bool finishedInitializing = false;
    int initializationFailureReason = -2;
    InitializeCallback initializeCallback;
    bool reUpdatingProductList = false;
    std::string lastUserId;
    /// Lives as long as the engine; the receipt checks' callbacks test it before they act.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace zb::NewIAP
