/*
 * Builds the handles of store products and of single purchases, moves a purchase through its
 * statuses, and finds the handle that a store delivery belongs to. A Create function fills in the
 * ids first and then shows the handle to TrovixIAPManager, so the manager sees ids that are
 * already set. The getters draw on two optional sources, the store's product and the game's own
 * definition, and which one wins differs between getters. AdvanceTransaction and ReportError log
 * their analytics events first and then call SetStatus, which stores the status and notifies the
 * manager.
 */
#include "purchases/ProductHandle.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include <fmt/format.h>

#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"
#include "purchases/TrovixIAPManager.h"

namespace zb::NewIAP {

std::string IAPProductDefinition::StoreSpecificProductId() const
{
    // InitializeFromId builds fullProductId with the same prefix rule, so a change here has to be
    // made there too, or definitions and handles would disagree about the store's id.
    return AppSettings::GetIapPrefix() + productId;
}

namespace {

constexpr const char* kLog = "iap";

bool IsUsd(const StoreProductMetadata& metadata)
{
    const std::string& code = metadata.isoCurrencyCode;
    // Setting bit 0x20 lowers an ASCII letter, so "USD" and "usd" both match. The size test comes
    // first because it guards the three index reads; an empty code gives false.
    return code.size() == 3 && (code[0] | 0x20) == 'u' && (code[1] | 0x20) == 's' && (code[2] | 0x20) == 'd';
}

AnalyticsMgr::Text IdOf(const PurchaseHandle& handle)
{
    // Keeps "no id yet" apart from an id that was set to an empty string: the first is passed to
    // analytics as no value, the second as text.
    if (!handle.HasTransactionId())
        return std::nullopt;
    return handle.TransactionId();
}

/// The class name of a type without its namespaces: "out_of_range" for std::out_of_range.
std::string PlainClassName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. On failure
    // the status is not 0 and the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments go first, because a "::" inside them would mislead the search for the
    // last scope: "ns::Box<std::string>" becomes "ns::Box" and then "Box", where the other order
    // would leave "string>".
    if (auto template_ = name.find('<'); template_ != std::string::npos)
        name.erase(template_);
    if (auto scope = name.rfind("::"); scope != std::string::npos)
        name.erase(0, scope + 2);
    return name;
}

/// "Type: message" of an exception, or "" without one; the stack trace is not kept by C++.
std::string DescribeException(const std::exception_ptr& error)
{
    if (!error)
        return "";
    try {
        // An exception_ptr can be inspected only by throwing it again. typeid on the caught
        // reference gives the dynamic type, so a std::runtime_error reads "runtime_error: ..."
        // although it is caught as std::exception.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return PlainClassName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown exception: ";
    }
}

} // namespace

std::shared_ptr<ProductHandle> ProductHandle::Create(StoreProductPtr product)
{
    // The constructor is not public, so std::make_shared cannot call it. The handle has to be
    // owned by a shared_ptr before its status can change, since SetStatus uses shared_from_this.
    std::shared_ptr<ProductHandle> handle(new ProductHandle());
    handle->InitializeHandle(std::move(product));
    TrovixIAPManager::OnHandleCreated(handle);
    return handle;
}

std::shared_ptr<ProductHandle> ProductHandle::Create(const std::string* shortProductId)
{
    std::shared_ptr<ProductHandle> handle(new ProductHandle());
    handle->InitializeFromId(shortProductId);
    TrovixIAPManager::OnHandleCreated(handle);
    return handle;
}

void ProductHandle::InitializeHandle(StoreProductPtr product)
{
    storeProduct = std::move(product);
    shortProductId = kUnknownProductId;
    fullProductId = kUnknownProductId;
    if (!storeProduct)
        return;
    // The two ids fall back separately: a product with id "gems" and no store id gets the short id
    // "gems" and keeps the placeholder as its full id.
    if (!storeProduct->definition.id.empty())
        shortProductId = storeProduct->definition.id;
    if (!storeProduct->definition.storeSpecificId.empty())
        fullProductId = storeProduct->definition.storeSpecificId;
}

void ProductHandle::InitializeFromId(const std::string* id)
{
    // Dropping the store product matters when a handle is reused: title and price then come from
    // the definition and no longer from the earlier product. A null id leaves both placeholders in
    // place.
    storeProduct = nullptr;
    shortProductId = kUnknownProductId;
    fullProductId = kUnknownProductId;
    if (id) {
        shortProductId = *id;
        fullProductId = AppSettings::GetIapPrefix() + *id;
    }
}

