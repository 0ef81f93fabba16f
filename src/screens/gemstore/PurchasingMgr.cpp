/*
 * Runs the gem store as a set of routines that meet in a few shared members. Start hooks the store
 * handlers and fetches the offers, which UpdateProductDB writes into tiles and product
 * definitions. A purchase or an award popup occupies _purchaseSequence, so Buy refuses and queued
 * awards wait while it is taken. The store handlers answer a running purchase through
 * _purchaseResult and put other awards into _pendingToShow, which is worked off when the sequence
 * ends. A retry from the inbox is marked by _recoveringTrasanctionId until EndRetry clears it.
 */
#include "screens/gemstore/PurchasingMgr.h"

#include <set>

#include <fmt/format.h>

#include "datastore/DeviceID.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/common/TextArgs.h"
#include "game/core/Saturate.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameConfigModel.h"
#include "game/data/MessageModel.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "net/AwsNetworkRequest.h"
#include "net/analytics/AnalyticsMgr.h"
#include "platform/Log.h"
#include "purchases/TrovixIAPManager.h"
#include "purchases/TrovixIAPSyncNamespace.h"
#include "screens/inbox/Inbox.h"
#include "screens/inbox/MessageEntry.h"
#include "screens/social/InviteUICtrl.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

using namespace NewIAP;
constexpr const char* kLog = "iap";
// Total time for opening the store: the waits in DoShowStore share one start time, so a list that
// takes 15 seconds leaves 5 for the rest.
constexpr float kGiveUpSeconds = 20;
// Applied separately to the store's answer, to the player refresh after a purchase or for a queued
// award, and to a retry; each wait starts its own clock.
constexpr float kPurchaseTimeout = 30;
// UpdateProductDB writes this name into the gem definitions and Start registers the handlers under
// it, so both uses must stay the same for a delivery to reach GemPackPurchaseHandler.
constexpr const char* kHandlerName = "gempack";

/// The transactions whose award was shown or is queued to show in this process. A transaction may
/// have several handles (the store's delivery and a recovery), and a reload registers the store's
/// handler again, which replays the purchases of the run: each is thanked for once.
std::set<std::string>& ThankedThisRun()
{
    // Function-local static, so the set outlives the component and still holds when a scene reload
    // creates a new PurchasingMgr.
    static std::set<std::string> thanked;
    return thanked;
}

std::vector<std::string>& ShownThisRun()
{
    static std::vector<std::string> shown;
    return shown;
}

/// Whether the award of a purchase is still to be shown, and if so, marks it as shown. A purchase
/// that the server reports as granted before brings nothing now: it shows no award.
bool FirstThanks(const PurchaseHandle& purchase)
{
    if (purchase.Status() == AlreadyAwarded)
        return false;
    // A handle without a transaction id cannot be recognised again, so it is thanked for each
    // time; otherwise insert reports true for the first handle of an id and false for later ones.
    return purchase.TransactionId().empty() || ThankedThisRun().insert(purchase.TransactionId()).second;
}

CoroutineHandle OneButton(const std::string& title, const std::string& message)
{
    return GenericDialog::ShowDialogAsCoro(title, message, nullptr, GenericDialog::ButtonMode::OneButton, true,
                                           "GD_BTN_OK", "GD_BTN_CANCEL", "GD_BTN_OK");
}

int64_t PlayerGems()
{
    auto data = RemoteDataMgr::_inst();
    return data && data->_player ? data->_player->gems : 0;
}

} // namespace

// ---- tiles

std::string PurchasingMgr::PriceText(int cents)
{
    return fmt::format("${}.{:02}", cents / 100, cents % 100);
}

void IAPEntry::Set(const std::string& productId, int64_t gemCount, int64_t bonusCount, int cents)
{
    _productId = productId;
    Ref<SceneObject> original =
        _originalCountGO ? _originalCountGO : (_originalCount ? _originalCount->OwnerRef() : Ref<SceneObject>());
    // With 100 gems and a bonus of 20 the original text reads "x 100" and the main one "x 120";
    // without a bonus the original is hidden and the main text carries the plain count.
    if (bonusCount <= 0) {
        if (original)
            original->SetActive(false);
        if (_gemCount)
            _gemCount->SetText("x " + std::to_string(gemCount));
    } else {
        if (original)
            original->SetActive(true);
        if (_originalCount)
            _originalCount->SetText("x " + std::to_string(gemCount));
        if (_gemCount)
            _gemCount->SetText("x " + std::to_string(SaturatingAdd(gemCount, bonusCount)));
    }
    if (_USD)
        _USD->SetText(PurchasingMgr::PriceText(cents));
}

