#pragma once
// The store without a network. Initialisation and purchases resolve on a
// later frame as its script says; a successful purchase is kept as pending
// in a state file of the data folder before the listener hears of it, and
// stays there until it is confirmed, so every successful initialisation,
// in a new process too, delivers the pending ones again in order.

#include "sdk/store/ProductCatalog.h"
#include "sdk/store/StorePurchasing.h"
#include "sdk/store/StoreScript.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

struct LocalStoreSettings {
    std::string catalogPath; // the product catalogue
    std::string dataFolder;  // the state file; empty keeps nothing across processes
    StoreScript script;
};

// One purchase paid and not yet confirmed.
struct PendingPurchase {
    std::string productId;
    std::string token;
    std::string receipt;

    bool operator==(const PendingPurchase &) const = default;
};

class LocalStore final : public IStoreController,
                         public IAppleExtensions,
                         public ITransactionHistoryExtensions,
                         public IGooglePlayStoreExtensions {
public:
    static constexpr const char *kStateFile = "store_state.json";

    explicit LocalStore(LocalStoreSettings settings);

    // --- The service ---
    ProductCatalog LoadDefaultCatalog() const;
    // The outcome reaches the listener after the script's initFrames.
    void Initialize(IStoreListener &listener, const ConfigurationBuilder &configuration);
    // Answers the success on the next frame; no network is involved.
    void InitializeOnlineServices(const std::string &environmentName, std::function<void()> onSuccess,
                                  std::function<void(const std::string &)> onFailure);
    // The listener goes away: nothing more is delivered to it, and what it
    // has not confirmed stays pending.
    void Detach(IStoreListener &listener);
    bool IsEditor() const { return _settings.script.editor; }

    // --- IStoreController ---
    std::vector<Product *> AllProducts() override;
    Product *WithID(const std::string &id) override;
    void InitiatePurchase(Product &product) override;
    void ConfirmPendingPurchase(Product &product) override;

    // --- Extensions ---
    void RegisterPurchaseDeferredListener(std::function<void(Product &)> listener) override;
    std::string GetLastStoreSpecificPurchaseErrorCode() const override { return _lastErrorCode; }
    std::optional<PurchaseFailureDescription> GetLastPurchaseFailureDescription() const override {
        return _lastFailure;
    }

    // --- Driving and inspecting (the app shell and tests) ---
    // Once per frame: runs what has come due.
    void OnFrame();
    const std::vector<PendingPurchase> &Pending() const { return _pending; }
    const std::vector<std::string> &ConfirmedTokens() const { return _confirmed; }
    bool IsInitialized() const { return _isInitialized; }
    int InitializeCalls() const { return _initializeCalls; }
    const LocalStoreSettings &Settings() const { return _settings; }
    StoreScript &Script() { return _settings.script; }

private:
    struct Due {
        int frames;
        std::function<void()> run;
    };

    void After(int frames, std::function<void()> run);
    void ResolveInitialisation();
    void BuildProducts(const ProductCatalog &catalog);
    void Redeliver();
    void OfferPromotion();
    void ResolvePurchase(const std::string &productId);
    void FailPurchase(const std::string &productId, PurchaseFailureReason reason, const std::string &message);
    // Hands the purchase to the listener; Complete confirms it at once.
    void Deliver(Product &product, const PendingPurchase &purchase);
    void ConfirmToken(const std::string &token);
    std::string StatePath() const;
    void LoadState();
    bool SaveState();

    LocalStoreSettings _settings;
    IStoreListener *_listener = nullptr;
    ConfigurationBuilder _configuration;
    std::vector<std::unique_ptr<Product>> _products;
    std::vector<Due> _due;
    std::vector<PendingPurchase> _pending;
    std::vector<std::string> _confirmed;
    std::function<void(Product &)> _deferredListener;
    std::string _lastErrorCode;
    std::optional<PurchaseFailureDescription> _lastFailure;
    bool _isInitialized = false;
    int _initializeCalls = 0;
    int _failedInitialisations = 0;
    bool _promotionOffered = false;
    bool _isStateWritable = true; // false when an unreadable state file could not be moved aside
};

} // namespace sdk
