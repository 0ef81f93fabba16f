/*
 * Drives a purchase from the player's request to the recorded award. Requests go to the engine,
 * and each status change comes back through OnStatusChanged, which runs the registered handlers in
 * order. The internal handlers carry the purchase on: entering step 2 starts the receipt check,
 * and step 3 starts a wait that ends in ReadyToAward. There a game handler grants the goods and
 * calls ConsumePurchase, after which the award is recorded. All of it shares one State object
 * without locks, and callbacks may re-enter it, so the loops allow for lists that change under
 * them.
 */
#include "purchases/TrovixIAPManager.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "datastore/sync/TrovixSyncNamespaces.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/json/JsonMapper.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/TextArgs.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "purchases/TrovixIAPExtensions.h"
#include "purchases/TrovixIAPSyncNamespace.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb::NewIAP {
namespace {

constexpr const char* kLog = "iap";
using Manager = TrovixIAPManager;

// Everything the manager keeps between calls, held in one object so that Shutdown can replace it
// in a single assignment.
struct State {
    std::unique_ptr<StoreIAPEngine> iap = std::make_unique<StoreIAPEngine>();
    std::map<std::string, ProductDefinitionPtr> productIdToCustomInfo;
    std::vector<ProductHandlePtr> allKnownProducts;
    // Number of purchases whose status is Purchasing or Recovering; OnStatusChanged keeps it, and
    // IsReadyToMakePurchases refuses a new purchase while it is above zero.
    int purchasingOrRecoveringCount = 0;
    // Error dialogs still open: ShowErrorDialog raises it and the dialog's callback lowers it.
    // WaitWithTimeout holds its result back while it is above zero.
    int showingErrorDialog = 0;
    // The failed purchase and the one that a retry made in its place. WaitWithTimeout uses the
    // pair to move on to the new handle.
    PurchaseHandlePtr oldHandleRestarted, newHandleRestarted;
    std::string userId;
    std::vector<std::shared_ptr<Manager::Action>> onProductsUpdated;
    std::shared_ptr<IAPProductsDB> loadedProductsDb;
    // Callbacks of InitializeIAP calls that came while an initialisation was running; its result
    // runs one list and clears the other.
    std::vector<Manager::Action> pendingInitializeSuccessCallbacks, pendingInitializeFailureCallbacks;
    // A refresh asked for during initialisation, carried out once that has succeeded.
    bool pendingRefreshProducts = false;
    bool internalPurchaseHandlersRegistered = false;
    // True while MakePurchaseInternal has an info to hand over that no purchase has taken yet. It
    // is separate from the pointer because a null info is handed over too.
    bool shouldSetPurchaseInfo = false;
    std::shared_ptr<CustomPurchaseInfo> customPurchaseInfoOverride;
    // The one resync that the waiting awards share, or null when none is running.
    CoroutineHandle waitingForResync;
    // Handlers in calling order. The internal ones are registered first and so run before any
    // other.
    std::vector<Manager::Registration> purchaseHandlers;
};

State& S()
{
    // Built on first use, engine included. Shutdown assigns to this same object, so a reference to
    // it stays valid.
    static State state;
    return state;
}

std::shared_ptr<IAPProductsDB>& ResourceSlot()
{
    static std::shared_ptr<IAPProductsDB> db;
    return db;
}

void RunLogged(const Manager::Action& action, const char* where)
{
    if (!action)
        return;
    // An exception stops here, so one failing listener or callback does not keep the following
    // ones from running.
    try {
        action();
    } catch (...) {
        Log::CurrentException(kLog, where);
    }
}

std::string StripPrefix(const std::string& productId)
{
    // With the prefix "shop." the id "shop.gems" becomes "gems"; an id without the prefix comes
    // back unchanged.
    const std::string prefix = AppSettings::GetIapPrefix();
    if (!prefix.empty() && productId.starts_with(prefix))
        return productId.substr(prefix.size());
    return productId;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    // The four-iterator form makes texts of different length unequal. The casts are needed because
    // tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
}

void RegisterInternalPurchaseHandlers();

/// Catalogue mapping: each definition under its id; handles that held a replaced definition take
/// the new one.
void RefreshCatalogueMapping()
{
    State& s = S();
    // Loaded once and kept until Shutdown, so later refreshes work from the same definitions.
    if (!s.loadedProductsDb)
        s.loadedProductsDb = IAPProductsDB::Resource();
    if (!s.loadedProductsDb)
        return;
    for (const ProductDefinitionPtr& def : s.loadedProductsDb->productDefinitions) {
        if (!def || def->productId.empty())
            continue;
        ProductDefinitionPtr& slot = s.productIdToCustomInfo[def->productId];
        // The old definition is kept aside because the handles to be switched are found by
        // comparing their pointer with it.
        ProductDefinitionPtr old = slot;
        slot = def;
        if (!old || old == def)
            continue;
        for (const ProductHandlePtr& product : s.allKnownProducts)
            if (product->customProductInfo == old)
                product->customProductInfo = def;
        for (const PurchaseHandlePtr& handle : PurchaseHandleRegistry::allPurchaseHandles())
            if (handle->customProductInfo == old)
                handle->customProductInfo = def;
    }
}

// Takes the result of an initialisation or a later fetch: on success it rebuilds the product list,
// tells the listeners and runs the success callbacks, otherwise it runs the failure callbacks and
// leaves the product list as it was.
void OnInitializeResult(StoreIAPEngine::InitializeResult result, Manager::Action onSuccess, Manager::Action onFailure)
{
    State& s = S();
    // InitializeIAP puts such a caller's callbacks in the waiting lists, so running them here as
    // well would answer the caller too early.
    if (result == StoreIAPEngine::AlreadyInitializing)
        return;
    if (result == StoreIAPEngine::Success) {
        s.allKnownProducts.clear();
        for (const StoreProductPtr& product : s.iap->GetProducts())
            s.allKnownProducts.push_back(ProductHandle::Create(product));
        // Runs over a copy, since a listener may add or remove listeners. One that is removed
        // meanwhile is still called this time.
        auto listeners = s.onProductsUpdated;
        for (const auto& listener : listeners)
            if (listener)
                RunLogged(*listener, "a product listener");
        // Each callback leaves the list before it runs, so one that calls InitializeIAP again can
        // neither be run twice nor upset the loop. These callbacks run ahead of the one whose call
        // started the initialisation.
        while (!s.pendingInitializeSuccessCallbacks.empty()) {
            Manager::Action next = std::move(s.pendingInitializeSuccessCallbacks.front());
            s.pendingInitializeSuccessCallbacks.erase(s.pendingInitializeSuccessCallbacks.begin());
            RunLogged(next, "a waiting initialisation callback");
        }
        // The waiting callers have had their answer; a leftover failure callback would otherwise
        // fire at some later failure.
        s.pendingInitializeFailureCallbacks.clear();
        RunLogged(onSuccess, "the initialisation callback");
        if (s.pendingRefreshProducts) {
            // Cleared before the call, because a result that arrives at once would come back into
            // this function and refresh again.
            s.pendingRefreshProducts = false;
            Manager::RefreshProducts();
        }
        return;
    }
    while (!s.pendingInitializeFailureCallbacks.empty()) {
        // Taken out before it runs, for the same reason as in the success case.
        Manager::Action next = std::move(s.pendingInitializeFailureCallbacks.front());
        s.pendingInitializeFailureCallbacks.erase(s.pendingInitializeFailureCallbacks.begin());
        RunLogged(next, "a waiting initialisation callback");
    }
    s.pendingInitializeSuccessCallbacks.clear();
    RunLogged(onFailure, "the initialisation callback");
}

// Starts the store purchase and sees that its custom info reaches the handle. The info travels
// through the shared state because the handlers run inside InitiatePurchase, before this function
// has the handle back; PrePurchaseHandler picks it up there. A null handle asks for a new
// purchase, while a given one is carried on.
PurchaseHandlePtr MakePurchaseInternal(const std::string& productId, std::shared_ptr<CustomPurchaseInfo> info,
                                       PurchaseHandlePtr handle)
{
    State& s = S();
    ProductHandlePtr known = Manager::GetProduct(productId);
    std::string shortId = known ? known->ShortProductId() : StripPrefix(productId);
    s.customPurchaseInfoOverride = info;
    s.shouldSetPurchaseInfo = true;
    // Clears the hand-over on every way out, exceptions included, so that a later purchase or a
    // recovered one cannot pick up this info.
    struct Reset {
        ~Reset()
        {
            S().customPurchaseInfoOverride = nullptr;
            S().shouldSetPurchaseInfo = false;
        }
    } reset;
    PurchaseHandlePtr purchase = s.iap->InitiatePurchase(shortId, std::move(handle));
    // The flag is still set if no purchase entered step 1, for example when it failed at step 0;
    // the info is then attached here.
    if (s.shouldSetPurchaseInfo && purchase)
        purchase->SetCustomPurchaseInfo(info.get());
    return purchase;
}

// ---- the internal handlers

void PrePurchaseHandler(const PurchaseHandlePtr& purchase)
{
    State& s = S();
    // Purchases that did not come from MakePurchaseInternal, such as recovered ones, keep the info
    // they have.
    if (!s.shouldSetPurchaseInfo)
        return;
    // Taken once: a second purchase that enters step 1 during the same call gets nothing.
    s.shouldSetPurchaseInfo = false;
    purchase->SetCustomPurchaseInfo(s.customPurchaseInfoOverride.get());
}

void PreAwardHandler(const PurchaseHandlePtr& purchase)
{
    Log::Info(kLog, "pending purchase. productId: {} transactionId: {}", purchase->ShortProductId(),
              purchase->TransactionId());
}

void PreVerifyHandler(const PurchaseHandlePtr& purchase)
{
    // Runs when a purchase enters step 2. A change from Verifying to VerifyingRecovered stays
    // within the step and starts no second check.
    S().iap->VerifyPurchase(purchase);
}

// Repeats the sync of the purchase records until one succeeds, with no limit on the number of
// tries. The pauses double: 0.5, 1, 2, 4 seconds and so on. Awards wait for its end, so they stay
// pending for as long as the sync fails.
Routine DoWaitForNamespaceResync()
{
    // The random start spreads the requests of clients that begin at the same moment.
    co_yield Random::Range(0.0f, 4.0f);
    float delay = 0.5f;
    // Shared with the sync callback, which may answer after this routine is gone.
    auto upToDate = std::make_shared<bool>(false);
    while (!*upToDate) {
        auto ns = TrovixIAPSyncNamespace::Inst();
        if (ns)
            TrovixSyncNamespaces::SyncName(ns, [upToDate](bool success, const std::string&) {
                if (success)
                    *upToDate = true;
            });
        // The sync may have answered within the call, and then no pause is needed.
        if (*upToDate)
            break;
        co_yield delay;
        delay *= 2;
    }
    // Gives the slot back, so that the next purchase restored from records starts a fresh resync.
    S().waitingForResync = nullptr;
}

// Brings one verified purchase to its award. It waits until no foreign dialog is open, then offers
// the purchase to the award handlers by moving it to ReadyToAward.
Routine DoWaitUntilSystemIsReadyToAwardPurchase(PurchaseHandlePtr purchase)
{
    while (!Manager::IsSystemReadyToAwardPurchases())
        co_yield nullptr;
    // The status came from stored records, which may be behind another device's, so they are
    // synchronised before anything is granted.
    if (purchase->Status() == VerifiedFromSyncData) {
        State& s = S();
        // The first purchase to get here starts the resync and the others wait for the same one.
        if (s.waitingForResync.IsOver())
            s.waitingForResync = CoroutineMgr::StartCoroutine(DoWaitForNamespaceResync());
        co_yield s.waitingForResync;
    }
    // The status may have changed during the waits, for instance through a second wait started by
    // RestartAwardWaits, so it is tested again to avoid offering the purchase twice.
    if (Step(purchase->Status()) != 3 || purchase->Failed())
        co_return;
    purchase->AdvanceTransaction(ReadyToAward);
    // Award handlers run inside AdvanceTransaction and have to call ConsumePurchase before they
    // return. A purchase that has not reached step 5 by now was taken by no handler, or its
    // handler threw or gave up.
    if (Step(purchase->Status()) != 5 && !purchase->Failed())
        purchase->ReportError(FailedToAward);
}

void PostVerifyHandler(const PurchaseHandlePtr& purchase)
{
    CoroutineMgr::StartCoroutine(DoWaitUntilSystemIsReadyToAwardPurchase(purchase));
}

// Records and reports a finished award. Its step filter lets both Awarded and AlreadyAwarded in.
void PostAwardHandler(const PurchaseHandlePtr& purchase)
{
    // An AlreadyAwarded purchase was counted before; recording or reporting it again would double
    // it.
    if (purchase->Status() != Awarded) {
        Log::Info(kLog, "ignored already-awarded purchase. productId: {} transactionId: {}", purchase->ShortProductId(),
                  purchase->TransactionId());
        return;
    }
    Log::Info(kLog, "confirmed purchase. productId: {} transactionId: {}", purchase->ShortProductId(),
              purchase->TransactionId());
    CustomConsumeInfo info = purchase->customConsumeInfo ? *purchase->customConsumeInfo : CustomConsumeInfo{};
    if (info.item.empty())
        info.item = purchase->AnalyticsAction();
    // Recording and reporting have separate try blocks, so a failure to record does not lose the
    // analytics event.
    try {
        if (auto ns = TrovixIAPSyncNamespace::Inst())
            ns->AddTransaction(*purchase, info.rewardId);
    } catch (...) {
        Log::CurrentException(kLog, "recording an awarded purchase");
    }
    try {
        AnalyticsMgr::LogIapEvent("purchased", purchase->FullProductId(),
                                  purchase->HasTransactionId() ? AnalyticsMgr::Text(purchase->TransactionId())
                                                               : std::nullopt,
                                  info.item, "", purchase->PriceInCents());
    } catch (...) {
        Log::CurrentException(kLog, "logging an awarded purchase");
    }
}

void RegisterInternalPurchaseHandlers()
{
    State& s = S();
    if (s.internalPurchaseHandlersRegistered)
        return;
    // Set before the first registration, because RegisterGeneralPurchaseHandler calls this
    // function and would otherwise recurse without end.
    s.internalPurchaseHandlersRegistered = true;
    auto add = [&](TransactionStatus filter, void (*callback)(const PurchaseHandlePtr&)) {
        // The function's own address serves as the key.
        Manager::RegisterGeneralPurchaseHandler("", filter, callback, reinterpret_cast<const void*>(callback));
    };
    // Plain numbers up to 255 act as step filters in Matches: 2 takes Verifying (0x0002) and
    // VerifyingRecovered (0x2102), but not SignatureInvalid (0x1102).
    add(TransactionStatus(1), &PrePurchaseHandler);
    add(AlreadyAwarded, &PreAwardHandler);
    add(TransactionStatus(2), &PreVerifyHandler);
    add(TransactionStatus(3), &PostVerifyHandler);
    add(TransactionStatus(5), &PostAwardHandler);
    // A bare flag bit with no step takes a failure at whichever step it happens.
    add(FailureState, &Manager::OnIAPError);
}

/// Index of the registration after a call that may have changed the list: its new place, or one
/// place back when it is gone.
size_t PlaceAfterCall(const std::vector<Manager::Registration>& list, const Manager::Registration& called,
                      size_t oldIndex)
{
    auto it = std::find(list.begin(), list.end(), called);
    if (it != list.end())
        return size_t(it - list.begin());
    // With handlers A, B and C, where B at index 1 removes itself, this gives 0 and the caller's
    // increment leads to C, now at 1. For index 0 the value wraps, and the increment brings it
    // back to 0.
    return oldIndex == 0 ? size_t(-1) : oldIndex - 1;
}

// ---- error dialogs

std::string Formatted(const std::string& key, const PurchaseHandle& purchase)
{
    return FormatArgs(Localizer::Get(key), {purchase.DisplayName()});
}

// Shows a failure to the player and counts the dialog until it is answered. With retry, a second
// button starts the purchase anew.
void ShowErrorDialog(const PurchaseHandlePtr& purchase, const std::string& title, const std::string& message,
                     bool retry)
{
    State& s = S();
    ++s.showingErrorDialog;
    if (!retry) {
        GenericDialog::ShowDialog(
            title, message, [](int) { --S().showingErrorDialog; }, GenericDialog::ButtonMode::OneButton, true,
            "GD_BTN_OK", "GD_BTN_CANCEL", "GD_BTN_OK");
        return;
    }
    // The open dialog does not keep the failed purchase alive; if that is gone, the retry button
    // does nothing.
    std::weak_ptr<PurchaseHandle> failed = purchase;
    GenericDialog::ShowDialog(
        title, message,
        [failed](int buttonId) {
            // Lowered before the restarted pair is set, which is fine because a waiting routine
            // cannot run in the middle of this callback.
            --S().showingErrorDialog;
            auto old = failed.lock();
            if (buttonId == 0 || !old)
                return;
            // The new purchase has a handle of its own, with the old product and info; the failed
            // handle keeps its status.
            S().oldHandleRestarted = old;
            S().newHandleRestarted = Manager::MakePurchase(old->ShortProductId(), old->customPurchaseInfo.get());
        },
        GenericDialog::ButtonMode::TwoButton, true, "GD_BTN_OK", "GD_BTN_RETRY", "GD_BTN_OK");
}

} // namespace