void IAPEntry::Buy()
{
    if (auto store = PurchasingMgr::_inst())
        store->Buy(_productId);
    else
        OneButton("GD_TITLE_SORRY", "GD_MSG_STORE_UNAVAILABLE");
}

// ---- life

void PurchasingMgr::Awake()
{
    if (!ClaimInstance(s_inst, *this)) {
        Log::Error(kLog, "Multiple Purchasing Mgr instances...");
        Destroy(OwnerRef());
    }
}

void PurchasingMgr::OnDestroy()
{
    TrovixIAPManager::UnregisterHandler(static_cast<const void*>(this));
    // A retry's overlay has no routine clean-up behind it, so it must be hidden here or it would
    // stay up after the store is gone.
    if (_retryOverlay)
        LoadingUI::HideLoadingUI();
    ReleaseInstance(s_inst, *this);
}

void PurchasingMgr::Start()
{
    for (const Ref<IAPEntry>& entry : _entries)
        if (entry && entry->_gemCount)
            entry->_gemCount->SetText("");
    if (_currentBalanceText)
        _currentBalanceText->SetText("0");
    _productDB = IAPProductsDB::Resource();
    // The callbacks can outlast this component, so they hold a Ref and test it before use instead
    // of relying on this.
    Ref<PurchasingMgr> self = RefOf(*this);
    const void* key = this;
    TrovixIAPManager::RegisterPurchaseHandler(
        kHandlerName,
        [self](const PurchaseHandlePtr& p) {
            if (self)
                self->GemPackPurchaseHandler(p);
        },
        key);
    auto onError = [self](const PurchaseHandlePtr& p) {
        if (self)
            self->GemPackErrorHandler(p);
    };
    TrovixIAPManager::RegisterGeneralPurchaseHandler(kHandlerName, FailureState, onError, key);
    // A cancel is registered apart from the failure states but takes the same path, so it too ends
    // a running purchase with PurchaseResult::Failure.
    TrovixIAPManager::RegisterGeneralPurchaseHandler(kHandlerName, UserCancelled, onError, key);
    CoroutineMgr::StartCoroutine(DoStart());
    UpdateProductList();
}

Routine PurchasingMgr::DoStart()
{
    Ref<PurchasingMgr> self = RefOf(*this);
    TrovixIAPManager::InitializeIAP(
        [self] {
            if (!self)
                return;
            self->_iapSystemStatus = IAPStatus::Ready;
            TrovixIAPManager::SetUserId(DeviceID::Get());
            Log::Info(kLog, "IAP SUCCESS");
            // The store knows its products only now: recover what an earlier run left pending.
            TrovixIAPSyncNamespace::RetryPurchases(nullptr);
            self->RefreshLocalMessages();
        },
        [self] {
            if (!self)
                return;
            self->_iapSystemStatus = IAPStatus::Error;
            Log::Error(kLog, "IAP FAIL");
        });
    co_return;
}

// ---- offers

void PurchasingMgr::UpdateProductList()
{
    if (_coroUpadteList.IsOver())
        _coroUpadteList = CoroutineMgr::StartCoroutine(DoUpdateProductList());
}

Routine PurchasingMgr::DoUpdateProductList()
{
    using Offers = std::vector<IAPOffer>;
    auto request = AwsNetworkRequest<Offers>::Get("iap");
    co_yield request;
    auto response = ResponseOf<Offers>(request);
    // A failed reply keeps the former offers but clears the ready flag, so tiles stay filled while
    // the next DoShowStore asks for the list again.
    if (response->Success() && response->result)
        _iapOffers = response->result;
    _isProductListReady = response->Success() && response->result;
    if (!_iapOffers)
        co_return;
    UpdateProductDB();
    TrovixIAPManager::RefreshProducts();
    TrovixIAPSyncNamespace::RetryPurchases(nullptr);
}

