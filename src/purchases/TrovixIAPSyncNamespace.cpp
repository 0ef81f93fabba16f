/*
 * Remembers purchases in two synchronised dictionaries and restarts unfinished ones from them.
 * AddTransaction stores an awarded purchase once per id, while RecordTransactionStatus keeps
 * overwriting the latest status of a purchase. Both end in Flush2, whose sequence number decides
 * whether a finished write may raise onTransactions2Flushed. RetryPurchases goes the other way: it
 * clears the per-run marks, reads the stored statuses and drives live or rebuilt handles forward
 * through AdvanceTransaction. All callers share the instance held by Instance(), which Inst()
 * fills on demand and which can still be null afterwards.
 */
#include "purchases/TrovixIAPSyncNamespace.h"

#include "datastore/GamePrefs.h"
#include "datastore/sync/TrovixSyncNamespaces.h"
#include "framework/reflection/DateTime.h"
#include "framework/reflection/Registration.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "purchases/TrovixIAPExtensions.h"
#include "purchases/TrovixIAPManager.h"

namespace zb::NewIAP {
namespace {

constexpr const char* kLog = "iap";

std::shared_ptr<TrovixIAPSyncNamespace>& Instance()
{
    static std::shared_ptr<TrovixIAPSyncNamespace> inst;
    return inst;
}

// Works by difference: going from 3 to 7 applies a delta of 4, and an equal value applies nothing.
// The subtraction is done in 64 bits because two int32 values can lie further apart than an int32
// holds; such a delta is not applied and the old value stays.
void SetInt(SyncIntData& value, int32_t to)
{
    int64_t delta = int64_t(to) - int64_t(value.Data());
    if (delta != 0 && std::in_range<int32_t>(delta))
        value.ApplyDelta(int32_t(delta));
}

} // namespace

IAPPendingTransactionSyncData::IAPPendingTransactionSyncData(const PurchaseHandle& purchase)
{
    productId->SetData(purchase.ShortProductId());
    SetStatusData(purchase.Status());
}

TransactionStatus IAPPendingTransactionSyncData::StatusData() const
{
    TransactionStatus status = UnknownStatus;
    if (TryParseStatus(statusString->Data(), status))
        return status;
    return TransactionStatus(statusInt->Data());
}

// Text and number are written together because StatusData reads the text first: changing the
// number alone would have no effect while the text still parses.
void IAPPendingTransactionSyncData::SetStatusData(TransactionStatus status)
{
    statusString->SetData(ToString(status));
    SetInt(*statusInt, int32_t(status));
}

void TrovixIAPSyncNamespace::Register()
{
    TypeRegistration::Record<IAPTransactionSyncData>();
    TypeRegistration::Record<IAPPendingTransactionSyncData>();
    TypeRegistration::Record<TrovixIAPSyncNamespace>();
    TrovixSyncNamespaces::Register([] { return std::shared_ptr<SyncDataNamespace>(Inst()); });
}

std::shared_ptr<TrovixIAPSyncNamespace> TrovixIAPSyncNamespace::Inst()
{
    auto& inst = Instance();
    if (!inst) {
        GamePrefs::Load(inst);
        // The pointer is the static one, so after a load that gave nothing the next call tries to
        // load again.
        if (!inst)
            return nullptr;
        inst->onSyncServerDataComplete.Connect([] {});
        inst->PostDeserilization();
        // The flag speaks of status changes of the run that saved it, whose flushes ended with that
        // run: nothing of this run waits for a flush yet.
        inst->pendingTransactions2Flush = false;
    }
    return inst;
}

bool TrovixIAPSyncNamespace::IsValidNewTransactionId(const std::string& id) const
{
    return !id.empty() && !transactions->Contains(id);
}

bool TrovixIAPSyncNamespace::AddTransaction(const PurchaseHandle& purchase, const std::string& rewardId)
{
    const std::string& id = purchase.TransactionId();
    // The check comes before any write, so an empty or already stored id leaves the dictionary
    // untouched and starts no flush.
    if (!IsValidNewTransactionId(id)) {
        AnalyticsMgr::LogIapEvent("invalid_transaction_id", purchase.FullProductId(), id,
                                  "invalid transaction id " + id, std::nullopt, 0);
        Log::Warn(kLog, "{} invalid_transaction_id {}", purchase.FullProductId(), id);
        return false;
    }
    auto record = std::make_shared<IAPTransactionSyncData>();
    record->transactionId->SetData(id);
    record->productId->SetData(purchase.FullProductId());
    record->purchaseTime->SetData(DateTime::FromUnixMilliseconds(Clock::Current().UnixMillis()).ToString());
    SetInt(*record->cents, purchase.PriceInCents());
    if (!rewardId.empty())
        record->rewardId->SetData(rewardId);
    transactions->Add(id, record);
    // No status changed here, so the sequence number stays as it is. If a status change is still
    // waiting, the success of this flush can announce it too.
    Flush2(false);
    return true;
}

void TrovixIAPSyncNamespace::RecordTransactionStatus(const PurchaseHandle& purchase)
{
    const std::string& id = purchase.TransactionId();
    if (id.empty())
        return;
    if (auto record = transactions2->GetAs<IAPPendingTransactionSyncData>(id)) {
        // Autosave is off while the text and the number change one after the other; the Flush2
        // below then covers both. The former setting is put back on the normal and the throwing
        // path alike.
        const bool autosave = autosaveWhenDataChanged;
        autosaveWhenDataChanged = false;
        try {
            record->SetStatusData(purchase.Status());
        } catch (...) {
            autosaveWhenDataChanged = autosave;
            throw;
        }
        autosaveWhenDataChanged = autosave;
    } else {
        auto created = std::make_shared<IAPPendingTransactionSyncData>(purchase);
        // This run is already handling the purchase. Without the mark, a recovery pass could pick
        // up the new record and advance the same purchase a second time.
        created->alreadyRecoveredThisSession = true;
        transactions2->Add(id, created);
    }
    Flush2(true);
}

// Only the newest status change is announced. Two changes in a row take numbers 1 and 2; when the
// flush of 1 returns after that, 1 differs from 2 and nothing is raised, while the flush of 2
// clears the flag and emits. A failed flush leaves the flag set, so a later successful one can
// still emit.
void TrovixIAPSyncNamespace::Flush2(bool hasNewTransactions2)
{
    if (hasNewTransactions2) {
        pendingTransactions2Flush = true;
        ++transactions2SequenceIndex;
    }
    const int number = transactions2SequenceIndex;
    // The callback holds a weak pointer so that a running flush does not keep the namespace alive
    // after Unload.
    std::weak_ptr<TrovixIAPSyncNamespace> self = std::static_pointer_cast<TrovixIAPSyncNamespace>(shared_from_this());
    Flush([self, number](bool success, const std::string&) {
        auto ns = self.lock();
        if (!ns || !success || !ns->pendingTransactions2Flush || number != ns->transactions2SequenceIndex)
            return;
        // Cleared before the signal, so that a listener which records another status sets the flag
        // anew and does not have it wiped afterwards.
        ns->pendingTransactions2Flush = false;
        ns->onTransactions2Flushed.Emit();
    });
}

bool TrovixIAPSyncNamespace::IsPurchasePending(const std::string& id) const
{
    auto record = transactions2->GetAs<IAPPendingTransactionSyncData>(id);
    return record && IsPending(record->StatusData());
}

// The pairs share the stored records, so changing one through the result changes the stored data.
std::vector<std::pair<std::string, std::shared_ptr<IAPPendingTransactionSyncData>>>
TrovixIAPSyncNamespace::GetPurchases(int filter) const
{
    std::vector<std::pair<std::string, std::shared_ptr<IAPPendingTransactionSyncData>>> out;
    for (const std::string& key : transactions2->Keys()) {
        auto record = transactions2->GetAs<IAPPendingTransactionSyncData>(key);
        if (TrovixIAPExtensions::Matches(filter, key, record.get()))
            out.emplace_back(key, record);
    }
    return out;
}

// A null id means every record. The marks have to be cleared first, since the recovery skips
// marked records.
void TrovixIAPSyncNamespace::RetryPurchases(const std::string* transactionIdToRecover)
{
    auto ns = Inst();
    if (!ns)
        return;
    ns->ClearAlreadyRecovered(transactionIdToRecover);
    ns->RecoverPendingTransactionsFromSyncData(transactionIdToRecover);
}

void TrovixIAPSyncNamespace::ClearAlreadyRecovered(const std::string* id)
{
    for (const std::string& key : transactions2->Keys()) {
        if (id && key != *id)
            continue;
        if (auto record = transactions2->GetAs<IAPPendingTransactionSyncData>(key))
            record->alreadyRecoveredThisSession = false;
    }
}

// A record is marked once it has been restarted or its status rules a restart out. One that merely
// lacks its product, receipt or matching transaction stays unmarked, so a later pass tries it
// again.
void TrovixIAPSyncNamespace::RecoverPendingTransactionsFromSyncData(const std::string* id)
{
    for (const std::string& key : transactions2->Keys()) {
        if (id && key != *id)
            continue;
        auto record = transactions2->GetAs<IAPPendingTransactionSyncData>(key);
        if (!record || record->alreadyRecoveredThisSession)
            continue;
        const TransactionStatus s = record->StatusData();
        if (Step(s) < 2 || !IsPending(s)) {
            record->alreadyRecoveredThisSession = true;
            continue;
        }
        TransactionStatus target;
        // An unfinished check is repeated, while a purchase past its check resumes behind it:
        // VerificationStuck leads to VerifyingRecovered, FailedToAward to VerifiedFromSyncData.
        if (s == Verifying || s == VerifyingRecovered || s == VerificationStuck)
            target = VerifyingRecovered;
        else if (s == Verified || s == ReadyToAward || s == VerifiedFromSyncData || s == Interrupted ||
                 s == FailedToAward)
            target = VerifiedFromSyncData;
        else {
            record->alreadyRecoveredThisSession = true;
            continue;
        }
        PurchaseHandlePtr live = PurchaseHandleRegistry::FindPurchaseHandle(key);
        // A live handle is resumed only from these three halted statuses. In any other, such as
        // Verifying, it is left to go on by itself, as advancing it here would interfere with its
        // own progress.
        if (live && live->Status() != VerificationStuck && live->Status() != Interrupted &&
            live->Status() != FailedToAward)
            continue;
        PurchaseHandlePtr handle = live;
        if (!handle) {
            // Pending records hold the short product id, set by their constructor, unlike awarded
            // records, which hold the full one.
            ProductHandlePtr product = TrovixIAPManager::GetProduct(record->productId->Data());
            if (!product || !product->storeProduct)
                continue;
            // A new check must post this transaction's own receipt; the product may hold another's,
            // whose verdict would be final for this one. Such a record waits for the store to
            // deliver its purchase again.
            if (target == VerifyingRecovered && product->storeProduct->transactionID != key)
                continue;
            handle = PurchaseHandle::Create(product->storeProduct);
            // The handle takes the stored id, because for an already verified purchase the product
            // may carry a different transaction.
            handle->SetTransactionId(key);
            handle->receipt = product->storeProduct->receipt;
        } else if (target == VerifyingRecovered && StoreIAPEngine::ReceiptOf(*handle).empty()) {
            continue;
        }
        // Set before advancing, so that a purchase that throws below is not tried again on each
        // pass.
        record->alreadyRecoveredThisSession = true;
        try {
            handle->AdvanceTransaction(LoadingFromSyncData);
            handle->AdvanceTransaction(target);
        } catch (...) {
            // A handle left in the intermediate loading status would have no way on, so the error
            // is reported on it; in any other status the failure is just logged.
            if (handle->Status() == LoadingFromSyncData)
                handle->ReportError(PurchasingStuck, std::current_exception());
            else
                Log::CurrentException(kLog, "recovering a purchase");
        }
    }
}

void TrovixIAPSyncNamespace::StaticCleanup()
{
    // Asks Instance() and not Inst(), so that a cleanup does not load a namespace nobody has used.
    if (auto& inst = Instance())
        inst->ClearAlreadyRecovered(nullptr);
}

void TrovixIAPSyncNamespace::Unload()
{
    // Releases just the kept reference: a caller still holding the pointer keeps its object, and
    // the next Inst() loads afresh.
    Instance().reset();
}

} // namespace zb::NewIAP
