/*
 * Fills the product list of a store configuration; both forms of AddProduct end in one search by
 * id.
 */
#include "sdk/store/StorePurchasing.h"

namespace sdk {

ConfigurationBuilder &ConfigurationBuilder::AddProduct(const std::string &id, ProductType type) {
    return AddProduct(id, type, {});
}

ConfigurationBuilder &ConfigurationBuilder::AddProduct(const std::string &id, ProductType type,
                                                       std::vector<StoreId> storeIds) {
    // A repeated id keeps its first position but takes the new type and store ids, so the short
    // form clears them.
    for (ProductDefinition &definition : _products) {
        if (definition.id == id) {
            definition.type = type;
            definition.storeIds = std::move(storeIds);
            return *this;
        }
    }
    _products.push_back({id, type, std::move(storeIds)});
    return *this;
}

} // namespace sdk
