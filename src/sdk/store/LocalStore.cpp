/*
 * Plays a shop inside the process: a script decides how initialisation and purchases end, and the
 * listener hears of it on later frames. `After` queues the work and `OnFrame` runs it, so nothing
 * moves on unless `OnFrame` keeps being called. A paid purchase is saved before it is delivered
 * and stays in `_pending` until its token is confirmed. Whatever is still pending in the state
 * file is loaded by the constructor and delivered again after a successful initialisation.
 */
#include "sdk/store/LocalStore.h"

#include "sdk/store/Receipt.h"

#include "engine/files/DataFile.h"
#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

namespace sdk {
namespace {

constexpr const char *kOwner = "LocalStore";

using nlohmann::json;

// Two 64-bit values, each padded to 16 hex digits, give a token of 32 characters, which fits the
// buffer with its terminator. The generator is static, so it is seeded once and successive tokens
// continue one sequence.
std::string NewToken() {
    static std::mt19937_64 random{std::random_device{}() ^
                                  static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    char text[40];
    std::snprintf(text, sizeof(text), "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    return text;
}

std::string UtcNowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string StoreErrorCode(PurchaseFailureReason reason) {
    return "LOCAL_" + std::string(ReasonName(reason));
}

} // namespace

LocalStore::LocalStore(LocalStoreSettings settings) : _settings(std::move(settings)) {
    LoadState();
}

// --- The service ---

ProductCatalog LocalStore::LoadDefaultCatalog() const {
    std::vector<std::string> errors;
    ProductCatalog catalog = ProductCatalog::ReadFile(_settings.catalogPath, errors);
    for (const std::string &error : errors)
        engine::Log::Error(kOwner, error);
    return catalog;
}

void LocalStore::Initialize(IStoreListener &listener, const ConfigurationBuilder &configuration) {
    ++_initializeCalls;
    // The listener is not owned. It must call `Detach` before it goes away, because queued work
    // reaches it through this pointer.
    _listener = &listener;
    _configuration = configuration;
    After(_settings.script.initFrames, [this] { ResolveInitialisation(); });
}

void LocalStore::InitializeOnlineServices(const std::string &environmentName, std::function<void()> onSuccess,
                                          std::function<void(const std::string &)> onFailure) {
    (void)onFailure; // nothing fails without a network
    engine::Log::Info(kOwner, "online services environment = " + environmentName);
    After(1, [onSuccess = std::move(onSuccess)] {
        if (onSuccess)
            onSuccess();
    });
}

void LocalStore::Detach(IStoreListener &listener) {
    // Only the current listener can clear the pointer, so a late call from an earlier one leaves
    // its successor attached.
    if (_listener == &listener)
        _listener = nullptr;
}

void LocalStore::ResolveInitialisation() {
    if (_listener == nullptr)
        return;
    const StoreScript &script = _settings.script;
    // A negative count fails every attempt. With a count of 2, the first two attempts fail and the
    // third goes on; the tally is kept for the life of this object.
    if (script.initFailures < 0 || _failedInitialisations < script.initFailures) {
        ++_failedInitialisations;
        if (!script.initFailureMessage.empty())
            _listener->OnInitializeFailed(script.initFailureReason, script.initFailureMessage);
        else
            _listener->OnInitializeFailed(script.initFailureReason);
        return;
    }
    if (_configuration.Products().empty()) {
        _listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        return;
    }
    BuildProducts(LoadDefaultCatalog());
    // Set before the callback, so that a listener may start a purchase from inside `OnInitialized`
    // without having it turned down as unavailable.
    _isInitialized = true;
    IStoreListener *listener = _listener;
    listener->OnInitialized(*this, StoreExtensions{this, this, this});
    // The callback may have detached the listener or put another in its place. Going on would
    // deliver purchases to nobody, or to one that has not been initialised yet.
    if (_listener != listener)
        return;
    Redeliver();
    OfferPromotion();
}

void LocalStore::BuildProducts(const ProductCatalog &catalog) {
    // This destroys the old products, so pointers obtained earlier from `AllProducts` or `WithID`
    // do not survive another initialisation.
    _products.clear();
    for (const ProductDefinition &definition : _configuration.Products()) {
        auto product = std::make_unique<Product>();
        product->definition = definition;
        if (const ProductCatalogItem *item = catalog.Find(definition.id)) {
            product->metadata.localizedPriceString = item->priceText;
            product->metadata.localizedPrice = item->price;
        } else {
            // A configured product that the catalog lacks stays in the list, but
            // `InitiatePurchase` then fails it as unavailable.
            product->availableToPurchase = false;
        }
        _products.push_back(std::move(product));
    }
}

void LocalStore::Redeliver() {
    // Works on a copy, because a delivery answered with Complete erases its entry from `_pending`
    // during the loop.
    const std::vector<PendingPurchase> pending = _pending;
    if (!pending.empty())
        engine::Log::Info(kOwner, "redelivers " + std::to_string(pending.size()) + " pending purchase(s)");
    for (const PendingPurchase &purchase : pending) {
        // Tested on every pass, since the listener may detach while handling the purchase before.
        if (_listener == nullptr)
            return;
        Product *product = WithID(purchase.productId);
        if (product == nullptr) {
            engine::Log::Warning(kOwner, "pending purchase of " + purchase.productId +
                                             " is not in the configuration; it stays pending");
            continue;
        }
        Deliver(*product, purchase);
    }
}

void LocalStore::OfferPromotion() {
    const std::string &id = _settings.script.promotedProduct;
    if (id.empty() || _promotionOffered || _listener == nullptr)
        return;
    Product *product = WithID(id);
    if (product == nullptr) {
        engine::Log::Warning(kOwner, "promoted product " + id + " is not in the configuration");
        return;
    }
    // Offered once per data folder, whatever comes of it.
    _promotionOffered = true;
    // Saving ahead of the offer puts the mark on disk before the interceptor or the purchase has a
    // chance to end the run.
    SaveState();
    engine::Log::Info(kOwner, "promotes " + id);
    // An interceptor takes over entirely: the store starts no purchase itself and leaves that
    // decision to it.
    if (_configuration.PromotionalInterceptor())
        _configuration.PromotionalInterceptor()(*product);
    else
        InitiatePurchase(*product);
}

// --- IStoreController ---

std::vector<Product *> LocalStore::AllProducts() {
    std::vector<Product *> all;
    for (auto &product : _products)
        all.push_back(product.get());
    return all;
}

Product *LocalStore::WithID(const std::string &id) {
    for (auto &product : _products) {
        if (product->definition.id == id)
            return product.get();
    }
    return nullptr;
}

void LocalStore::InitiatePurchase(Product &product) {
    // The queued work carries the id and not the product, which may have been rebuilt by the time
    // it runs. Refusals are queued too, so the listener is not called from inside this method.
    const std::string id = product.definition.id;
    engine::Log::Info(kOwner, "InitiatePurchase " + id);
    if (!_isInitialized || !product.availableToPurchase) {
        After(1, [this, id] { FailPurchase(id, PurchaseFailureReason::ProductUnavailable, "not available"); });
        return;
    }
    After(_settings.script.OutcomeOf(id).delayFrames, [this, id] { ResolvePurchase(id); });
}

void LocalStore::ResolvePurchase(const std::string &productId) {
    const StoreScript::ProductOutcome &outcome = _settings.script.OutcomeOf(productId);
    if (outcome.failure) {
        FailPurchase(productId, *outcome.failure, "scripted outcome");
        return;
    }
    // Looked up only now, after the delay, because the configuration may have changed since the
    // purchase was started.
    Product *product = WithID(productId);
    if (product == nullptr) {
        FailPurchase(productId, PurchaseFailureReason::ProductUnavailable, "not in the configuration");
        return;
    }
    const std::string token = NewToken();
    PendingPurchase purchase{productId, token, MakeReceipt(_settings.script.storeName, productId, token, UtcNowText())};
    _pending.push_back(purchase);
    // Nobody is charged for a purchase the store could not keep.
    if (!SaveState()) {
        // The entry just added is still the last one, as `SaveState` does not alter the list.
        _pending.pop_back();
        FailPurchase(productId, PurchaseFailureReason::Unknown, "the purchase could not be recorded");
        return;
    }
    engine::Log::Info(kOwner, "purchase of " + productId + " paid, token " + TokenTail(token));
    // The purchase is already recorded, so it loses nothing by waiting: `Redeliver` offers it
    // after the next successful initialisation.
    if (_listener == nullptr) {
        engine::Log::Info(kOwner, "no listener; the purchase stays pending");
        return;
    }
    Deliver(*product, purchase);
}

// Callers must make sure that a listener is set. They must also pass a purchase that is not an
// element of `_pending`, because `ConfirmToken` erases that element and then still reads the
// token; both callers pass a copy.
void LocalStore::Deliver(Product &product, const PendingPurchase &purchase) {
    product.receipt = purchase.receipt;
    product.transactionID = purchase.token;
    // Any answer other than Complete leaves the purchase pending until `ConfirmPendingPurchase` is
    // called, which finds the token through the `transactionID` set above.
    if (_listener->ProcessPurchase(PurchaseEventArgs{&product}) == PurchaseProcessingResult::Complete)
        ConfirmToken(purchase.token);
}

void LocalStore::FailPurchase(const std::string &productId, PurchaseFailureReason reason, const std::string &message) {
    // Both records are filled in before the callback, so they describe this failure while the
    // listener handles it, and also when there is nobody to tell.
    _lastErrorCode = StoreErrorCode(reason);
    _lastFailure = PurchaseFailureDescription{productId, reason, message};
    Product *product = WithID(productId);
    if (_listener == nullptr || product == nullptr) {
        engine::Log::Warning(kOwner, "purchase of " + productId + " failed (" + std::string(ReasonName(reason)) +
                                         ") with nobody to tell");
        return;
    }
    _listener->OnPurchaseFailed(*product, reason);
}

void LocalStore::ConfirmPendingPurchase(Product &product) {
    engine::Log::Info(kOwner,
                      "ConfirmPendingPurchase " + product.definition.id + " token " + TokenTail(product.transactionID));
    // The process ends before `ConfirmToken`, so a state file still lists the purchase and the
    // next run can redeliver it. A Complete answer from `ProcessPurchase` does not pass through
    // here.
    if (_settings.script.killOnConfirm) {
        // The harsh end a test asks for: nothing after this line runs.
        std::fflush(nullptr);
        ::kill(::getpid(), SIGKILL);
    }
    ConfirmToken(product.transactionID);
}

void LocalStore::ConfirmToken(const std::string &token) {
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (it->token == token) {
            // Erasing invalidates the iterator, so the loop has to be left in this branch.
            // Confirming the same token a second time finds nothing and only logs a warning.
            _pending.erase(it);
            // This list is kept in memory only; `SaveState` writes just the pending purchases and
            // the promotion mark.
            _confirmed.push_back(token);
            if (!SaveState())
                engine::Log::Warning(kOwner, "the confirmation is not kept; the purchase comes again next run");
            return;
        }
    }
    engine::Log::Warning(kOwner, "no pending purchase with token " + TokenTail(token));
}

// --- Extensions ---

void LocalStore::RegisterPurchaseDeferredListener(std::function<void(Product &)> listener) {
    // No purchase of this store is ever deferred; the listener is only kept.
    _deferredListener = std::move(listener);
}

// --- Driving ---

void LocalStore::After(int frames, std::function<void()> run) {
    // A delay of 0 or less becomes 1, so work never runs inside the call that queued it.
    _due.push_back({std::max(1, frames), std::move(run)});
}

void LocalStore::OnFrame() {
    // What comes due may schedule more; that runs on a later frame.
    std::vector<Due> due;
    // Emptying `_due` first lets unfinished entries and newly queued ones share the list. The
    // ready work runs after the countdown, so what it adds is not counted down in this frame.
    due.swap(_due);
    std::vector<std::function<void()>> ready;
    for (Due &entry : due) {
        // Work queued between frames with a delay of 3 counts down to 2, then 1, then 0, and runs
        // on the third call.
        if (--entry.frames <= 0)
            ready.push_back(std::move(entry.run));
        else
            _due.push_back(std::move(entry));
    }
    for (auto &run : ready)
        run();
}

// --- State file ---

std::string LocalStore::StatePath() const {
    // An empty path stands for a store without a file: `LoadState` does nothing and `SaveState`
    // reports success, so purchases still go through.
    return _settings.dataFolder.empty() ? std::string() : _settings.dataFolder + "/" + kStateFile;
}

void LocalStore::LoadState() {
    const std::string path = StatePath();
    if (path.empty())
        return;
    engine::RemoveStaleTemporaryOnDisk(path);
    const engine::DataFileKind kind = engine::InspectDataFile(path);
    if (kind == engine::DataFileKind::Missing)
        return;
    std::string text;
    const bool isRead = kind == engine::DataFileKind::Regular && engine::ReadRegularFile(path, text);
    // With exceptions turned off, malformed text yields a discarded value, which the test below
    // rejects. An object without a "pending" list is still accepted.
    json root = isRead ? json::parse(text, nullptr, false) : json();
    const bool isUsable =
        isRead && !root.is_discarded() && root.is_object() && (!root.contains("pending") || root["pending"].is_array());
    // If the file cannot be set aside, `_isStateWritable` turns false. From then on `SaveState`
    // returns false, and `ResolvePurchase` fails purchases instead of taking them unrecorded.
    if (!isUsable) {
        const std::string reason =
            kind == engine::DataFileKind::Regular ? "not a store state" : std::string(engine::UnreadableReason(kind));
        // Never overwrite what could not be read: pending purchases may be in it.
        if (!engine::SetUnreadableAside(kOwner, path, reason, "the store starts without pending purchases",
                                        "purchases cannot be recorded"))
            _isStateWritable = false;
        return;
    }
    if (root.contains("pending")) {
        for (const json &entry : root["pending"]) {
            // The types are checked first because `get<std::string>()` throws on anything but a
            // string. A malformed entry is skipped by itself and does not make the rest unusable.
            if (!entry.is_object() || !entry.contains("productId") || !entry["productId"].is_string() ||
                !entry.contains("token") || !entry["token"].is_string() || !entry.contains("receipt") ||
                !entry["receipt"].is_string()) {
                engine::Log::Error(kOwner, path + ": a pending purchase of the wrong shape is skipped");
                continue;
            }
            _pending.push_back({entry["productId"].get<std::string>(), entry["token"].get<std::string>(),
                                entry["receipt"].get<std::string>()});
        }
    }
    if (root.contains("promotionOffered") && root["promotionOffered"].is_boolean())
        _promotionOffered = root["promotionOffered"].get<bool>();
}

bool LocalStore::SaveState() {
    const std::string path = StatePath();
    if (path.empty())
        return true;
    if (!_isStateWritable)
        return false;
    // The file is rebuilt from memory on each save, so a new field has to be read in `LoadState`
    // as well, or the next save would replace its stored value.
    json pending = json::array();
    for (const PendingPurchase &purchase : _pending)
        pending.push_back(
            {{"productId", purchase.productId}, {"token", purchase.token}, {"receipt", purchase.receipt}});
    json root = {{"pending", pending}, {"promotionOffered", _promotionOffered}};
    if (!engine::WriteTextAtomicOnDisk(path, root.dump(2))) {
        engine::Log::Error(kOwner, "cannot write " + path);
        return false;
    }
    return true;
}

} // namespace sdk
