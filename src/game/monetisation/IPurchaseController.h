#pragma once
// In-app purchases: the store's start, its products, and purchases with
// their outcome. Slots in their fixed order.

#include "game/monetisation/PurchaseStatus.h"

#include "sdk/store/ProductCatalog.h"

#include "engine/reactive/Observable.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class IPurchaseController {
public:
    using CompleteAction = std::function<void(const PurchaseStatus &)>;
    using FailAction = std::function<void(const PurchaseFailureStatus &)>;

    virtual ~IPurchaseController() = default;

    // One per granted purchase.
    virtual engine::Observable<PurchaseStatus> OnPurchaseComplete() const = 0;
    // One per failed purchase.
    virtual engine::Observable<PurchaseFailureStatus> OnPurchaseFail() const = 0;
    virtual void Init(std::function<void(bool)> initCompleteAction = {}) = 0;
    virtual bool IsInitialized() const = 0;
    // The reason of the last failed initialisation; none before one.
    virtual std::optional<sdk::InitializationFailureReason> InitializationFailureReason() const = 0;
    virtual const sdk::ProductCatalogItem *GetProductCatalogItemById(const std::string &id) const = 0;
    // None when the id is empty or the store is not initialised.
    virtual sdk::Product *GetProductById(const std::string &id) const = 0;
    virtual std::vector<const sdk::ProductCatalogItem *> GetAllProducts() const = 0;
    // The first payout's quantity as an integer and the store's product.
    virtual bool GetQuantity(const sdk::ProductCatalogItem &item, int &quantity, sdk::Product *&product) const = 0;
    // The callbacks belong to this product until its next Purchase.
    virtual void Purchase(const std::string &id, CompleteAction purchaseCompleteAction = {},
                          FailAction purchaseFailAction = {}) = 0;
    // Empty for no product.
    virtual std::string GetLocalizedPriceString(const sdk::Product *product) const = 0;
};

} // namespace game