void PurchasingMgr::UpdateProductDB()
{
    if (!_iapOffers || !_productDB)
        return;
    for (const IAPOffer& offer : *_iapOffers) {
        if (offer.slot < 0)
            continue;
        if (size_t(offer.slot) < _entries.size() && _entries[size_t(offer.slot)])
            _entries[size_t(offer.slot)]->Set(offer.product_id, offer.count, offer.bonus, offer.cents);
        // An existing definition is updated in place, so repeated list fetches do not add
        // duplicates of a product id.
        ProductDefinitionPtr def;
        for (const ProductDefinitionPtr& d : _productDB->productDefinitions)
            if (d && d->productId == offer.product_id)
                def = d;
        if (!def) {
            def = std::make_shared<IAPProductDefinition>();
            def->productId = offer.product_id;
            _productDB->productDefinitions.push_back(def);
        }
        if (offer.item == "gems") {
            def->SetHandler(kHandlerName);
            def->SetAnalyticsAction(kHandlerName);
            def->isUnlock = false;
            def->isSubscription = false;
            def->isPurchasable = true;
        } else {
            Log::Error(kLog, "Unknown IAP Product");
        }
        def->priceInCents = offer.cents;
        def->titleFallback = offer.name;
    }
}

const PurchasingMgr::IAPOffer* PurchasingMgr::GetIAPOffer(const std::string& productId) const
{
    if (!_iapOffers)
        return nullptr;
    for (const IAPOffer& offer : *_iapOffers)
        if (offer.product_id == productId)
            return &offer;
    return nullptr;
}

// The size of an award comes from the current offers, count plus bonus, such as 100 + 20 = 120; a
// product that is not among them gives 0, and the popups then leave the amount empty.
int64_t PurchasingMgr::AmountOf(const PurchaseHandle& purchase) const
{
    const IAPOffer* offer = GetIAPOffer(purchase.FullProductId());
    return offer ? offer->count + offer->bonus : 0;
}

// ---- opening

void PurchasingMgr::ShowStore()
{
    ShowStoreCoro();
}

CoroutineHandle PurchasingMgr::ShowStoreCoro()
{
    if (_storeUI)
        _storeUI->SetActive(true);
    if (_coroShowStore.IsOver())
        _coroShowStore = CoroutineMgr::StartCoroutine(DoShowStore());
    return _coroShowStore;
}

bool PurchasingMgr::IsShowing() const
{
    return _storeUI && _storeUI->ActiveSelf();
}

void PurchasingMgr::CloseStore()
{
    if (_storeUI)
        _storeUI->SetActive(false);
}

void PurchasingMgr::OnFree()
{
    if (auto invite = InviteUICtrl::_inst())
        invite->Show(false);
}

void PurchasingMgr::OnClicked()
{
    _isClicked = true;
    if (_popupGO)
        _popupGO->SetActive(false);
}

Routine PurchasingMgr::DoShowStore()
{
    const float start = Time::time();
    AnalyticsMgr::LogHUDEvent(3, "buy_gems");
    Ref<PurchasingMgr> self = RefOf(*this);
    // The overlay is let go once, by the path that shows a dialog or by the clean-up.
    auto overlay = std::make_shared<bool>(true);
    auto letGo = [overlay] {
        if (std::exchange(*overlay, false))
            LoadingUI::HideLoadingUI();
    };
    CoroutineMgr::RegisterCleanup(Cleanup([self, letGo] {
        if (self)
            self->_coroShowStore = nullptr;
        letGo();
    }));
    auto data = RemoteDataMgr::_inst();
    // The refresh starts first and runs alongside the waits for the list and the store; it is
    // awaited last. Until then the texts show the balance already held.
    CoroutineHandle refresh = data ? data->RefreshPlayer() : CoroutineHandle();
    LoadingUI::ShowLoadingUI();
    if (data) {
        if (auto config = data->GameConfig(); config && _freeGemCountText)
            _freeGemCountText->SetText("x " + std::to_string(config->inviter_reward_gems));
        if (_currentBalanceText)
            _currentBalanceText->SetText(std::to_string(PlayerGems()));
    }
    if (_coroUpadteList.IsOver() && !_isProductListReady)
        UpdateProductList();
    while (!_coroUpadteList.IsOver() && Time::time() - start < kGiveUpSeconds)
        co_yield nullptr;
    if (!_isProductListReady) {
        letGo();
        co_yield OneButton("GD_TITLE_NETWORK_ERROR", "GD_MSG_NETWORK_ERROR");
        co_return;
    }
    // A store still initializing after the limit is let through without a dialog; Buy then refuses
    // until the status is Ready.
    while (_iapSystemStatus == IAPStatus::Intializing && Time::time() - start < kGiveUpSeconds)
        co_yield nullptr;
    if (_iapSystemStatus == IAPStatus::Error) {
        letGo();
        co_yield OneButton("GD_TITLE_SORRY", "GD_MSG_STORE_UNAVAILABLE");
        co_return;
    }
    while (!refresh.IsOver() && Time::time() - start < kGiveUpSeconds)
        co_yield nullptr;
    // Looked up again because frames have passed since the start. _currentBalance becomes the base
    // from which DoPurchase counts up.
    if (auto now = RemoteDataMgr::_inst(); now && now->_player) {
        _currentBalance = now->_player->gems;
        if (_currentBalanceText)
            _currentBalanceText->SetText(std::to_string(_currentBalance));
    }
}