// ---- catalogue asset

std::vector<StoreProductDefinition> IAPProductsDB::ConvertToStoreFormat(const IAPProductsDB* db)
{
    std::vector<StoreProductDefinition> out;
    if (!db)
        return out;
    for (const ProductDefinitionPtr& def : db->productDefinitions) {
        if (!def || def->productId.empty())
            continue;
        // A definition marked both as subscription and as unlock goes to the store as a
        // subscription.
        StoreProductDefinition store{def->productId, def->StoreSpecificProductId(),
                                     def->isSubscription ? StoreProductType::Subscription
                                     : def->isUnlock     ? StoreProductType::NonConsumable
                                                         : StoreProductType::Consumable};
        // For a repeated id the later definition wins but keeps the first one's place: a, b, a
        // gives the second a, then b. This agrees with RefreshCatalogueMapping, where the later
        // one wins as well.
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& d) { return d.id == def->productId; });
        if (same != out.end())
            *same = store;
        else
            out.push_back(store);
    }
    return out;
}

std::shared_ptr<IAPProductsDB> IAPProductsDB::Resource()
{
    auto& db = ResourceSlot();
    if (db)
        return db;
    // The slot is filled before the file is read, so after a read error the catalogue stays as far
    // as it got, usually empty, and the read is not repeated until ResetResource.
    db = std::make_shared<IAPProductsDB>();
    try {
        for (const ProductRow& row : ReadJson<std::vector<ProductRow>>(Assets::ReadText(kProductsFile))) {
            auto def = std::make_shared<IAPProductDefinition>();
            def->productId = row.productId;
            def->SetHandler(row.handler);
            // A row has no separate analytics name, so the handler's name serves for both.
            def->SetAnalyticsAction(row.handler);
            def->priceInCents = row.cents;
            def->titleFallback = row.title;
            db->productDefinitions.push_back(def);
        }
    } catch (const std::exception& e) {
        Log::Error(kLog, "the product catalogue {} cannot be read: {}", kProductsFile, e.what());
    }
    return db;
}

