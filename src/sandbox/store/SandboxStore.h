#pragma once
/// SandboxStore: the desktop's store. Nothing is charged: a purchase asks the player on a sheet
/// (product, price, Buy, Cancel) and a Buy issues a transaction id and a receipt signed with the
/// store's key, which the game server checks. Delivered purchases stay in the store's own file until
/// the game confirms them and are delivered again after the next initialisation, as a real store
/// does. Tests script the answers: each failure reason, a delay, a double delivery, a failed
/// initialisation and no network. Main thread only; its timers run in the store pump's frames.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "platform/store/StorePackage.h"

namespace zb::sandbox {

/// One product the store sells.
struct SandboxProduct {
    std::string id;
    std::string title;
    int cents = 0;
};

class SandboxStore final : public StorePackage, public StoreController {
public:
    struct Options {
        std::filesystem::path file; ///< the unconfirmed purchases; empty keeps them in memory only
        std::string receiptKey;
        std::vector<SandboxProduct> catalogue;
    };
    /// What the sheet shows; `answer(true)` buys, `answer(false)` cancels.
    struct SheetRequest {
        std::string productTitle;
        std::string price;
    };
    using Presenter = std::function<void(const SheetRequest&, std::function<void(bool buy)> answer)>;

    /// How the store answers the next purchase instead of asking on the sheet.
    struct Script {
        enum class Answer { Buy, Cancel, Fail } answer = Answer::Buy;
        int failureReason = 7;     ///< for Fail
        float delaySeconds = 0;    ///< before the answer reaches the game
        bool deliverTwice = false; ///< the delivery comes twice in a row
    };

    explicit SandboxStore(Options options);
    ~SandboxStore() override;

    /// The store of this run, or null.
    static SandboxStore* Active();
    void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }
    void ScriptNext(Script script) { _scripts.push_back(script); }
    void SetInitFailure(std::optional<StoreInitFailure> failure) { _initFailure = failure; }
    void SetNetworkReachable(bool reachable) { _online = reachable; }
    /// Hears of each purchase the store charges for, once it is kept and before it is delivered.
    using ChargeListener = std::function<void(const std::string& productId, const std::string& transactionId)>;
    void SetChargeListener(ChargeListener listener) { _onCharged = std::move(listener); }
    /// Transaction ids delivered and not yet confirmed, oldest first.
    std::vector<std::string> Unconfirmed() const;
    /// Signs a receipt's fields as the store does.
    static std::string Sign(const std::string& key, const std::string& orderId, const std::string& productId,
                            int64_t purchaseTime);
    /// The sheet's price text of a product: "$0.99".
    static std::string PriceText(int cents);

    /// Runs what is due; the store pump calls it each frame.
    void Pump();

    // StorePackage
    void Initialize(StoreListener* listener, std::vector<StoreProductDefinition> definitions) override;
    bool IsNetworkReachable() const override { return _online; }
    // StoreController
    std::vector<StoreProductPtr> AllProducts() const override { return _products; }
    StoreProductPtr WithID(const std::string& id) const override;
    void FetchAdditionalProducts(std::vector<StoreProductDefinition> definitions, std::function<void()> onSuccess,
                                 std::function<void(StoreInitFailure)> onFailure) override;
    void InitiatePurchase(const StoreProductPtr& product, const std::string& payload) override;
    void ConfirmPendingPurchase(const StoreProductPtr& product, const std::string& transactionId) override;

private:
    struct Pending {
        std::string productId, transactionId, receipt;
    };
    void Later(float seconds, std::function<void()> action);
    void AddProducts(const std::vector<StoreProductDefinition>& definitions);
    void Answer(StoreProductPtr product, Script script);
    void Deliver(const StoreProductPtr& product, const Pending& purchase);
    std::string NewTransactionId();
    void Load();
    void Save() const;

    Options _options;
    Presenter _presenter;
    ChargeListener _onCharged;
    StoreListener* _listener = nullptr;
    std::vector<StoreProductPtr> _products;
    std::vector<Pending> _unconfirmed;
    std::deque<Script> _scripts;
    std::optional<StoreInitFailure> _initFailure;
    bool _online = true;
    bool _sheetOpen = false;
    struct Timer {
        double due;
        std::function<void()> action;
    };
    std::vector<Timer> _timers;
};

/// Runs the active sandbox store's timers once a frame.
class StorePump final : public EngineSystem {
public:
    void OnUpdate() override
    {
        if (SandboxStore* store = SandboxStore::Active())
            store->Pump();
    }
};

} // namespace zb::sandbox