// ---- purchases

void PurchasingMgr::Buy(const std::string& productId)
{
    if (_iapSystemStatus != IAPStatus::Ready) {
        OneButton("GD_TITLE_SORRY", "GD_MSG_PURCHASING_UNAVAILABLE");
        return;
    }
    if (!_purchaseSequence.IsOver()) {
        Log::Error(kLog, "previous purchase is in progress");
        return;
    }
    _purchaseSequence = CoroutineMgr::StartCoroutine(DoPurchase(productId));
}

Routine PurchasingMgr::DoPurchase(std::string productId)
{
    AnalyticsMgr::LogGenericEvent(1, "iap", "start", productId);
    Ref<PurchasingMgr> self = RefOf(*this);
    auto completed = std::make_shared<bool>(false);
    CoroutineHandle me = CoroutineMgr::Current();
    CoroutineMgr::RegisterCleanup(Cleanup([self, completed, productId, me] {
        LoadingUI::HideLoadingUI();
        // Every end before the refreshed balance is in counts here: failure, cancel, timeout and
        // an early stop.
        if (!*completed)
            AnalyticsMgr::LogGenericEvent(1, "iap", "canceld", productId);
        if (!self)
            return;
        self->_purchaseHandle = nullptr;
        if (self->_purchaseSequence == me) {
            // Cleared before ShowPendingPurchase, which would otherwise see a sequence in progress
            // and leave the queue alone.
            self->_purchaseSequence = nullptr;
            // However the purchase ended, an award that arrived meanwhile is shown now.
            self->ShowPendingPurchase(false);
        }
    }));
    co_yield nullptr;
    LoadingUI::ShowLoadingUI();
    // Reset before MakePurchase, as the result of the previous purchase is still stored and would
    // end the wait below at once.
    _purchaseResult = PurchaseResult::Processing;
    CustomPurchaseInfo info{"", "Store"};
    _purchaseHandle = TrovixIAPManager::MakePurchase(productId, &info);
    if (!_purchaseHandle || (_purchaseHandle->Status() & FailureState) != 0)
        co_return;
    const float madeAt = Time::time();
    while (_purchaseResult == PurchaseResult::Processing) {
        if (Time::time() - madeAt > kPurchaseTimeout) {
            // The overlay gives way to the dialog and is then shown again, since the clean-up
            // hides it once more on the way out.
            LoadingUI::HideLoadingUI();
            co_yield OneButton("GD_TITLE_SORRY", "GD_MSG_PURCHASE_TIMEOUT");
            LoadingUI::ShowLoadingUI();
            co_return;
        }
        co_yield nullptr;
    }
    if (_purchaseResult == PurchaseResult::Failure)
        co_return;
    auto data = RemoteDataMgr::_inst();
    CoroutineHandle refresh = data ? data->RefreshPlayer() : CoroutineHandle();
    if (_popupAmount) {
        const int64_t amount = AmountOf(*_purchaseHandle);
        _popupAmount->SetText(GetIAPOffer(_purchaseHandle->FullProductId()) ? "x " + std::to_string(amount) : "");
    }
    // The count-up of a store purchase runs in the store's own balance text, so the popup's
    // balance is hidden here; DoShowPendingPurchase uses the popup's balance instead.
    if (_popupBalanceGO)
        _popupBalanceGO->SetActive(false);
    if (_popupGO)
        _popupGO->SetActive(true);
    ShownThisRun().push_back(_purchaseHandle->TransactionId());
    _isClicked = false;
    LoadingUI::HideLoadingUI();
    while (!_isClicked)
        co_yield nullptr;
    LoadingUI::ShowLoadingUI();
    // The clock starts after the click, so time spent on the popup does not count against the
    // refresh.
    const float waitStart = Time::time();
    while (!refresh.IsOver()) {
        if (Time::time() - waitStart > kPurchaseTimeout) {
            LoadingUI::HideLoadingUI();
            co_yield OneButton("GD_TITLE_NETWORK_ERROR", "GD_MSG_NETWORK_ERROR");
            LoadingUI::ShowLoadingUI();
            co_return;
        }
        co_yield nullptr;
    }
    AnalyticsMgr::LogGenericEvent(1, "iap", "complete", productId);
    *completed = true;
    const int64_t balance = PlayerGems();
    // Taken before _currentBalance is overwritten: going from 500 to 620 logs a change of 120.
    AnalyticsMgr::LogBalanceChange("gems", balance - _currentBalance, "gem_store", "purchase");
    if (balance >= 0) {
        const int64_t old = _currentBalance;
        _currentBalance = balance;
        co_yield DoCountUp(_currentBalanceText, old, balance);
    }
}