std::vector<IAPProductsDB::ProductRow> IAPProductsDB::ShippedRows()
{
    // Reads the file afresh, past the cached catalogue, and lets a read error through to the
    // caller.
    return ReadJson<std::vector<ProductRow>>(Assets::ReadText(kProductsFile));
}

void IAPProductsDB::ResetResource()
{
    ResourceSlot().reset();
}

// ---- the manager

StoreIAPEngine::InitializeResult TrovixIAPManager::InitializeIAP(Action onSuccess, Action onFailure)
{
    // Handlers and catalogue have to be in place before the engine starts, since the store may
    // deliver unfinished purchases as soon as it is initialised.
    RegisterInternalPurchaseHandlers();
    RefreshCatalogueMapping();
    State& s = S();
    auto definitions = IAPProductsDB::ConvertToStoreFormat(s.loadedProductsDb.get());
    auto result = s.iap->Initialize(std::move(definitions), [onSuccess, onFailure](StoreIAPEngine::InitializeResult r) {
        OnInitializeResult(r, onSuccess, onFailure);
    });
    // The running initialisation knows only its own callbacks, so these are queued for
    // OnInitializeResult to run.
    if (result == StoreIAPEngine::AlreadyInitializing) {
        if (onSuccess)
            s.pendingInitializeSuccessCallbacks.push_back(onSuccess);
        if (onFailure)
            s.pendingInitializeFailureCallbacks.push_back(onFailure);
        return StoreIAPEngine::Pending;
    }
    return result;
}

