#pragma once
// The products the store sells, as the content folder's catalogue lists
// them: id, kind, store-specific ids, payouts and the price shown.

#include "sdk/store/StoreTypes.h"

#include <string>
#include <vector>

namespace sdk {

// What a product gives; the game reads only the quantity.
struct ProductCatalogPayout {
    std::string type;
    std::string subtype;
    double quantity = 0.0;
    std::string data;

    // The quantity as invariant text: shortest form, integral values without
    // a fraction ("100", "2.5").
    std::string QuantityText() const;
};

struct ProductCatalogItem {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::vector<StoreId> storeIds;
    std::vector<ProductCatalogPayout> payouts;
    std::string priceText; // the localised price as shown, "$0.99"
    double price = 0.0;    // the same as a number
};

class ProductCatalog {
public:
    std::vector<ProductCatalogItem> allProducts;

    // The entries a store configuration may use: those with an id.
    std::vector<const ProductCatalogItem *> AllValidProducts() const;
    const ProductCatalogItem *Find(const std::string &id) const;

    // The catalogue in `text`; each unusable entry or field is reported in
    // `errors` (naming `path`) and left out.
    static ProductCatalog Read(const std::string &text, const std::string &path, std::vector<std::string> &errors);
    // The file at `path`; a missing or broken file gives an empty catalogue and an error.
    static ProductCatalog ReadFile(const std::string &path, std::vector<std::string> &errors);
};

} // namespace sdk
