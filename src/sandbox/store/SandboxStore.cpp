/*
 * Simulates an in-app purchase store within the process. Initialisation, product fetches and
 * purchase results are queued with Later and run by Pump, so the game is answered from a later
 * frame and not from inside its own request. A purchase passes from InitiatePurchase, through a
 * script or the sheet, to Answer, which records it in _unconfirmed, saves the list and hands it to
 * the listener through Deliver. ConfirmPendingPurchase drops the entry; what remains is read back
 * by Load and delivered again by Initialize. Initialize must come before any purchase, because it
 * sets the listener that receives the results.
 */
#include "sandbox/store/SandboxStore.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Hmac.h"
#include "platform/Log.h"

namespace zb::sandbox {
namespace {

constexpr const char* kLog = "store";
SandboxStore* s_active = nullptr;

} // namespace

// The store constructed last becomes the active one, with its kept purchases already loaded.
SandboxStore::SandboxStore(Options options) : _options(std::move(options))
{
    Load();
    s_active = this;
}

SandboxStore::~SandboxStore()
{
    // A newer store may have taken over s_active; destroying the older one must not clear it.
    if (s_active == this)
        s_active = nullptr;
}

SandboxStore* SandboxStore::Active()
{
    return s_active;
}

// The checker has to rebuild exactly this text: the three fields in this order, joined by
// newlines, with the time in decimal milliseconds.
std::string SandboxStore::Sign(const std::string& key, const std::string& orderId, const std::string& productId,
                               int64_t purchaseTime)
{
    return HmacSha256Hex(key, orderId + "\n" + productId + "\n" + std::to_string(purchaseTime));
}

// The cents are padded to two digits: 1205 gives 12 and 5, printed as "$12.05" and not "$12.5".
std::string SandboxStore::PriceText(int cents)
{
    return fmt::format("${}.{:02}", cents / 100, cents % 100);
}

std::vector<std::string> SandboxStore::Unconfirmed() const
{
    std::vector<std::string> ids;
    for (const auto& u : _unconfirmed)
        ids.push_back(u.transactionId);
    return ids;
}

void SandboxStore::Later(float seconds, std::function<void()> action)
{
    _timers.push_back({Time::timeAsDouble() + double(seconds), std::move(action)});
}

// Due timers are moved out of _timers before any of them runs, because an action may call Later
// and so change the vector under the loop. An action queued meanwhile waits for the next Pump,
// even with a delay of 0. Timers due together run in the order they were queued, not by due time.
void SandboxStore::Pump()
{
    const double now = Time::timeAsDouble();
    std::vector<Timer> due;
    for (auto it = _timers.begin(); it != _timers.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
    for (Timer& t : due) {
        // An exception ends only its own action; the remaining due timers have already left
        // _timers and would be lost if it escaped.
        try {
            t.action();
        } catch (...) {
            Log::CurrentException(kLog, "a store callback");
        }
    }
}

void SandboxStore::AddProducts(const std::vector<StoreProductDefinition>& definitions)
{
    for (const StoreProductDefinition& def : definitions) {
        // A known id is updated in place, so pointers the game already holds see the new data and
        // no duplicate is listed.
        StoreProductPtr product = WithID(def.id);
        if (!product) {
            product = std::make_shared<StoreProduct>();
            _products.push_back(product);
        }
        product->definition = def;
        // A product stays listed but unavailable unless the catalogue sells its store-specific id.
        product->availableToPurchase = false;
        for (const SandboxProduct& sold : _options.catalogue)
            if (sold.id == def.storeSpecificId) {
                auto metadata = std::make_shared<StoreProductMetadata>();
                metadata->localizedTitle = sold.title + " (Zorbenna)";
                metadata->localizedPriceString = PriceText(sold.cents);
                metadata->localizedPrice = sold.cents / 100.0;
                metadata->isoCurrencyCode = "USD";
                product->metadata = metadata;
                product->availableToPurchase = true;
            }
    }
}

void SandboxStore::Initialize(StoreListener* listener, std::vector<StoreProductDefinition> definitions)
{
    _listener = listener;
    // _initFailure is read when the timer runs, so a failure set after this call but before the
    // next Pump still counts.
    Later(0, [this, definitions = std::move(definitions)] {
        if (_initFailure) {
            _listener->OnInitializeFailed(*_initFailure);
            return;
        }
        AddProducts(definitions);
        if (_products.empty()) {
            _listener->OnInitializeFailed(StoreInitFailure::NoProductsAvailable);
            return;
        }
        _listener->OnInitialized(*this);
        // What was delivered and never confirmed comes again, as a real store does.
        for (const auto& purchase : std::vector(_unconfirmed))
            if (StoreProductPtr product = WithID(purchase.productId))
                Deliver(product, purchase);
    });
}

StoreProductPtr SandboxStore::WithID(const std::string& id) const
{
    for (const StoreProductPtr& p : _products)
        if (p->definition.id == id)
            return p;
    return nullptr;
}

void SandboxStore::FetchAdditionalProducts(std::vector<StoreProductDefinition> definitions,
                                           std::function<void()> onSuccess,
                                           std::function<void(StoreInitFailure)> onFailure)
{
    Later(0, [this, definitions = std::move(definitions), onSuccess, onFailure] {
        // The network state counts at the time of the answer, not of the request. Either callback
        // may be empty.
        if (!_online) {
            if (onFailure)
                onFailure(StoreInitFailure::PurchasingUnavailable);
            return;
        }
        AddProducts(definitions);
        if (onSuccess)
            onSuccess();
    });
}

void SandboxStore::InitiatePurchase(const StoreProductPtr& product, const std::string&)
{
    // Scripts go first, one per purchase in the order given, and need no presenter.
    if (!_scripts.empty()) {
        Script script = _scripts.front();
        _scripts.pop_front();
        Later(script.delaySeconds, [this, product, script] { Answer(product, script); });
        return;
    }
    if (_sheetOpen || !_presenter) {
        // A second sheet never opens over the first; without a sheet nothing can be asked.
        Later(0, [this, product, reason = _sheetOpen ? 1 : 0] { _listener->OnPurchaseFailed(product, reason); });
        return;
    }
    // Set before the presenter runs, so that one answering at once leaves the flag false. The
    // presenter has to answer eventually, or later unscripted purchases keep failing, and the
    // store must outlive the open sheet, as the callback holds a plain this.
    _sheetOpen = true;
    const std::string title = product->metadata ? product->metadata->localizedTitle : product->definition.id;
    // Cuts the suffix that AddProducts appended. Searching from the end keeps brackets of the
    // title's own: "Gems (Big)" plus the suffix gives "Gems (Big)" again. Without " (" the whole
    // text is kept.
    SheetRequest request{title.substr(0, title.rfind(" (")),
                         product->metadata ? product->metadata->localizedPriceString : ""};
    _presenter(request, [this, product](bool buy) {
        _sheetOpen = false;
        Script script;
        script.answer = buy ? Script::Answer::Buy : Script::Answer::Cancel;
        Later(0, [this, product, script] { Answer(product, script); });
    });
}

void SandboxStore::Answer(StoreProductPtr product, Script script)
{
    if (!_listener)
        return;
    if (script.answer == Script::Answer::Cancel) {
        _listener->OnPurchaseFailed(product, int(StorePurchaseFailure::UserCancelled));
        return;
    }
    if (script.answer == Script::Answer::Fail) {
        _listener->OnPurchaseFailed(product, script.failureReason);
        return;
    }
    const int64_t time = Clock::Current().UnixMillis();
    const std::string id = NewTransactionId();
    nlohmann::json receipt = {{"orderId", id},
                              {"productId", product->definition.storeSpecificId},
                              {"purchaseTime", time},
                              {"signature", Sign(_options.receiptKey, id, product->definition.storeSpecificId, time)}};
    // The entry keeps the game's product id, which WithID looks up on redelivery, while the
    // receipt carries the store-specific one.
    Pending purchase{product->definition.id, id, receipt.dump()};
    // The store keeps the purchase before it tells anyone, so a crash cannot lose a paid one.
    _unconfirmed.push_back(purchase);
    Save();
    if (_onCharged)
        _onCharged(purchase.productId, purchase.transactionId);
    Deliver(product, purchase);
    // The second delivery repeats the same transaction id and receipt, even if the first was
    // confirmed, so the listener must recognise the repeat.
    if (script.deliverTwice)
        Deliver(product, purchase);
}

void SandboxStore::Deliver(const StoreProductPtr& product, const Pending& purchase)
{
    // The product object is shared, so these fields describe its latest delivery only. A result
    // other than Complete leaves the purchase kept until the game confirms it.
    product->transactionID = purchase.transactionId;
    product->receipt = purchase.receipt;
    if (_listener->ProcessPurchase(product) == StoreProcessingResult::Complete)
        ConfirmPendingPurchase(product, purchase.transactionId);
}

void SandboxStore::ConfirmPendingPurchase(const StoreProductPtr&, const std::string& id)
{
    // Only the transaction id decides. An unknown or already confirmed id changes nothing and
    // skips the write.
    const size_t before = _unconfirmed.size();
    std::erase_if(_unconfirmed, [&](const auto& u) { return u.transactionId == id; });
    if (_unconfirmed.size() != before)
        Save();
}

std::string SandboxStore::NewTransactionId()
{
    return fmt::format("SBX.{:016x}", Random::Bits());
}

void SandboxStore::Load()
{
    if (_options.file.empty())
        return;
    const auto text = Files::ReadKept(_options.file, 4 << 20, kLog); // a few purchases take a few kilobytes
    if (!text)
        return;
    try {
        nlohmann::json all = nlohmann::json::parse(*text);
        for (const auto& j : all.at("unconfirmed"))
            _unconfirmed.push_back({j.at("productId").get<std::string>(), j.at("transactionId").get<std::string>(),
                                    j.at("receipt").get<std::string>()});
    } catch (const std::exception& e) {
        // Entries read before the error are dropped too: the file loads whole or not at all.
        _unconfirmed.clear();
        Files::SetAside(_options.file, kLog, fmt::format("holds no purchases that can be read ({})", e.what()));
    }
}

void SandboxStore::Save() const
{
    if (_options.file.empty())
        return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& u : _unconfirmed)
        list.push_back({{"productId", u.productId}, {"transactionId", u.transactionId}, {"receipt", u.receipt}});
    // The list goes to a temporary file that then replaces the real one, so an interrupted or
    // failed write leaves the previous list intact. The inner block closes the stream before the
    // rename.
    const std::filesystem::path temp = _options.file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"unconfirmed", list}}.dump(1);
        if (!out.flush()) {
            Log::Error(kLog, "the store cannot write {}", temp.string());
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, _options.file, error);
    if (error)
        Log::Error(kLog, "the store cannot write {}: {}", _options.file.string(), error.message());
}

} // namespace zb::sandbox