StoreIAPEngine::InitializeResult TrovixIAPManager::RefreshProducts()
{
    State& s = S();
    // After a finished initialisation this fetches the catalogue again. During one the fetch is
    // put off, and before the first only the local mapping is renewed.
    if (s.iap->FinishedInitializing())
        InitializeIAP(nullptr, nullptr);
    else if (s.iap->Initializing())
        s.pendingRefreshProducts = true;
    RefreshCatalogueMapping();
    return StoreIAPEngine::Pending;
}

namespace {

// Answers with just one of the two callbacks: at once if the state is already decided, otherwise
// when the initialisation ends or the timeout passes, with the overlay up meanwhile.
Routine DoTryWaitingForIAPAvailable(Manager::Action onSuccess, Manager::Action onFailure, float timeout)
{
    State& s = S();
    if (s.iap->FinishedInitializing()) {
        RunLogged(onSuccess, "the availability callback");
        co_return;
    }
    if (s.iap->CannotInitialize()) {
        RunLogged(onFailure, "the availability callback");
        co_return;
    }
    // 0 waiting, 1 succeeded, 2 failed.
    auto outcome = std::make_shared<int>(0);
    auto overlayShown = std::make_shared<bool>(false);
    // May be called repeatedly, as the flag lets only the first call after showing take effect.
    // Registering it as cleanup keeps the overlay from staying up when the routine is stopped.
    auto hideOverlay = [overlayShown] {
        if (*overlayShown) {
            *overlayShown = false;
            LoadingUI::HideLoadingUI();
        }
    };
    CoroutineMgr::RegisterCleanup(Cleanup(hideOverlay));
    Manager::InitializeIAP(
        [outcome, hideOverlay, onSuccess] {
            // A result that comes after the timeout finds the outcome already decided and is
            // dropped.
            if (*outcome != 0)
                return;
            *outcome = 1;
            // The overlay goes first, so that the callback can open its own dialogs.
            hideOverlay();
            RunLogged(onSuccess, "the availability callback");
        },
        [outcome, hideOverlay, onFailure] {
            if (*outcome != 0)
                return;
            *outcome = 2;
            hideOverlay();
            RunLogged(onFailure, "the availability callback");
        });
    // The initialisation may have answered within the call; the overlay is then never shown.
    if (*outcome != 0)
        co_return;
    *overlayShown = true;
    LoadingUI::ShowLoadingUI();
    const float end = float(Time::time()) + timeout;
    while (*outcome == 0 && Time::time() < end)
        co_yield nullptr;
    // Deciding the outcome before the callback runs shuts out a late result.
    if (*outcome == 0) {
        *outcome = 2;
        hideOverlay();
        RunLogged(onFailure, "the availability callback");
    }
}

} // namespace