const std::vector<std::string>& PurchasingMgr::AwardsShownThisRun()
{
    return ShownThisRun();
}

int64_t PurchasingMgr::CountUpStep(int64_t remaining)
{
    // Takes the largest step that fits, so the count slows near the end and lands exactly: 1500
    // left goes 1352, 135, 13 and is done in three frames.
    for (int64_t step : {112347, 13124, 1352, 135, 13})
        if (step <= remaining)
            return step;
    return 1;
}

Routine PurchasingMgr::DoCountUp(Ref<Text> text, int64_t start, int64_t end)
{
    while (start < end) {
        start += CountUpStep(end - start);
        if (text)
            text->SetText(std::to_string(start));
        co_yield nullptr;
    }
}

void PurchasingMgr::GemPackPurchaseHandler(const PurchaseHandlePtr& purchase)
{
    TrovixIAPManager::ConsumePurchase(purchase, nullptr);
    // The purchase that DoPurchase waits for is only flagged here, and recorded as thanked so that
    // another handle of it shows no second popup. A late success, arriving after the clean-up
    // dropped _purchaseHandle, takes the other branch and is queued.
    if (purchase == _purchaseHandle) {
        if (purchase->HasTransactionId())
            ThankedThisRun().insert(purchase->TransactionId());
        _purchaseResult = PurchaseResult::Success;
    } else if (FirstThanks(*purchase)) {
        _pendingToShow.push_back(purchase);
        ShowPendingPurchase(false);
    }
    RefreshLocalMessages();
}

void PurchasingMgr::GemPackErrorHandler(const PurchaseHandlePtr& purchase)
{
    AnalyticsMgr::LogGenericEvent(1, "iap", "error", purchase->FullProductId(), ToString(purchase->Status()));
    Log::Error(kLog, "error: {} : {}", purchase->FullProductId(), ToString(purchase->Status()));
    // A failed retry is ended at once rather than left to its timeout; other failures are only
    // logged and reflected in the inbox messages.
    if (purchase == _purchaseHandle)
        _purchaseResult = PurchaseResult::Failure;
    else if (!_recoveringTrasanctionId.empty() && purchase->TransactionId() == _recoveringTrasanctionId)
        EndRetry(_recoveringTrasanctionId);
    RefreshLocalMessages();
}

// ---- queued awards

void PurchasingMgr::ShowPendingPurchase(bool ignoreSequence)
{
    // A running sequence leaves the queue as it is; its clean-up calls here again when it ends.
    if (_pendingToShow.empty() || (!ignoreSequence && !_purchaseSequence.IsOver()))
        return;
    _purchaseSequence = CoroutineMgr::StartCoroutine(DoShowPendingPurchase());
}

