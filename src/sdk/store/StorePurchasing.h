#pragma once
// The store purchasing service as the game calls it: a configuration of
// products, the listener that hears about initialisation and purchases, the
// controller of an initialised store and its extensions.

#include "sdk/store/StoreTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::vector<StoreId> storeIds;
};

struct ProductMetadata {
    std::string localizedPriceString;
    double localizedPrice = 0.0;
};

// A product of an initialised store; the receipt and transaction id are
// those of its latest purchase, empty before one.
struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    std::string receipt;
    std::string transactionID;

    bool hasReceipt() const { return !receipt.empty(); }
};

struct PurchaseEventArgs {
    Product *purchasedProduct = nullptr;
};

class ConfigurationBuilder {
public:
    ConfigurationBuilder &AddProduct(const std::string &id, ProductType type);
    ConfigurationBuilder &AddProduct(const std::string &id, ProductType type, std::vector<StoreId> storeIds);
    const std::vector<ProductDefinition> &Products() const { return _products; }

    // The Apple configuration's interceptor of promoted products; without
    // one a promoted product is bought at once.
    void SetPromotionalPurchaseInterceptor(std::function<void(Product &)> interceptor) {
        _promotionalInterceptor = std::move(interceptor);
    }
    const std::function<void(Product &)> &PromotionalInterceptor() const { return _promotionalInterceptor; }

private:
    std::vector<ProductDefinition> _products;
    std::function<void(Product &)> _promotionalInterceptor;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    // Every product of the configuration, in its order.
    virtual std::vector<Product *> AllProducts() = 0;
    virtual Product *WithID(const std::string &id) = 0;
    // The outcome comes on a later frame, to the listener.
    virtual void InitiatePurchase(Product &product) = 0;
    // Ends the pending purchase of the product's latest transaction.
    virtual void ConfirmPendingPurchase(Product &product) = 0;
};

class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    virtual void RegisterPurchaseDeferredListener(std::function<void(Product &)> listener) = 0;
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

class ITransactionHistoryExtensions {
public:
    virtual ~ITransactionHistoryExtensions() = default;
    virtual std::string GetLastStoreSpecificPurchaseErrorCode() const = 0;
    virtual std::optional<PurchaseFailureDescription> GetLastPurchaseFailureDescription() const = 0;
};

// Declared for the game, which keeps it; it offers nothing the game calls.
class IGooglePlayStoreExtensions {
public:
    virtual ~IGooglePlayStoreExtensions() = default;
};

struct StoreExtensions {
    IAppleExtensions *apple = nullptr;
    ITransactionHistoryExtensions *transactionHistory = nullptr;
    IGooglePlayStoreExtensions *googlePlay = nullptr;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController &controller, const StoreExtensions &extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string &message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs &purchase) = 0;
    virtual void OnPurchaseFailed(Product &product, PurchaseFailureReason reason) = 0;
};

} // namespace sdk
