#pragma once
/// TrovixIAPSyncNamespace: the purchase layer's memory across runs, a synchronised namespace stored
/// under its class name. `transactions` holds the awarded purchases by transaction id (an id is
/// awarded once); `transactions2` the last known status of every purchase with an id from the
/// verifying step on, from which interrupted purchases are recovered. It also tells the store
/// bridge when the latest status change has been written, so that a store purchase is confirmed
/// only after its record is safe. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datastore/sync/SyncClassBaseData.h"
#include "datastore/sync/SyncDataNamespace.h"
#include "datastore/sync/SyncDictData.h"
#include "datastore/sync/SyncIntData.h"
#include "datastore/sync/SyncPrimitiveData.h"
#include "engine/core/Signal.h"
#include "purchases/ProductHandle.h"

namespace zb::NewIAP {

using SyncStringData = SyncPrimitiveData<std::string>;

/// One awarded purchase.
class IAPTransactionSyncData final : public SyncClassBaseData {
public:
    static constexpr const char* kTypeName = "IAPTransactionSyncData";
    using Base = SyncClassBaseData;
    template <class V>
    static void Describe(V& v)
    {
        v("transactionId", &IAPTransactionSyncData::transactionId);
        v("productId", &IAPTransactionSyncData::productId);
        v("purchaseTime", &IAPTransactionSyncData::purchaseTime);
        v("cents", &IAPTransactionSyncData::cents);
        v("rewardId", &IAPTransactionSyncData::rewardId);
        v("rewardInfo", &IAPTransactionSyncData::rewardInfo);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<IAPTransactionSyncData>(); }

    std::shared_ptr<SyncStringData> transactionId = std::make_shared<SyncStringData>();
    std::shared_ptr<SyncStringData> productId = std::make_shared<SyncStringData>();
    std::shared_ptr<SyncStringData> purchaseTime = std::make_shared<SyncStringData>();
    std::shared_ptr<SyncIntData> cents = std::make_shared<SyncIntData>();
    std::shared_ptr<SyncStringData> rewardId = std::make_shared<SyncStringData>();
    std::shared_ptr<SyncStringData> rewardInfo = std::make_shared<SyncStringData>();
};

/// The last known status of one purchase.
class IAPPendingTransactionSyncData final : public SyncClassBaseData {
public:
    static constexpr const char* kTypeName = "IAPPendingTransactionSyncData";
    using Base = SyncClassBaseData;
    template <class V>
    static void Describe(V& v)
    {
        v("productId", &IAPPendingTransactionSyncData::productId);
        v("statusString", &IAPPendingTransactionSyncData::statusString);
        v("statusInt", &IAPPendingTransactionSyncData::statusInt);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<IAPPendingTransactionSyncData>(); }

    IAPPendingTransactionSyncData() = default;
    explicit IAPPendingTransactionSyncData(const PurchaseHandle& purchase);

    /// The status by name (or number as text), else by value.
    TransactionStatus StatusData() const;
    void SetStatusData(TransactionStatus status);

    std::shared_ptr<SyncStringData> productId = std::make_shared<SyncStringData>();
    std::shared_ptr<SyncStringData> statusString = std::make_shared<SyncStringData>();
    std::shared_ptr<SyncIntData> statusInt = std::make_shared<SyncIntData>();
    bool alreadyRecoveredThisSession = false; ///< not stored
};

/// Flags that select stored and live purchases: a category group (Pending, Succeeded, Failed) and an
/// age group (Archived, Recent).
struct TransactionFilter {
    static constexpr int None = 0, Pending = 1, Succeeded = 2, Failed = 4, Archived = 16, Recent = 32;
    static constexpr int CategoryMask = Pending | Succeeded | Failed, AgeMask = Archived | Recent;
};

class TrovixIAPSyncNamespace final : public SyncDataPlayerNamespace {
public:
    static constexpr const char* kTypeName = "TrovixIAPSyncNamespace";
    using Base = SyncDataPlayerNamespace;
    template <class V>
    static void Describe(V& v)
    {
        v("transactions", &TrovixIAPSyncNamespace::transactions);
        v("transactions2", &TrovixIAPSyncNamespace::transactions2);
        v("pendingTransactions2Flush", &TrovixIAPSyncNamespace::pendingTransactions2Flush);
    }
    const TypeInfo& GetTypeInfo() const override { return *RegisteredType<TrovixIAPSyncNamespace>(); }

    /// Registers the types and adds the namespace to the namespace list; once at start-up.
    static void Register();
    /// The kept namespace, loaded (or made) on first use; null only when the load gave nothing.
    static std::shared_ptr<TrovixIAPSyncNamespace> Inst();

    bool AddTransaction(const PurchaseHandle& purchase, const std::string& rewardId);
    bool IsValidNewTransactionId(const std::string& id) const;
    void RecordTransactionStatus(const PurchaseHandle& purchase);
    void Flush2(bool hasNewTransactions2);
    bool IsPurchasePending(const std::string& id) const;
    std::vector<std::pair<std::string, std::shared_ptr<IAPPendingTransactionSyncData>>> GetPurchases(int filter) const;
    static void RetryPurchases(const std::string* transactionIdToRecover);
    void ClearAlreadyRecovered(const std::string* id);
    void RecoverPendingTransactionsFromSyncData(const std::string* id);
    /// Lets every record be recovered again (a reload of the scene).
    static void StaticCleanup();
    /// Drops the kept namespace (the end of a run).
    static void Unload();
    static std::string CheckNull(const std::string& text) { return text; }

    std::shared_ptr<SyncDictData> transactions = std::make_shared<SyncDictData>();
    std::shared_ptr<SyncDictData> transactions2 = std::make_shared<SyncDictData>();
    bool pendingTransactions2Flush = false;
    int transactions2SequenceIndex = 0; ///< not stored
    Signal<> onTransactions2Flushed;    ///< not stored
};

} // namespace zb::NewIAP