Routine PurchasingMgr::DoShowPendingPurchase()
{
    Ref<PurchasingMgr> self = RefOf(*this);
    CoroutineHandle me = CoroutineMgr::Current();
    PurchaseHandlePtr purchase = _pendingToShow.front();
    _pendingToShow.pop_front();
    const bool retried = !_recoveringTrasanctionId.empty() && purchase->TransactionId() == _recoveringTrasanctionId;
    // A retried purchase already has the overlay of RetryPurchase, which EndRetry hides, so this
    // routine shows and hides one of its own only otherwise.
    auto overlay = std::make_shared<bool>(!retried);
    CoroutineMgr::RegisterCleanup(Cleanup([self, me, overlay] {
        if (*overlay)
            LoadingUI::HideLoadingUI();
        // If the next award was started at the end of this routine, _purchaseSequence no longer
        // equals me and the clean-up leaves it alone.
        if (self && self->_purchaseSequence == me) {
            self->_purchaseSequence = nullptr;
            self->ShowPendingPurchase(false);
        }
    }));
    if (*overlay)
        LoadingUI::ShowLoadingUI();
    auto data = RemoteDataMgr::_inst();
    CoroutineHandle refresh = data ? data->RefreshPlayer() : CoroutineHandle();
    const float start = Time::time();
    while (!refresh.IsOver()) {
        if (Time::time() - start > kPurchaseTimeout) {
            co_yield OneButton("GD_TITLE_NETWORK_ERROR", "GD_MSG_NETWORK_ERROR");
            co_return;
        }
        co_yield nullptr;
    }
    const int64_t amount = AmountOf(*purchase);
    const int64_t balance = PlayerGems();
    if (_popupAmount)
        _popupAmount->SetText(amount > 0 ? "x " + std::to_string(amount) : "");
    if (_popupBalanceGO)
        _popupBalanceGO->SetActive(true);
    if (_popupGO)
        _popupGO->SetActive(true);
    ShownThisRun().push_back(purchase->TransactionId());
    if (balance <= 0) {
        if (_popupBalanceText)
            _popupBalanceText->SetText("");
    } else {
        _currentBalance = balance;
        // Counts from the balance before the award: with 620 now and 120 awarded it runs from 500
        // to 620. It is a separate routine, so this one goes on without waiting for it.
        CoroutineMgr::StartCoroutine(DoCountUp(_popupBalanceText, balance - amount, balance));
        if (_currentBalanceText)
            _currentBalanceText->SetText(std::to_string(balance));
    }
    if (retried) {
        // Copied first because EndRetry drops the callback. An exception from it is caught and
        // logged, so the message refresh and the next award still get their turn.
        std::function<void()> onEnd = _onEndOfRecovery;
        EndRetry(purchase->TransactionId());
        if (onEnd) {
            try {
                onEnd();
            } catch (...) {
                Log::CurrentException(kLog, "the end of a retried purchase");
            }
        }
    }
    RefreshLocalMessages();
    if (_purchaseSequence == me && !_pendingToShow.empty())
        _purchaseSequence = CoroutineMgr::StartCoroutine(DoShowPendingPurchase());
}

// ---- retries from the inbox

void PurchasingMgr::RetryPurchase(const std::string& transactionId, std::function<void()> onEnd)
{
    if (_iapSystemStatus != IAPStatus::Ready) {
        OneButton("GD_TITLE_SORRY", "GD_MSG_PURCHASING_UNAVAILABLE");
        return;
    }
    // One recovery at a time, and none during a purchase or an award popup; the call is then
    // dropped without a dialog.
    if (!_purchaseSequence.IsOver() || !_recoveringTrasanctionId.empty())
        return;
    // Set before RetryPurchases, since handlers may run inside that call and recognise the retry
    // by this id.
    _recoveringTrasanctionId = transactionId;
    _onEndOfRecovery = std::move(onEnd);
    _retryOverlay = true;
    LoadingUI::ShowLoadingUI();
    TrovixIAPSyncNamespace::RetryPurchases(&transactionId);
    PurchaseHandlePtr handle = PurchaseHandleRegistry::FindPurchaseHandle(transactionId);
    if (_recoveringTrasanctionId != transactionId)
        return; // it ended already
    if (!handle || !handle->IsWaitable()) {
        EndRetry(transactionId);
        return;
    }
    CoroutineMgr::StartCoroutine(DoWatchRetry(transactionId));
}