std::string ProductHandle::DisplayName() const
{
    if (storeProduct && storeProduct->metadata) {
        std::string title = storeProduct->metadata->localizedTitle;
        // Cuts a bracketed suffix off the store's title, searching from the end so that earlier
        // brackets survive: "Gems (Big) (My Game)" becomes "Gems (Big)". Without " (" the title
        // stays whole.
        auto cut = title.rfind(" (");
        return cut == std::string::npos ? title : title.substr(0, cut);
    }
    if (customProductInfo && !customProductInfo->titleFallback.empty())
        return customProductInfo->titleFallback;
    return shortProductId;
}

std::string ProductHandle::DisplayPrice() const
{
    if (storeProduct && storeProduct->metadata)
        return storeProduct->metadata->localizedPriceString;
    // 499 gives 4 and 99, so "$4.99"; the two-digit format keeps the zero in "$10.05" for 1005. A
    // price of 0 counts as unknown and shows no text.
    if (customProductInfo && customProductInfo->priceInCents > 0)
        return fmt::format("${}.{:02}", customProductInfo->priceInCents / 100, customProductInfo->priceInCents % 100);
    return "";
}

std::string ProductHandle::AnalyticsAction() const
{
    if (customProductInfo && customProductInfo->hasAnalyticsAction)
        return customProductInfo->analyticsAction;
    return shortProductId;
}

std::string ProductHandle::HandlerName() const
{
    if (!customProductInfo)
        return shortProductId;
    // An empty handler counts as none here, whatever hasHandler says, but an analytics action that
    // was set to an empty string is returned as it is.
    if (!customProductInfo->handler.empty())
        return customProductInfo->handler;
    if (customProductInfo->hasAnalyticsAction)
        return customProductInfo->analyticsAction;
    return shortProductId;
}

int ProductHandle::PriceInCents() const
{
    // The definition wins here, even with a price of 0, while DisplayPrice and PriceValueInDollars
    // ask the store first.
    if (customProductInfo)
        return customProductInfo->priceInCents;
    if (storeProduct && storeProduct->metadata && IsUsd(*storeProduct->metadata)) {
        double cents = std::trunc(storeProduct->metadata->localizedPrice * 100.0);
        // Converting a NaN or a value outside int's range is undefined behaviour in C++, so such a
        // price falls through to 0.
        if (std::isfinite(cents) && cents >= -2147483648.0 && cents <= 2147483647.0)
            return int(cents);
    }
    return 0;
}

float ProductHandle::PriceValueInDollars() const
{
    // Only a dollar price can be returned directly. For another currency the definition's cents
    // are used, 499 giving about 4.99, and without a definition the result is 0.
    if (storeProduct && storeProduct->metadata && IsUsd(*storeProduct->metadata))
        return float(storeProduct->metadata->localizedPrice);
    return float(PriceInCents()) * 0.01f;
}

std::string ProductHandle::LocalCurrencyCode() const
{
    if (storeProduct && storeProduct->metadata)
        return storeProduct->metadata->isoCurrencyCode;
    return "";
}

bool ProductHandle::IsAvailableToPurchaseOnStore() const
{
    return storeProduct && storeProduct->availableToPurchase;
}

bool ProductHandle::IsAvailableToPurchaseOnLiveops() const
{
    return customProductInfo && customProductInfo->isPurchasable;
}

// ---- PurchaseHandle

std::shared_ptr<PurchaseHandle> PurchaseHandle::Create(StoreProductPtr product)
{
    std::shared_ptr<PurchaseHandle> handle(new PurchaseHandle());
    handle->InitializeHandle(std::move(product));
    TrovixIAPManager::OnHandleCreated(handle);
    return handle;
}

std::shared_ptr<PurchaseHandle> PurchaseHandle::Create(const std::string& shortProductId)
{
    std::shared_ptr<PurchaseHandle> handle(new PurchaseHandle());
    handle->InitializeFromId(&shortProductId);
    TrovixIAPManager::OnHandleCreated(handle);
    return handle;
}

std::shared_ptr<PurchaseHandle> PurchaseHandle::CreateOrReCreate(StoreProductPtr product,
                                                                 std::shared_ptr<PurchaseHandle> handle)
{
    if (!handle)
        return Create(std::move(product));
    // The same object is filled again, so pointers to it held elsewhere stay good. The manager
    // hears of it through a different call from the one for new handles.
    handle->InitializeHandle(std::move(product));
    TrovixIAPManager::OnHandleCreatedOrReCreated(*handle);
    return handle;
}

std::shared_ptr<PurchaseHandle> PurchaseHandle::CreateOrReCreate(const std::string& shortProductId,
                                                                 std::shared_ptr<PurchaseHandle> handle)
{
    if (!handle)
        return Create(shortProductId);
    handle->InitializeFromId(&shortProductId);
    TrovixIAPManager::OnHandleCreatedOrReCreated(*handle);
    return handle;
}