CoroutineHandle TrovixIAPManager::TryWaitingForIAPAvailable(Action onSuccess, Action onFailure, float timeout)
{
    return CoroutineMgr::StartCoroutine(
        DoTryWaitingForIAPAvailable(std::move(onSuccess), std::move(onFailure), timeout));
}

bool TrovixIAPManager::IsIAPAvailable()
{
    return S().iap->FinishedInitializing();
}

bool TrovixIAPManager::CanGetProduct()
{
    return !S().allKnownProducts.empty();
}

bool TrovixIAPManager::IsReadyToMakePurchases()
{
    // A timeout dialog does not count as an obstacle here, but any other generic dialog does.
    return S().purchasingOrRecoveringCount <= 0 && IsIAPAvailable() && CanGetProduct() &&
           !TrovixIAPExtensions::IsGenericOrVIPDialogOpen(true);
}

bool TrovixIAPManager::IsSystemReadyToAwardPurchases()
{
    // Timeout dialogs are excepted because they belong to a wait for a purchase, and holding back
    // the award would prolong that very wait.
    return !TrovixIAPExtensions::IsGenericOrVIPDialogOpen(true);
}

const std::string& TrovixIAPManager::UserId()
{
    return S().userId;
}

void TrovixIAPManager::SetUserId(const std::string& id)
{
    S().userId = id;
    S().iap->SetApplicationUserId(id);
}

ProductHandlePtr TrovixIAPManager::GetProduct(const std::string& productId)
{
    // All short ids are searched before any full id, so a short id wins even if an earlier product
    // has the same text as its full id.
    for (const ProductHandlePtr& p : S().allKnownProducts)
        if (p->ShortProductId() == productId)
            return p;
    for (const ProductHandlePtr& p : S().allKnownProducts)
        if (p->FullProductId() == productId)
            return p;
    return nullptr;
}

const std::vector<ProductHandlePtr>& TrovixIAPManager::GetProducts()
{
    // The reference stays valid, but a successful initialisation or refresh clears and refills the
    // list, so iterators must not be kept across one.
    return S().allKnownProducts;
}

std::vector<ProductHandlePtr> TrovixIAPManager::GetProducts(const std::string& productIdSubstring)
{
    std::vector<ProductHandlePtr> out;
    auto lower = [](std::string t) {
        for (char& c : t)
            c = char(std::tolower((unsigned char)c));
        return t;
    };
    // The match ignores case and looks at the full id; an empty text finds every product.
    const std::string part = lower(productIdSubstring);
    for (const ProductHandlePtr& p : S().allKnownProducts)
        if (lower(p->FullProductId()).find(part) != std::string::npos)
            out.push_back(p);
    return out;
}

