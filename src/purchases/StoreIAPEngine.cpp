/*
 * Links the store package with the purchase pipeline: it starts the store, opens purchases, has
 * receipts checked by a server and confirms deliveries. Initialize registers the engine as
 * listener, and OnInitialized supplies the controller needed to find, buy and confirm products.
 * ProcessPurchase moves a delivery's handle to a verifying status and leaves it pending;
 * VerifyPurchase posts the receipt, and the reply passes through ProcessReceipt and
 * ProcessValidatedPurchase to ConfirmAfterVerdict. While transaction records still wait to be
 * flushed, confirmation waits for the sync namespace's signal. Callbacks that may outlive the
 * engine hold a weak reference to _alive and stop when it has expired.
 */
#include "purchases/StoreIAPEngine.h"

#include "datastore/DeviceID.h"
#include "framework/routines/CoroutineMgr.h"
#include "net/AwsNetworkRequest.h"
#include "net/RetryPolicy.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"
#include "purchases/TrovixIAPManager.h"
#include "purchases/TrovixIAPSyncNamespace.h"

namespace zb::NewIAP {
namespace {

constexpr const char* kLog = "iap";

struct ReceiptRequest {
    static constexpr const char* kTypeName = "ReceiptRequest";
    std::string provider;
    std::string deviceId;
    std::string productId;
    std::string receiptData;
    // Left unset when the handle has no id; ProcessReceipt then takes the id from the reply.
    std::optional<std::string> transactionId;
    template <class V>
    static void Describe(V& v)
    {
        v("provider", &ReceiptRequest::provider);
        v("deviceId", &ReceiptRequest::deviceId);
        v("productId", &ReceiptRequest::productId);
        v("receiptData", &ReceiptRequest::receiptData);
        v("transactionId", &ReceiptRequest::transactionId);
    }
};

template <class F>
void CallLogged(F&& f, const char* where)
{
    // An exception from a caller's callback ends here in the log. Otherwise it would unwind into
    // the store package that is calling the engine, or out of Initialize.
    try {
        f();
    } catch (...) {
        Log::CurrentException(kLog, where);
    }
}

std::exception_ptr ErrorOf(const std::string& message)
{
    // Wraps a plain message so that ReportError can treat it like a caught exception; analytics
    // then sees "runtime_error: " followed by the message.
    return std::make_exception_ptr(std::runtime_error(message));
}

} // namespace

// The package may be null. Initialize and InitiatePurchase then ask InstalledStorePackage() when
// they run, so the app can install one after the engine is built.
StoreIAPEngine::StoreIAPEngine(StorePackage* package) : _package(package) {}

StoreIAPEngine::InitializeResult StoreIAPEngine::GetInitErrorAsInitializeResult(int reason)
{
    // 0 to 2 are StoreInitFailure's numbers and -1 is the engine's own mark for an exception
    // during Initialize. -2, which stands for no recorded reason, ends in the default.
    switch (reason) {
    case -1:
        return ExceptionDuringInitialize;
    case 0:
        return PurchasingUnavailable;
    case 1:
        return MissingProductList;
    case 2:
        return StoreDeniedApp;
    default:
        return UnknownError;
    }
}

TransactionStatus StoreIAPEngine::GetInitErrorAsStatus(int reason)
{
    switch (reason) {
    case 0:
        // The qualifier is needed because inside the class the plain name means the
        // InitializeResult value. Here -1 and -2 both become FailedToInitialize.
        return NewIAP::PurchasingUnavailable;
    case 1:
        return NewIAP::MissingProductList;
    case 2:
        return NewIAP::StoreDeniedApp;
    default:
        return FailedToInitialize;
    }
}

TransactionStatus StoreIAPEngine::StatusOfPurchaseFailure(int storeReason)
{
    switch (storeReason) {
    case 0:
        return NewIAP::PurchasingUnavailable;
    case 1:
        return ExistingPurchasePending;
    case 2:
        return ProductUnavailable;
    case 3:
        return SignatureInvalid;
    case 4:
        return UserCancelled;
    case 5:
        return PaymentDeclined;
    case 6:
        return DuplicateTransaction;
    // Takes 7 and any number the store adds. ReportError lets a more exact error replace
    // UnknownError later.
    default:
        return NewIAP::UnknownError;
    }
}

StoreIAPEngine::InitializeResult StoreIAPEngine::Initialize(std::vector<StoreProductDefinition> definitions,
                                                            InitializeCallback callback)
{
    // Once the store is running, a second Initialize only adds or refreshes products, so callers
    // need not know which case applies.
    if (finishedInitializing)
        return FetchAdditionalProducts(std::move(definitions), std::move(callback));
    // Results known at once reach the callback before this function returns. Only after Pending
    // does the callback run from the store's answer.
    auto report = [&](InitializeResult r) {
        if (callback)
            CallLogged([&] { callback(r); }, "the store's initialisation callback");
        return r;
    };
    if (initializing)
        return report(AlreadyInitializing);
    if (cannotInitialize)
        return report(UnrecoverablePreviousError);
    // Read before the flag is reset below. A first failure allows another try; if that try throws,
    // cannotInitialize is set and a third call gets UnrecoverablePreviousError without touching
    // the package.
    const bool failedBefore = failedToInitialize;
    initializing = true;
    failedToInitialize = false;
    initializationFailureReason = -2;
    try {
        StorePackage* package = _package ? _package : InstalledStorePackage();
        if (!package)
            throw std::runtime_error("no store package is installed");
        // Stored before the package is called, so that an answer given from inside that call would
        // find it. It is copied, not moved, because `report` still needs `callback` if the package
        // throws.
        initializeCallback = callback;
        package->Initialize(this, std::move(definitions));
    } catch (...) {
        if (failedBefore)
            cannotInitialize = true;
        failedToInitialize = true;
        initializationFailureReason = -1;
        initializing = false;
        initializeCallback = nullptr;
        Log::CurrentException(kLog, "initialising the store");
        return report(ExceptionDuringInitialize);
    }
    return Pending;
}

StoreIAPEngine::InitializeResult
StoreIAPEngine::FetchAdditionalProducts(std::vector<StoreProductDefinition> definitions, InitializeCallback callback)
{
    auto report = [&](InitializeResult r) {
        if (callback)
            CallLogged([&] { callback(r); }, "the store's fetch callback");
        return r;
    };
    // One fetch at a time: a second request is turned away, and its definitions are not queued.
    if (reUpdatingProductList)
        return report(AlreadyInitializing);
    if (!m_Controller)
        return report(UnrecoverablePreviousError);
    reUpdatingProductList = true;
    std::weak_ptr<bool> alive = _alive;
    try {
        m_Controller->FetchAdditionalProducts(
            std::move(definitions),
            [this, alive, callback] {
                // The store may answer after the engine is gone, so this test must come before any
                // use of `this`.
                if (alive.expired())
                    return;
                // Cleared before the callback runs, so the callback can start another fetch.
                reUpdatingProductList = false;
                Log::Info(kLog, "the store's catalogue was fetched again");
                if (callback)
                    CallLogged([&] { callback(Success); }, "the store's fetch callback");
            },
            [this, alive, callback](StoreInitFailure reason) {
                if (alive.expired())
                    return;
                reUpdatingProductList = false;
                Log::Error(kLog, "the store's catalogue could not be fetched: {}", int(reason));
                if (callback)
                    CallLogged([&] { callback(GetInitErrorAsInitializeResult(int(reason))); },
                               "the store's fetch callback");
            });
    } catch (...) {
        // Without this reset, later fetches would be answered with AlreadyInitializing for good.
        reUpdatingProductList = false;
        Log::CurrentException(kLog, "fetching the store's catalogue");
        return report(ExceptionDuringInitialize);
    }
    return Pending;
}

std::vector<StoreProductPtr> StoreIAPEngine::GetProducts() const
{
    return m_Controller ? m_Controller->AllProducts() : std::vector<StoreProductPtr>{};
}

void StoreIAPEngine::SetApplicationUserId(const std::string& userId)
{
    // An empty id keeps the last known one, which InitiatePurchase hands to the store as payload.
    if (!userId.empty())
        lastUserId = userId;
}

void StoreIAPEngine::OnInitialized(StoreController& controller)
{
    initializing = false;
    failedToInitialize = false;
    initializationFailureReason = -2;
    m_Controller = &controller;
    // All state is in place before the callback runs, so the callback can already list products or
    // start a purchase.
    finishedInitializing = true;
    Log::Info(kLog, "the store finished initialising");
    if (initializeCallback) {
        InitializeCallback callback = std::exchange(initializeCallback, nullptr);
        CallLogged([&] { callback(Success); }, "the store's initialisation callback");
    }
}

void StoreIAPEngine::OnInitializeFailed(StoreInitFailure reason)
{
    initializing = false;
    failedToInitialize = true;
    initializationFailureReason = int(reason);
    Log::Error(kLog, "the store failed to initialise: {}", int(reason));
    if (initializeCallback) {
        // The member is emptied before the call. The callback may therefore call Initialize again,
        // and the new callback it stores there is not lost when this one returns.
        InitializeCallback callback = std::exchange(initializeCallback, nullptr);
        CallLogged([&] { callback(GetInitErrorAsInitializeResult(int(reason))); },
                   "the store's initialisation callback");
    }
}

PurchaseHandlePtr StoreIAPEngine::InitiatePurchase(const std::string& shortProductId, PurchaseHandlePtr handle)
{
    StorePackage* package = _package ? _package : InstalledStorePackage();
    const bool online = package && package->IsNetworkReachable();
    StoreProductPtr product = m_Controller ? m_Controller->WithID(shortProductId) : nullptr;
    if (product) {
        handle = PurchaseHandle::CreateOrReCreate(product, std::move(handle));
        handle->AdvanceTransaction(Purchasing);
        // The status is read back because the move may be refused, for example for a purchase that
        // has already failed, or the manager may have moved it on. In either case no store dialog
        // opens.
        if (handle->Status() != Purchasing)
            return handle;
        // The order decides what is reported: a disabled product bought offline gives NoInternet.
        // The network is also tested before the store is asked to do anything.
        if (!online)
            handle->ReportError(NoInternet);
        else if (!handle->customProductInfo || !handle->customProductInfo->isPurchasable)
            handle->ReportError(ProductDisabled);
        else if (!handle->IsAvailableToPurchaseOnStore())
            handle->ReportError(ProductUnavailable);
        else {
            try {
                m_Controller->InitiatePurchase(product, lastUserId);
            } catch (...) {
                // Covers only an exception while the dialog is being opened; ordinary outcomes
                // reach the listener later.
                handle->ReportError(PurchasingStuck, std::current_exception());
            }
        }
        return handle;
    }
    handle = PurchaseHandle::CreateOrReCreate(shortProductId, std::move(handle));
    if (finishedInitializing)
        handle->AdvanceTransaction(Purchasing);
    // 2 is ProductUnavailable. If the store never finished initialising, OnPurchaseFailed reports
    // the reason for that instead.
    if (online)
        OnPurchaseFailed(handle, 2);
    else
        handle->ReportError(NoInternet);
    return handle;
}

void StoreIAPEngine::OnPurchaseFailed(const PurchaseHandlePtr& handle, int storeReason)
{
    if (failedToInitialize || !finishedInitializing) {
        handle->ReportError(GetInitErrorAsStatus(initializationFailureReason));
        return;
    }
    // A handle still in UnknownStatus was not started by InitiatePurchase's normal path, so it
    // first enters the pipeline through Recovering and the failure is reported from there.
    if (handle->Status() == UnknownStatus)
        handle->AdvanceTransaction(Recovering);
    handle->ReportError(StatusOfPurchaseFailure(storeReason));
}

void StoreIAPEngine::OnPurchaseFailed(const StoreProductPtr& product, int reason)
{
    // False because a failed attempt has no delivery of its own: the id in the product belongs to
    // the last one delivered.
    OnPurchaseFailed(PurchaseHandleRegistry::FindOrCreatePurchaseHandle(product, false), reason);
}

StoreProcessingResult StoreIAPEngine::ProcessPurchase(const StoreProductPtr& product)
{
    PurchaseHandlePtr handle = PurchaseHandleRegistry::FindOrCreatePurchaseHandle(product, true);
    const TransactionStatus status = handle->Status();
    if (status == Purchasing || status == Authorizing) {
        handle->AdvanceTransaction(Verifying);
    } else if (status == UnknownStatus) {
        // No purchase was under way for this delivery, as when the store repeats one from an
        // earlier run. It takes the recovery path, in two moves because the order allows only one
        // step at a time.
        handle->AdvanceTransaction(Recovering);
        handle->AdvanceTransaction(handle->Status() == Recovering ? VerifyingRecovered : Verifying);
    } else {
        const std::string id = product ? product->transactionID : "";
        AnalyticsMgr::LogIapEvent("duplicate_process_purchase_call", handle->FullProductId(), id,
                                  "already " + ToString(status), std::nullopt, 0);
        Log::Warn(kLog, "{} duplicate_process_purchase_call already {}, {}", handle->FullProductId(), ToString(status),
                  id);
    }
    // Read again because the moves above hand control to the manager, and a check begun there can
    // end at once, for example for want of a receipt.
    const TransactionStatus now = handle->Status();
    if (now == Verifying || now == VerifyingRecovered)
        return StoreProcessingResult::Pending;
    // A purchase whose check could not be made stays with the store: it is delivered again and
    // checked once more, never confirmed unchecked.
    if (now == VerificationStuck)
        return StoreProcessingResult::Pending;
    // A delivery of a purchase whose check has answered (a duplicate too: the earlier delivery may
    // have been in an earlier run) is confirmed once its record is safe; confirming by id twice is
    // harmless.
    auto ns = TrovixIAPSyncNamespace::Inst();
    if (ns && ns->pendingTransactions2Flush) {
        // Answering Complete here would make the store forget the purchase before its record is
        // written. If the game stops before the flush, the store simply delivers it again.
        ConfirmPendingPurchaseAfterSyncDataFlushed(product, product->transactionID, *ns);
        return StoreProcessingResult::Pending;
    }
    return StoreProcessingResult::Complete;
}

void StoreIAPEngine::VerifyPurchase(const PurchaseHandlePtr& purchase)
{
    // Confirming needs the store product, so a purchase known only by its id is not checked; it
    // stays unconfirmed.
    if (!purchase->storeProduct) {
        purchase->ReportError(VerificationStuck);
        return;
    }
    ProcessPurchaseRemotely(purchase);
}

void StoreIAPEngine::ProcessPurchaseRemotely(const PurchaseHandlePtr& purchase)
{
    try {
        ReceiptRequest body;
        body.provider = "GOOGLE";
        body.deviceId = DeviceID::Get();
        body.productId = purchase->FullProductId();
        body.receiptData = ReceiptOf(*purchase);
        if (body.receiptData.empty()) {
            // Another transaction's receipt would get that one's verdict: wait for the store to
            // deliver this one again.
            purchase->ReportError(VerificationStuck, ErrorOf("the store holds no receipt of this transaction"));
            return;
        }
        if (purchase->HasTransactionId())
            body.transactionId = purchase->TransactionId();
        // Held separately because the handle may be filled again while the request runs, which can
        // change or clear its storeProduct.
        StoreProductPtr product = purchase->storeProduct;
        std::weak_ptr<bool> alive = _alive;
        static const auto policy = std::make_shared<const RetryPolicy>(7, 4.0f, 1.0f);
        AwsNetworkRequest<ReceiptInfo>::Post(
            "iap", RequestBody::Json(body),
            [this, alive, purchase, product](const NetworkResponse<ReceiptInfo>& response) {
                if (alive.expired())
                    return;
                // A purchase checked twice (a reload restarts the checks under way) takes the first
                // answer; a later one would undo a verdict that may be granted and confirmed already.
                if (purchase->Status() != Verifying && purchase->Status() != VerifyingRecovered) {
                    Log::Info(kLog, "a late receipt check of {} is ignored", purchase->DebugString());
                    return;
                }
                // Returns before ConfirmAfterVerdict: a failed request says nothing about the
                // purchase, so the store must keep it.
                if (!response.Success() || !response.result) {
                    std::string error = response.error ? response.error->message : "the receipt check gave no reply";
                    Log::Error(kLog, "{}", error);
                    purchase->ReportError(VerificationStuck, ErrorOf(error));
                    return;
                }
                const ReceiptInfo info = *response.result;
                bool stuck = false;
                try {
                    TransactionStatus status = ProcessReceipt(&info, *purchase);
                    // Must come before the confirmation: the manager records the verdict on this
                    // status change, and only then can ConfirmAfterVerdict see that a flush is
                    // due.
                    ProcessValidatedPurchase(purchase, status, nullptr);
                } catch (...) {
                    // Set only by an exception. A rejected receipt is an ordinary result of
                    // ProcessReceipt, so it is confirmed like an accepted one and the store stops
                    // delivering it.
                    stuck = true;
                    purchase->ReportError(VerificationStuck, std::current_exception());
                }
                // A purchase whose check failed by an exception is left for the store to deliver again.
                if (!stuck)
                    ConfirmAfterVerdict(product, purchase->TransactionId());
            },
            {}, policy, true);
    } catch (...) {
        Log::CurrentException(kLog, "posting a receipt");
        purchase->ReportError(VerificationStuck, std::current_exception());
    }
}

void StoreIAPEngine::ConfirmAfterVerdict(const StoreProductPtr& product, const std::string& transactionId)
{
    if (transactionId.empty())
        return; // nothing names what to confirm; the store delivers it again
    auto ns = TrovixIAPSyncNamespace::Inst();
    if (ns && ns->pendingTransactions2Flush)
        ConfirmPendingPurchaseAfterSyncDataFlushed(product, transactionId, *ns);
    else if (m_Controller)
        m_Controller->ConfirmPendingPurchase(product, transactionId);
}

std::string StoreIAPEngine::ReceiptOf(const PurchaseHandle& purchase)
{
    if (!purchase.receipt.empty())
        return purchase.receipt;
    const StoreProductPtr& product = purchase.storeProduct;
    // The product's receipt counts only while its latest delivery is this very transaction. If the
    // handle has id "A" and the product now carries "B", the result is empty and the check ends as
    // VerificationStuck.
    if (product && purchase.HasTransactionId() && product->transactionID == purchase.TransactionId())
        return product->receipt;
    return "";
}

TransactionStatus StoreIAPEngine::ProcessReceipt(const ReceiptInfo* info, PurchaseHandle& purchase)
{
    if (!info)
        return VerificationStuck;
    // A purchase without an id takes the reply's before any verdict, so that the verdict is recorded
    // under it and its store transaction can be confirmed.
    if (purchase.TransactionId().empty() && !info->transactionId.empty())
        purchase.SetTransactionId(info->transactionId);
    // The order of the tests matters: a purchase that was both rewarded and cancelled counts as
    // AlreadyAwarded, and neither case looks at `valid`.
    if (info->alreadyRewarded)
        return AlreadyAwarded;
    if (info->cancelled)
        return PurchaseRevoked;
    // The search is case-sensitive: an error text containing "ID" gives SuspiciousValidation, any
    // other SignatureInvalid.
    if (!info->valid)
        return info->error.find("ID") != std::string::npos ? SuspiciousValidation : SignatureInvalid;
    // A valid receipt for a different product must not pay for this one.
    if (info->productId != purchase.FullProductId())
        return SuspiciousValidation;
    if (purchase.TransactionId().empty() && !info->transactionId.empty())
        purchase.SetTransactionId(info->transactionId);
    // A handle with id "A" and a reply naming "B" is SuspiciousValidation. A handle that took its
    // id from this reply matches by construction.
    return info->transactionId == purchase.TransactionId() ? Verified : SuspiciousValidation;
}

void StoreIAPEngine::ProcessReceipt(const ReceiptInfo* info, PurchaseHandle& purchase, TransactionStatus& result)
{
    TransactionStatus status = ProcessReceipt(info, purchase);
    // A failure does not overwrite a good result: Verified followed by SignatureInvalid stays
    // Verified, while SignatureInvalid followed by Verified becomes Verified.
    if (!(HasFailureBit(status) && !HasFailureBit(result)))
        result = status;
}

void StoreIAPEngine::ProcessValidatedPurchase(const PurchaseHandlePtr& purchase, TransactionStatus status,
                                              std::exception_ptr extraInfo)
{
    // The handle's two entry points refuse each other's statuses, so the failure bit picks the one
    // to call. The exception is dropped for a status that is no failure.
    if (HasFailureBit(status))
        purchase->ReportError(status, std::move(extraInfo));
    else
        purchase->AdvanceTransaction(status);
}

void StoreIAPEngine::ConfirmPendingPurchaseAfterSyncDataFlushed(const StoreProductPtr& product,
                                                                const std::string& transactionId,
                                                                TrovixIAPSyncNamespace& ns)
{
    // Shared because the slot must disconnect itself with a token that Connect returns only after
    // the slot has been built.
    auto token = std::make_shared<SignalToken>(0);
    std::weak_ptr<bool> alive = _alive;
    // Weak because the namespace owns the signal and the signal owns the slot; a strong pointer in
    // the slot would keep the namespace alive through itself.
    std::weak_ptr<TrovixIAPSyncNamespace> weakNs =
        std::static_pointer_cast<TrovixIAPSyncNamespace>(ns.shared_from_this());
    *token = ns.onTransactions2Flushed.Connect([this, alive, product, transactionId, token, weakNs] {
        // Makes the slot run once, so later flushes do not confirm the same transaction again. The
        // id is held by value, since the product may carry a later delivery's by then.
        if (auto keep = weakNs.lock())
            keep->onTransactions2Flushed.Disconnect(*token);
        if (!alive.expired() && m_Controller)
            m_Controller->ConfirmPendingPurchase(product, transactionId);
    });
}

void StoreIAPEngine::ConsumeProduct(const StoreProductPtr& product)
{
    if (!m_Controller) {
        Log::Error(kLog, "iap controller is missing...");
        return;
    }
    // Confirms the product's latest delivery, unlike ConfirmAfterVerdict, which names a given
    // transaction. The product must not be null.
    m_Controller->ConfirmPendingPurchase(product, product->transactionID);
}

void StoreIAPEngine::RecordTransactionStatus(const PurchaseHandle& purchase)
{
    // Records start at step 2 and need an id; a purchase that is only being started leaves none.
    // Without a sync namespace nothing is recorded.
    if (Step(purchase.Status()) < 2 || purchase.TransactionId().empty())
        return;
    if (auto ns = TrovixIAPSyncNamespace::Inst())
        ns->RecordTransactionStatus(purchase);
}

} // namespace zb::NewIAP