void PurchaseHandle::SetTransactionId(std::string id)
{
    transactionId = std::move(id);
    // True even for an empty id. Code that needs a usable id, such as the registry's search for an
    // open handle, tests the text instead.
    transactionIdSet = true;
}

void PurchaseHandle::ClearTransactionId()
{
    transactionId.clear();
    transactionIdSet = false;
}

std::string PurchaseHandle::DebugString() const
{
    return shortProductId + " (" + transactionId + ") -- " + ToString(status);
}

bool PurchaseHandle::IsNonErrorTransitionOK(TransactionStatus from, TransactionStatus to)
{
    // The usual move is exactly one step up. Going from step 1 to step 3, or staying on the same
    // step, is refused unless one of the pairs below allows it.
    if (Step(to) == Step(from) + 1)
        return true;
    if (to != from && (to == LoadingFromSyncData || from == LoadingFromSyncData))
        return true;
    if (to != from && (to == SimulatingError || from == SimulatingError))
        return true;
    if (to == Authorizing)
        return from == Purchasing || from == Recovering;
    // The receipt check can answer that the purchase was rewarded before, so this status must be
    // reachable straight from both verifying ones.
    if (to == AlreadyAwarded)
        return from == Verifying || from == VerifyingRecovered;
    if (to == StillInitializingIAP)
        return from == UnknownStatus;
    return false;
}

bool PurchaseHandle::AdvanceTransaction(TransactionStatus next)
{
    if (HasFailureBit(next)) {
        Log::Error(kLog,
                   "PurchaseHandle: someone tried to AdvanceStatus to {}, which is an error state. Maybe you meant "
                   "to use ReportError?\n{}",
                   ToString(next), shortProductId);
        return false;
    }
    const TransactionStatus old = status;
    const char* reason = nullptr;
    // A failed purchase can leave its state only for these two targets; for any other the step
    // order is not even looked at.
    if (HasFailureBit(old) && next != LoadingFromSyncData && next != SimulatingError)
        reason = ", which is invalid because you can't advance out of an error state in most cases.\n";
    else if (!IsNonErrorTransitionOK(old, next))
        reason = ", which is invalid because it's not in the expected order.\n";
    if (reason) {
        Log::Error(kLog, "PurchaseHandle: someone tried to AdvanceStatus from {} -> {}{}{}", ToString(old),
                   ToString(next), reason, shortProductId);
        return false;
    }
    // Logged before SetStatus because that call hands control to the manager: whatever the manager
    // logs or advances in response then comes after this event. For the same reason callers read
    // Status() again instead of assuming it still equals `next`.
    AnalyticsMgr::LogIapEvent(StatusToAnalyticsString(next), fullProductId, IdOf(*this), "", "", 0);
    SetStatus(next);
    return true;
}

bool PurchaseHandle::ReportError(TransactionStatus error, std::exception_ptr extraInfo)
{
    if (!HasFailureBit(error)) {
        Log::Error(kLog,
                   "PurchaseHandle: someone tried to ReportError \"{}\", which is not an error state. Did you mean "
                   "to use AdvanceTransaction?\n{}",
                   ToString(error), shortProductId);
        return false;
    }
    const TransactionStatus old = status;
    // The first precise failure stays. A purchase in PaymentDeclined ignores a later
    // ProductUnavailable without any analytics event, while UnknownError may still be replaced by
    // something more exact.
    if (HasFailureBit(old) && old != UnknownError) {
        Log::Warn(kLog,
                  "PurchaseHandle: someone tried to ReportError \"{}\", which is being ignored because the status is "
                  "already \"{}\".\n{}",
                  ToString(error), ToString(old), shortProductId);
        return false;
    }
    // An error from another step is only warned about; it is still logged and stored below.
    if (old != SimulatingError && old != UnknownError && error != UnknownError && Step(error) != Step(old))
        Log::Warn(kLog, "PurchaseHandle: ReportError from {} -> {} -- is this ok?\n{}", ToString(old), ToString(error),
                  shortProductId);
    const std::string message = DescribeException(extraInfo);
    const AnalyticsMgr::Text trace = extraInfo ? AnalyticsMgr::Text("") : std::nullopt;
    // A failure sends two events, a general one and then its own. A cancellation by the user sends
    // only its own, so it is not counted among the failures.
    if (error != UserCancelled)
        AnalyticsMgr::LogIapEvent(IsFinalStatus(error) ? "purchase_failed" : "purchase_error", fullProductId,
                                  IdOf(*this), message, trace, 0);
    AnalyticsMgr::LogIapEvent(StatusToAnalyticsString(error), fullProductId, IdOf(*this), message, trace, 0);
    SetStatus(error);
    if (!IsFinalStatus(status))
        Log::Warn(kLog, "Transaction Error: {}", DebugString());
    else if (status == UserCancelled)
        Log::Info(kLog, "Transaction Failed: {}", DebugString());
    else
        Log::Warn(kLog, "Transaction Failed: {}", DebugString());
    return true;
}