void TrovixIAPManager::AddOnProductsUpdated(const std::shared_ptr<Action>& listener)
{
    if (!listener)
        return;
    S().onProductsUpdated.push_back(listener);
    // A listener that comes after the products have arrived is told at once, as it would otherwise
    // hear nothing until the next refresh.
    if (CanGetProduct())
        RunLogged(*listener, "a product listener");
}

void TrovixIAPManager::RemoveOnProductsUpdated(const std::shared_ptr<Action>& listener)
{
    // Listeners are compared by pointer, so the caller has to keep the one it added; all entries
    // with that pointer go.
    std::erase(S().onProductsUpdated, listener);
}

// Returns a handle at once, even if the store is not ready. The info is copied, so the caller's
// object may go away after the call.
PurchaseHandlePtr TrovixIAPManager::MakePurchase(const std::string& productId, const CustomPurchaseInfo* info)
{
    State& s = S();
    auto shared = info ? std::make_shared<CustomPurchaseInfo>(*info) : nullptr;
    // An engine that cannot initialise is asked as well, so that the failure shows up as a status
    // of the purchase.
    if (s.iap->FinishedInitializing() || s.iap->CannotInitialize())
        return MakePurchaseInternal(productId, shared, nullptr);
    std::string shortId = StripPrefix(productId);
    // The caller gets this handle now, and the same one is passed on when the initialisation
    // succeeds, so waits and references to it stay good.
    PurchaseHandlePtr handle = PurchaseHandle::Create(shortId);
    handle->AdvanceTransaction(StillInitializingIAP);
    InitializeIAP([shortId, shared, handle] { MakePurchaseInternal(shortId, shared, handle); }, nullptr);
    return handle;
}

PurchaseHandlePtr TrovixIAPManager::MakePurchase(const std::string& productId, const std::string& dipsTriggerValue)
{
    // An empty trigger means no info at all, whereas the overload with an origin always attaches
    // one.
    if (dipsTriggerValue.empty())
        return MakePurchase(productId, static_cast<const CustomPurchaseInfo*>(nullptr));
    CustomPurchaseInfo info{dipsTriggerValue, ""};
    return MakePurchase(productId, &info);
}

PurchaseHandlePtr TrovixIAPManager::MakePurchase(const std::string& productId, const std::string& dipsTriggerValue,
                                                 const std::string& origin)
{
    CustomPurchaseInfo info{dipsTriggerValue, origin};
    return MakePurchase(productId, &info);
}

// Called by an award handler once it has granted the goods; it moves the purchase to Awarded.
bool TrovixIAPManager::ConsumePurchase(const PurchaseHandlePtr& purchase, const CustomConsumeInfo* info)
{
    if (!purchase)
        return false;
    // Nothing is left to do for a purchase awarded earlier, so it reports success without a status
    // change.
    if (purchase->Status() == AlreadyAwarded)
        return true;
    // Attached before the step, because PostAwardHandler reads it while AdvanceTransaction runs.
    if (info)
        purchase->customConsumeInfo = std::make_shared<CustomConsumeInfo>(*info);
    return purchase->AdvanceTransaction(Awarded);
}

TrovixIAPManager::Registration TrovixIAPManager::RegisterPurchaseHandler(const std::string& handlerName,
                                                                         HandlerCallback callback,
                                                                         const void* callbackKey)
{
    if (handlerName.empty())
        throw std::invalid_argument("ArgumentEmptyException");
    // The callback gets two registrations: one for purchases found to be awarded already and one
    // for those ready now. Only the second is returned; the callback key reaches both.
    RegisterGeneralPurchaseHandler(handlerName, AlreadyAwarded, callback, callbackKey);
    return RegisterGeneralPurchaseHandler(handlerName, ReadyToAward, callback, callbackKey);
}

// Adds a handler and runs it at once for existing purchases that match, so a handler registered
// late still receives a purchase that is waiting.
TrovixIAPManager::Registration TrovixIAPManager::RegisterGeneralPurchaseHandler(const std::string& handlerNameOrNull,
                                                                                TransactionStatus statusOrFlagToWatch,
                                                                                HandlerCallback callback,
                                                                                const void* callbackKey)
{
    // Puts the internal handlers ahead of this one in the list.
    RegisterInternalPurchaseHandlers();
    auto registration = std::make_shared<PurchaseHandler>();
    registration->handlerNameOrNull = handlerNameOrNull;
    registration->statusFilter = statusOrFlagToWatch;
    registration->callback = std::move(callback);
    registration->callbackKey = callbackKey;
    S().purchaseHandlers.push_back(registration);
    // Replay over every purchase of the run, following the registry as it grows.
    auto& all = PurchaseHandleRegistry::allPurchaseHandles();
    // Goes by index and copies the handle, since a callback may create purchases and make the
    // registry's vector reallocate; new ones are visited too.
    for (size_t i = 0; i < all.size(); ++i) {
        PurchaseHandlePtr handle = all[i];
        // The old status is given as UnknownStatus, at step 0, so a purchase that has long been in
        // its step still counts as entering it.
        if (!registration->Matches(*handle, UnknownStatus))
            continue;
        try {
            HandlerCallback call = registration->callback;
            call(handle);
        } catch (...) {
            Log::CurrentException(kLog, "a purchase handler's replay");
        }
    }
    return registration;
}

TrovixIAPManager::Registration TrovixIAPManager::RegisterPurchaseStatusHandler(TransactionStatus statusOrFlagToWatch,
                                                                               HandlerCallback callback,
                                                                               const void* callbackKey)
{
    return RegisterGeneralPurchaseHandler("", statusOrFlagToWatch, std::move(callback), callbackKey);
}