Routine PurchasingMgr::DoWatchRetry(std::string transactionId)
{
    const float start = Time::time();
    // Stops when EndRetry has cleared the id or after 30 seconds; in the first case the call below
    // finds no match and does nothing.
    while (_recoveringTrasanctionId == transactionId && Time::time() - start < kPurchaseTimeout)
        co_yield nullptr;
    EndRetry(transactionId);
}

void PurchasingMgr::EndRetry(const std::string& transactionId)
{
    // The argument may be _recoveringTrasanctionId itself, as in GemPackErrorHandler, so it must
    // not be read after the clear.
    if (_recoveringTrasanctionId != transactionId)
        return;
    _recoveringTrasanctionId.clear();
    _onEndOfRecovery = nullptr;
    if (std::exchange(_retryOverlay, false))
        LoadingUI::HideLoadingUI();
}

// ---- inbox messages

void PurchasingMgr::RefreshLocalMessages()
{
    _localMessages.clear();
    auto inbox = Inbox::Inst();
    // Old messages go before the records are walked, so repeated refreshes do not pile up
    // duplicates. _localMessages is rebuilt even when there is no inbox.
    if (inbox)
        inbox->RemoveLocalMessageByCategory("iap");
    auto ns = TrovixIAPSyncNamespace::Inst();
    if (!ns)
        return;
    for (const auto& [id, record] : ns->GetPurchases(TransactionFilter::Pending)) {
        const TransactionStatus status = record->StatusData();
        // No failure bit set means the purchase is still being processed; FailedToAward has its
        // own text, and the other failure states share the last one.
        const char* key = (status & FailureState) == 0 ? "MSG_IAP_CONTENT_PROCESSING"
                          : status == FailedToAward    ? "MSG_IAP_CONTENT_TROUBLE_GRANTING"
                                                       : "MSG_IAP_CONTENT_TROUBLE_PROCESSING";
        PendingMessage message;
        message.transactionId = id;
        message.content = FormatArgs(Localizer::Get(key), {id});
        if (ProductHandlePtr product = TrovixIAPManager::GetProduct(record->productId->Data()))
            message.subject = FormatArgs(Localizer::Get("MSG_IAP_SUBJECT_DELAYED"), {product->DisplayName()});
        if (inbox) {
            auto model = std::make_shared<MessageModel>();
            model->subject = message.subject;
            model->content = message.content;
            model->action = "Retry";
            auto data = std::make_shared<MessageEntry::Data>();
            data->_messageData = model;
            data->_catgory = "iap";
            // Keeps its own copy of the id because the message outlives this loop, and looks the
            // store up when the action runs, in case it is gone by then.
            data->_actionOverwrite = [transactionId = id](const MessageEntry::DataPtr&) {
                if (auto store = PurchasingMgr::_inst())
                    store->RetryPurchase(transactionId, nullptr);
            };
            inbox->AddLocalMesasge(data);
        }
        _localMessages.push_back(std::move(message));
    }
}

// ---- amounts

std::string PriceHelper::AbbreviatePrice(int64_t amount)
{
    auto grouped = [](int64_t n) {
        std::string digits = std::to_string(n < 0 ? -n : n), out;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0)
                out += ',';
            out += digits[i];
        }
        return n < 0 ? "-" + out : out;
    };
    // Negative amounts take this branch too and are written out in full, so -25000 gives
    // "-25,000".
    if (amount < 10000)
        return grouped(amount);
    // Rounds half up: 12499 gives "12K", 12500 gives "13K", and 9999999 still gives "10,000K".
    if (amount < 10'000'000)
        return grouped((amount + 500) / 1000) + "K";
    if (amount < 10'000'000'000)
        return grouped((amount + 500000) / 1000000) + "M";
    // Rounds by the remainder instead of adding half a billion first, which could overflow near
    // the top of int64_t.
    const int64_t billions = amount / 1000000000 + (amount % 1000000000 >= 500000000 ? 1 : 0);
    return grouped(billions) + "B";
}

} // namespace zb
