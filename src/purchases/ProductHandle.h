#pragma once
/// The records of the purchase layer: a catalogue entry (IAPProductDefinition), the infos that
/// travel with a purchase, and the handles of a store product (ProductHandle) and of one purchase
/// transaction (PurchaseHandle). Only AdvanceTransaction (every move that is not a failure, checked
/// against the pipeline's order) and ReportError (failures) change a purchase's status; each accepted
/// change is logged for analytics and handed to TrovixIAPManager, which records and dispatches it.
/// Handles are shared and never destroyed while the process runs: the registry keeps every purchase
/// handle made since start. Main thread only.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/StorePackage.h"
#include "purchases/TransactionStatus.h"

namespace zb::NewIAP {

struct IAPProductDefinition {
    std::string productId;
    std::string handler;
    std::string analyticsAction; ///< empty counts as set; see hasAnalyticsAction
    int priceInCents = 0;
    std::string titleFallback;
    bool isUnlock = false;
    bool isSubscription = false;
    bool isPurchasable = true;
    /// The definition's handler and analytics action may be unset, which differs from empty.
    bool hasHandler = false;
    bool hasAnalyticsAction = false;

    /// The id under which the store knows the product: the store's prefix and `productId`.
    std::string StoreSpecificProductId() const;

    void SetHandler(std::string name)
    {
        handler = std::move(name);
        hasHandler = true;
    }
    void SetAnalyticsAction(std::string action)
    {
        analyticsAction = std::move(action);
        hasAnalyticsAction = true;
    }
};
using ProductDefinitionPtr = std::shared_ptr<IAPProductDefinition>;

struct CustomPurchaseInfo {
    std::string dipsTriggerValue;
    std::string origin;
};

struct CustomConsumeInfo {
    std::string item;
    int count = 1;
    std::string sourceType, sourceId, origin, rewardId;
};

class ProductHandle : public std::enable_shared_from_this<ProductHandle> {
public:
    static inline const std::string kUnknownProductId = "unknownProductId";

    virtual ~ProductHandle() = default;
    /// A handle for a store product (which may be null); the manager looks up its definition.
    static std::shared_ptr<ProductHandle> Create(StoreProductPtr product);
    static std::shared_ptr<ProductHandle> Create(const std::string* shortProductId);

    void InitializeHandle(StoreProductPtr product);

    const std::string& ShortProductId() const { return shortProductId; }
    const std::string& FullProductId() const { return fullProductId; }
    std::string DisplayName() const;
    /// The store's price text, else the definition's "$4.99", else "".
    std::string DisplayPrice() const;
    std::string AnalyticsAction() const;
    std::string HandlerName() const;
    int PriceInCents() const;
    float PriceValueInDollars() const;
    /// The store's currency code, or null (empty) when it gave none.
    std::string LocalCurrencyCode() const;
    bool IsAvailableToPurchaseOnStore() const;
    bool IsAvailableToPurchaseOnLiveops() const;

    std::string shortProductId = kUnknownProductId;
    std::string fullProductId = kUnknownProductId;
    StoreProductPtr storeProduct;
    ProductDefinitionPtr customProductInfo;

protected:
    ProductHandle() = default;
    void InitializeFromId(const std::string* id);
};
using ProductHandlePtr = std::shared_ptr<ProductHandle>;

class PurchaseHandle final : public ProductHandle {
public:
    static std::shared_ptr<PurchaseHandle> Create(StoreProductPtr product);
    static std::shared_ptr<PurchaseHandle> Create(const std::string& shortProductId);
    /// Null: a new handle; otherwise that handle re-initialised in place (id, infos, status kept).
    static std::shared_ptr<PurchaseHandle> CreateOrReCreate(StoreProductPtr product,
                                                            std::shared_ptr<PurchaseHandle> handle);
    static std::shared_ptr<PurchaseHandle> CreateOrReCreate(const std::string& shortProductId,
                                                            std::shared_ptr<PurchaseHandle> handle);

    TransactionStatus Status() const { return status; }
    /// Unset (null) until the store or the receipt check gives one; setting null stores "".
    const std::string& TransactionId() const { return transactionId; }
    bool HasTransactionId() const { return transactionIdSet; }
    void SetTransactionId(std::string id);
    void ClearTransactionId();

    bool IsAwarded() const { return Step(status) == 5; }
    bool Failed() const { return HasFailureBit(status); }
    bool IsReadyToAward() const { return (status & 0x10FF) == 4; }
    bool IsTransactionFinishedAndShouldNeverRetry() const { return IsFinalStatus(status); }
    bool IsWaitable() const { return !Failed() && Step(status) != 5 && status != Authorizing; }
    std::string DebugString() const;

    bool AdvanceTransaction(TransactionStatus next);
    bool ReportError(TransactionStatus error, std::exception_ptr extraInfo = nullptr);
    void SetCustomPurchaseInfo(const CustomPurchaseInfo* info);

    static std::string StatusToAnalyticsString(TransactionStatus status);
    static bool IsNonErrorTransitionOK(TransactionStatus from, TransactionStatus to);

    std::shared_ptr<CustomPurchaseInfo> customPurchaseInfo;
    std::shared_ptr<CustomConsumeInfo> customConsumeInfo;
    /// The receipt of this transaction as the store delivered it; empty while unknown. The store
    /// product holds only its latest delivery's receipt, which may be another transaction's.
    std::string receipt;

private:
    PurchaseHandle() = default;
    void SetStatus(TransactionStatus next);

    std::string transactionId;
    bool transactionIdSet = false;
    TransactionStatus status = UnknownStatus;
};
using PurchaseHandlePtr = std::shared_ptr<PurchaseHandle>;

/// Every purchase handle made since the process started, in creation order.
class PurchaseHandleRegistry {
public:
    static std::vector<PurchaseHandlePtr>& allPurchaseHandles();
    /// The first handle with exactly this transaction id, or null.
    static PurchaseHandlePtr FindPurchaseHandle(const std::string& transactionId);
    /// The handle for a purchase the store delivers (up to date: its transaction id is current) or
    /// reports as failed. A delivery's handle takes the delivered transaction id and receipt.
    static PurchaseHandlePtr FindOrCreatePurchaseHandle(const StoreProductPtr& product,
                                                        bool productTransactionIdIsUpToDate);
};

/// The store's product id prefix: empty here, so short and full ids are equal.
struct AppSettings {
    static std::string GetIapPrefix() { return ""; }
};

} // namespace zb::NewIAP