void TrovixIAPManager::UnregisterHandler(const void* callbackKey)
{
    // Null is not a usable key; it could stand for many unrelated registrations.
    if (!callbackKey)
        return;
    auto& list = S().purchaseHandlers;
    // Runs backwards so that an erase does not shift entries not yet looked at.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->callbackKey == callbackKey)
            list.erase(list.begin() + long(i));
}

size_t TrovixIAPManager::HandlerCount()
{
    return S().purchaseHandlers.size();
}

void TrovixIAPManager::UnregisterHandler(const Registration& registration)
{
    if (!registration) {
        Log::Error(kLog, "UnRegisterPurchaseHandler was called on something that wasn't a PurchaseHandler: null");
        return;
    }
    // May be called from within a handler; OnStatusChanged then finds its place again through
    // PlaceAfterCall.
    std::erase(S().purchaseHandlers, registration);
}

void TrovixIAPManager::ReAttemptAnyPendingPurchases()
{
    TrovixIAPSyncNamespace::RetryPurchases(nullptr);
}

// Decides whether a handler wants a change. The name must fit if one is given; the filter is then
// an exact status, a step from 0 to 254, 255 for any step, AnythingMask, or flag bits with an
// empty low byte.
bool TrovixIAPManager::PurchaseHandler::Matches(const PurchaseHandle& purchase, TransactionStatus oldStatus) const
{
    if (!handlerNameOrNull.empty() && !EqualsIgnoreCase(handlerNameOrNull, purchase.HandlerName()))
        return false;
    const TransactionStatus now = purchase.Status();
    // Tested before the step rule, so an exact status matches even when the step has not changed.
    if (statusFilter == now)
        return true;
    if (statusFilter >= 0 && statusFilter <= 255) {
        const int step = Step(now);
        const bool stepMatches = statusFilter == 255 || statusFilter == step;
        // Step filters fire on entering a step, not on moves within it: from Verifying to
        // VerifyingRecovered nothing matches a 2. Step 0 is exempt from this.
        const bool sameStep = Step(oldStatus) == step && step != 0;
        return stepMatches && !sameStep && !HasFailureBit(now);
    }
    // Has to come before the flag test, which AnythingMask fails because its low byte is 0xFF.
    if (statusFilter == AnythingMask)
        return true;
    if ((statusFilter & 0xFF) == 0)
        return (now & statusFilter) == statusFilter;
    return false;
}

// The single point through which status changes reach the handlers. It updates the count, has the
// engine record the status and then calls each matching handler.
void TrovixIAPManager::OnStatusChanged(const PurchaseHandlePtr& purchase, TransactionStatus oldStatus)
{
    State& s = S();
    const TransactionStatus now = purchase->Status();
    auto counted = [](TransactionStatus t) { return t == Purchasing || t == Recovering; };
    // Only entering or leaving the pair counts: Purchasing to Recovering changes nothing,
    // Purchasing to Authorizing takes one off.
    if (counted(now) != counted(oldStatus))
        s.purchasingOrRecoveringCount += counted(now) ? 1 : -1;
    // Comes before the handlers, as one of them may move the purchase on, and the records must
    // receive the statuses in order.
    s.iap->RecordTransactionStatus(*purchase);
    RegisterInternalPurchaseHandlers();
    for (size_t i = 0; i < s.purchaseHandlers.size(); ++i) {
        // The copy keeps the registration alive if the handler unregisters itself.
        Registration handler = s.purchaseHandlers[i];
        if (!handler->Matches(*purchase, oldStatus))
            continue;
        const size_t before = s.purchaseHandlers.size();
        try {
            HandlerCallback call = handler->callback;
            call(purchase);
        } catch (...) {
            Log::CurrentException(kLog, "a purchase handler");
        }
        // The handler moved the purchase on, and a nested call has already announced the new
        // status. Going on would tell the remaining handlers about an outdated change.
        if (purchase->Status() != now)
            return;
        // The list changed during the call, so the index is set anew and no handler is skipped or
        // called twice.
        if (s.purchaseHandlers.size() != before || i >= s.purchaseHandlers.size() || s.purchaseHandlers[i] != handler)
            i = PlaceAfterCall(s.purchaseHandlers, handler, i);
    }
}

void TrovixIAPManager::OnHandleCreated(const ProductHandlePtr& handle)
{
    // Product handles pass here too; only purchases enter the registry that replays, catalogue
    // refreshes and award restarts go through.
    if (auto purchase = std::dynamic_pointer_cast<PurchaseHandle>(handle))
        PurchaseHandleRegistry::allPurchaseHandles().push_back(purchase);
    OnHandleCreatedOrReCreated(*handle);
}

void TrovixIAPManager::OnHandleCreatedOrReCreated(ProductHandle& handle)
{
    auto& map = S().productIdToCustomInfo;
    auto it = map.find(handle.shortProductId);
    // An id missing from the catalogue clears the definition, so users of the handle have to
    // expect null.
    handle.customProductInfo = it == map.end() ? nullptr : it->second;
}

