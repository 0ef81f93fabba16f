#pragma once
/// The store's purchase package as the purchase layer sees it: a catalogue of products that the
/// store initialises from definitions, purchases started by product, and a listener that hears of
/// delivered and failed purchases. A delivered purchase stays unconfirmed at the store until the
/// game confirms it by its transaction id; the store delivers unconfirmed purchases again (at the
/// next initialisation, as a real store does). Products are shared objects whose identity lasts for
/// the controller's life: a delivery writes its transaction id and receipt into the product it
/// concerns, so what a product holds is only ever the latest delivery's.
/// Main thread only: the package calls the listener on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zb {

enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct StoreProductDefinition {
    std::string id;              ///< the catalogue id
    std::string storeSpecificId; ///< the id the store knows
    StoreProductType type = StoreProductType::Consumable;
};

/// What the store shows of a product: localised texts and the price in its currency.
struct StoreProductMetadata {
    std::string localizedTitle;
    std::string localizedPriceString;
    double localizedPrice = 0;
    std::string isoCurrencyCode;
};

/// One product of the store's catalogue. The transaction id and receipt are those of the last
/// purchase of it that the store delivered, empty before any.
class StoreProduct {
public:
    StoreProductDefinition definition;
    std::shared_ptr<const StoreProductMetadata> metadata; ///< null when the store gave none
    bool availableToPurchase = true;
    std::string transactionID;
    std::string receipt;
};
using StoreProductPtr = std::shared_ptr<StoreProduct>;

/// Why the store could not initialise.
enum class StoreInitFailure { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
/// Why a purchase failed; the store may report other numbers too.
enum class StorePurchaseFailure {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7
};
/// The game's answer to a delivered purchase: done with it, or confirm it later.
enum class StoreProcessingResult { Complete, Pending };

class StoreController {
public:
    virtual ~StoreController() = default;
    virtual std::vector<StoreProductPtr> AllProducts() const = 0;
    /// The product of that catalogue id, or null.
    virtual StoreProductPtr WithID(const std::string& id) const = 0;
    /// Adds or refreshes products; exactly one of the two callbacks runs later.
    virtual void FetchAdditionalProducts(std::vector<StoreProductDefinition> definitions,
                                         std::function<void()> onSuccess,
                                         std::function<void(StoreInitFailure)> onFailure) = 0;
    /// Starts the store's purchase dialog; the outcome reaches the listener later.
    virtual void InitiatePurchase(const StoreProductPtr& product, const std::string& payload) = 0;
    /// Confirms one delivered purchase of the product, named by its transaction id: the store forgets
    /// that transaction and delivers it no more. Other purchases of the product stay as they are.
    virtual void ConfirmPendingPurchase(const StoreProductPtr& product, const std::string& transactionId) = 0;
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller) = 0;
    virtual void OnInitializeFailed(StoreInitFailure reason) = 0;
    /// A purchase to process: the product carries its transaction id and receipt.
    virtual StoreProcessingResult ProcessPurchase(const StoreProductPtr& product) = 0;
    /// `reason` is a StorePurchaseFailure's number or another one.
    virtual void OnPurchaseFailed(const StoreProductPtr& product, int reason) = 0;
};

class StorePackage {
public:
    virtual ~StorePackage() = default;
    /// Starts initialisation with the catalogue; the listener (not owned, kept until the package is
    /// destroyed or initialised again) hears the outcome later, then the unconfirmed purchases.
    virtual void Initialize(StoreListener* listener, std::vector<StoreProductDefinition> definitions) = 0;
    /// Whether the device has a network; read before a purchase.
    virtual bool IsNetworkReachable() const = 0;
};

/// The package of this run, or null before the app installed one (not owned).
StorePackage* InstalledStorePackage();
void InstallStorePackage(StorePackage* package);

} // namespace zb