void PurchaseHandle::SetCustomPurchaseInfo(const CustomPurchaseInfo* info)
{
    // The caller's struct is copied, so later changes to it do not reach the purchase. Null keeps
    // the infos already there or creates empty ones, so customPurchaseInfo is not null afterwards.
    if (info)
        customPurchaseInfo = std::make_shared<CustomPurchaseInfo>(*info);
    else if (!customPurchaseInfo)
        customPurchaseInfo = std::make_shared<CustomPurchaseInfo>();
    if (customPurchaseInfo->dipsTriggerValue.empty())
        customPurchaseInfo->dipsTriggerValue = customProductInfo && customProductInfo->hasAnalyticsAction
                                                   ? customProductInfo->analyticsAction
                                                   : shortProductId;
}

std::string PurchaseHandle::StatusToAnalyticsString(TransactionStatus s)
{
    switch (s) {
    case Purchasing:
        return "purchase_started";
    case PurchasingUnavailable:
        return "purchase_unavailable";
    case UserCancelled:
        return "purchase_cancelled";
    case ExistingPurchasePending:
        return "purchase_in_progress";
    case ProductUnavailable:
        return "product_id_not_found";
    case Recovering:
        return "purchase_recovered";
    // Other events take their names from ToString, so renaming a status there also renames its
    // analytics event.
    default:
        return ToString(s);
    }
}

void PurchaseHandle::SetStatus(TransactionStatus next)
{
    if (next == status)
        return;
    const TransactionStatus old = status;
    status = next;
    // The new status is already stored, so the manager reads it from the handle and gets the old
    // one as an argument. The cast is needed because shared_from_this belongs to the base class
    // and returns a ProductHandle.
    TrovixIAPManager::OnStatusChanged(std::static_pointer_cast<PurchaseHandle>(shared_from_this()), old);
}

// ---- registry

std::vector<PurchaseHandlePtr>& PurchaseHandleRegistry::allPurchaseHandles()
{
    static std::vector<PurchaseHandlePtr> all;
    // Callers get the list itself, not a copy; adding a handle while walking it can invalidate the
    // iterators.
    return all;
}

PurchaseHandlePtr PurchaseHandleRegistry::FindPurchaseHandle(const std::string& transactionId)
{
    // Testing for a set id first keeps a search for "" from matching handles that have none.
    for (const PurchaseHandlePtr& handle : allPurchaseHandles())
        if (handle->HasTransactionId() && handle->TransactionId() == transactionId)
            return handle;
    return nullptr;
}

PurchaseHandlePtr PurchaseHandleRegistry::FindOrCreatePurchaseHandle(const StoreProductPtr& product,
                                                                     bool productTransactionIdIsUpToDate)
{
    const std::string id = product ? product->transactionID : "";
    // For a reported failure the product still carries the id of its last delivery, which may be
    // another purchase's, so that id is neither searched for nor stored.
    const bool lookedUp = productTransactionIdIsUpToDate && !id.empty();
    // What identifies a delivery is kept with its handle: later deliveries overwrite the product.
    auto take = [&](const PurchaseHandlePtr& handle) {
        if (lookedUp) {
            handle->SetTransactionId(id);
            // A repeated delivery under the same id does not replace the receipt already kept.
            if (handle->receipt.empty())
                handle->receipt = product->receipt;
        }
        return handle;
    };
    if (lookedUp)
        if (PurchaseHandlePtr found = FindPurchaseHandle(id))
            return take(found);
    // Only a handle that is still starting its purchase may take this delivery: a finished one
    // without an id would swallow the next paid delivery unchecked.
    const auto& all = allPurchaseHandles();
    // Newest first, so a delivery goes to the latest open attempt. With an older handle holding id
    // "A" and a newer one without an id at step 1, a delivery "B" of the same product lands on the
    // newer.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const PurchaseHandlePtr& handle = *it;
        if (handle->storeProduct != product || !handle->TransactionId().empty() || handle->Failed() ||
            Step(handle->Status()) > 1)
            continue;
        return take(handle);
    }
    // Reached, for instance, when the store delivers a purchase left unconfirmed by an earlier
    // run. The manager hears of the new handle before `take` gives it the id and receipt.
    return take(PurchaseHandle::Create(product));
}

} // namespace zb::NewIAP