// Drops what belongs to the present screens and routines: waiting callbacks, listeners, the dialog
// count, the restarted pair and the resync. Engine, products, handlers and purchases stay, and
// RestartAwardWaits can take the purchases up again.
void TrovixIAPManager::StaticCleanUp()
{
    State& s = S();
    s.pendingInitializeSuccessCallbacks.clear();
    s.pendingInitializeFailureCallbacks.clear();
    s.onProductsUpdated.clear();
    s.showingErrorDialog = 0;
    s.oldHandleRestarted = nullptr;
    s.newHandleRestarted = nullptr;
    s.waitingForResync = nullptr;
}

// Resumes purchases whose routines were stopped: verified ones get a new award wait, and those
// being verified are checked again. Failed ones are passed over, stuck ones included.
void TrovixIAPManager::RestartAwardWaits()
{
    for (const PurchaseHandlePtr& handle : PurchaseHandleRegistry::allPurchaseHandles()) {
        if (handle->Failed())
            continue;
        if (Step(handle->Status()) == 3)
            CoroutineMgr::StartCoroutine(DoWaitUntilSystemIsReadyToAwardPurchase(handle));
        else if (Step(handle->Status()) == 2)
            S().iap->VerifyPurchase(handle); // its check's request went with the stopped routines
    }
}

StoreIAPEngine& TrovixIAPManager::iap()
{
    return *S().iap;
}

int TrovixIAPManager::purchasingOrRecoveringCount()
{
    return S().purchasingOrRecoveringCount;
}

int& TrovixIAPManager::showingErrorDialog()
{
    return S().showingErrorDialog;
}

PurchaseHandlePtr& TrovixIAPManager::oldHandleRestarted()
{
    return S().oldHandleRestarted;
}

PurchaseHandlePtr& TrovixIAPManager::newHandleRestarted()
{
    return S().newHandleRestarted;
}

// Tells the player about a failed purchase. A retry means a new store purchase, so it is offered
// only for some failures at steps 0 and 1; from step 2 on a purchase was already delivered, and
// buying again could charge twice.
void TrovixIAPManager::OnIAPError(const PurchaseHandlePtr& purchase)
{
    const PurchaseHandle& p = *purchase;
    switch (p.Status()) {
    case UserCancelled:
        // The player cancelled and needs no message.
        return;
    case NewIAP::PurchasingUnavailable:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASING_NOT_AVAILABLE", "GD_MSG_PURCHASING_NOT_AVAILABLE_LONG",
                               false);
    case SignatureInvalid:
    case SuspiciousValidation:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASE_ERROR", Formatted("GD_MSG_IAP_PROBLEM_SORRY", p), false);
    case NewIAP::MissingProductList:
    case NewIAP::StoreDeniedApp:
    case FailedToInitialize:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASING_NOT_AVAILABLE", "GD_MSG_PURCHASING_UNAVAILABLE", false);
    case PaymentDeclined:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASE_CANCELLED",
                               Formatted("GD_MSG_PURCHASING_PAYMENT_METHOD", p), true);
    case ExistingPurchasePending:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASING_NOT_AVAILABLE", "GD_MSG_PURCHASING_UNAVAILABLE", true);
    case PurchaseRevoked:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASE_CANCELLED", Formatted("GD_MSG_IAP_PURCHASE_CANCELED", p),
                               false);
    case NoInternet:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASING_NOT_AVAILABLE", "GD_MSG_PURCHASING_INTERNET", true);
    case DuplicateTransaction:
        ShowErrorDialog(purchase, "GD_TITLE_PURCHASE_ERROR", Formatted("GD_MSG_IAP_ALREADY_RECEIVED", p), false);
        // The store reports a purchase that exists already, so the recorded ones are taken up
        // again to finish it.
        TrovixIAPSyncNamespace::RetryPurchases(nullptr);
        return;
    case ProductUnavailable:
    case ProductDisabled:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASE_CANCELLED", Formatted("GD_MSG_PURCHASING_ITEM_NA", p),
                               false);
    case PurchasingStuck:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASE_ERROR", Formatted("GD_MSG_IAP_PROBLEM", p), true);
    case VerificationStuck:
    case Interrupted:
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASE_ERROR", Formatted("GD_MSG_IAP_HAD_TROUBLE", p), false);
    case FailedToAward:
        // An open dialog is reason enough to stay silent; the status remains on the handle.
        if (GenericDialog::IsShowing())
            return;
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASE_ERROR", Formatted("GD_MSG_IAP_HAD_TROUBLE", p), false);
    // Takes UnknownError and failure values without a case of their own; only UnknownError can be
    // retried.
    default: {
        std::string provider = FormatArgs(Localizer::Get("GD_MSG_IAP_SUGGESTED_PROVIDER"),
                                          {StoreIAPEngine::GetStoreProviderDisplayName()});
        std::string message =
            FormatArgs(Localizer::Get("GD_MSG_IAP_PROBLEM_W_SUGGESTION"), {p.DisplayName(), provider});
        return ShowErrorDialog(purchase, "GD_TITLE_PURCHASE_CANCELLED", message, p.Status() == NewIAP::UnknownError);
    }
    }
}

void TrovixIAPManager::Shutdown()
{
    // Builds a new engine and destroys the old one. The registration flag is reset with the rest,
    // so the internal handlers are added again at the next use.
    S() = State{};
    IAPProductsDB::ResetResource();
    PurchaseHandleRegistry::allPurchaseHandles().clear();
    TrovixIAPSyncNamespace::Unload();
}

} // namespace zb::NewIAP
