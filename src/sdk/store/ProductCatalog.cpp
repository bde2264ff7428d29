/*
 * Turns catalogue JSON into product entries, collecting messages about what it cannot use instead
 * of stopping at the first. ReadFile loads the text and passes it to Read, which takes the
 * products in file order and hands each entry to the field readers. They append to the caller's
 * error list, each message starting with the path. Entries without an id, with a repeated one or
 * of unknown type are dropped, while a bad optional field costs only that field or part of it.
 */
#include "sdk/store/ProductCatalog.h"

#include "engine/files/DataFile.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace sdk {
namespace {

using nlohmann::json;

// A missing key gives empty text silently; a value of another type gives empty text and a message.
// The presence test must come first, since operator[] on a const json object requires the key to
// exist.
std::string TextField(const json &entry, const char *key, const std::string &where, std::vector<std::string> &errors) {
    if (!entry.contains(key))
        return {};
    if (entry[key].is_string())
        return entry[key].get<std::string>();
    errors.push_back(where + "/" + key + ": expected a text");
    return {};
}

std::vector<StoreId> ReadStoreIds(const json &entry, const std::string &where, std::vector<std::string> &errors) {
    std::vector<StoreId> ids;
    if (!entry.contains("storeIds"))
        return ids;
    if (!entry["storeIds"].is_object()) {
        errors.push_back(where + "/storeIds: expected an object of store name to id");
        return ids;
    }
    // The key is the store and the value the id, so {"GooglePlay": "coins_a"} becomes {"coins_a",
    // "GooglePlay"}. A bad pair is reported and the others stay.
    for (const auto &[store, id] : entry["storeIds"].items()) {
        if (id.is_string() && !id.get<std::string>().empty())
            ids.push_back({id.get<std::string>(), store});
        else
            errors.push_back(where + "/storeIds/" + store + ": expected a non-empty text");
    }
    return ids;
}

std::vector<ProductCatalogPayout> ReadPayouts(const json &entry, const std::string &where,
                                              std::vector<std::string> &errors) {
    std::vector<ProductCatalogPayout> payouts;
    if (!entry.contains("payouts"))
        return payouts;
    if (!entry["payouts"].is_array()) {
        errors.push_back(where + "/payouts: expected a list");
        return payouts;
    }
    for (size_t i = 0; i < entry["payouts"].size(); ++i) {
        const json &item = entry["payouts"][i];
        const std::string at = where + "/payouts/" + std::to_string(i);
        // Without a numeric quantity the whole payout is dropped, while a wrong text field below
        // only leaves that field empty.
        if (!item.is_object() || !item.contains("quantity") || !item["quantity"].is_number()) {
            errors.push_back(at + ": expected an object with a number \"quantity\"");
            continue;
        }
        ProductCatalogPayout payout;
        payout.type = TextField(item, "type", at, errors);
        payout.subtype = TextField(item, "subtype", at, errors);
        payout.quantity = item["quantity"].get<double>();
        payout.data = TextField(item, "data", at, errors);
        payouts.push_back(std::move(payout));
    }
    return payouts;
}

} // namespace

std::string ProductCatalogPayout::QuantityText() const {
    // to_chars would spell these values "inf" and "nan", so they get their text here.
    if (!std::isfinite(quantity))
        return std::isnan(quantity) ? "NaN" : (quantity > 0 ? "Infinity" : "-Infinity");
    // The shortest round-trip form of a double takes at most 24 characters, as in
    // -2.2250738585072014e-308, so 32 are enough.
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), quantity);
    if (error != std::errc())
        return {};
    return std::string(buffer.data(), end);
}

// The pointers refer into allProducts and hold only until that list is changed.
std::vector<const ProductCatalogItem *> ProductCatalog::AllValidProducts() const {
    std::vector<const ProductCatalogItem *> valid;
    for (const ProductCatalogItem &item : allProducts) {
        if (!item.id.empty())
            valid.push_back(&item);
    }
    return valid;
}

const ProductCatalogItem *ProductCatalog::Find(const std::string &id) const {
    for (const ProductCatalogItem &item : allProducts) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

ProductCatalog ProductCatalog::Read(const std::string &text, const std::string &path,
                                    std::vector<std::string> &errors) {
    ProductCatalog catalog;
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // turns into one message and an empty catalogue.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("products") || !root["products"].is_array()) {
        errors.push_back(path + ": expected an object with a list \"products\"");
        return catalog;
    }
    const json &products = root["products"];
    for (size_t i = 0; i < products.size(); ++i) {
        const json &entry = products[i];
        const std::string where = path + " /products/" + std::to_string(i);
        if (!entry.is_object()) {
            errors.push_back(where + ": expected an object");
            continue;
        }
        ProductCatalogItem item;
        item.id = TextField(entry, "id", where, errors);
        if (item.id.empty()) {
            errors.push_back(where + "/id: expected a non-empty text; the entry is left out");
            continue;
        }
        // Only accepted entries are compared: if a first "gem" was dropped for its type, a second
        // "gem" is kept.
        if (catalog.Find(item.id) != nullptr) {
            errors.push_back(where + "/id: \"" + item.id + "\" is listed twice; the later entry is left out");
            continue;
        }
        // No type means a consumable. A type that is not text reads as empty, matches no name and
        // drops the entry.
        const std::string typeName = entry.contains("type") ? TextField(entry, "type", where, errors) : "Consumable";
        std::optional<ProductType> type = ParseProductType(typeName);
        if (!type) {
            errors.push_back(where + "/type: unknown product type \"" + typeName + "\"; the entry is left out");
            continue;
        }
        item.type = *type;
        item.storeIds = ReadStoreIds(entry, where, errors);
        item.payouts = ReadPayouts(entry, where, errors);
        item.priceText = TextField(entry, "priceText", where, errors);
        // A negative or non-numeric price is reported, and the entry stays with price 0.
        if (entry.contains("price")) {
            if (entry["price"].is_number() && entry["price"].get<double>() >= 0)
                item.price = entry["price"].get<double>();
            else
                errors.push_back(where + "/price: expected a number not below 0");
        }
        catalog.allProducts.push_back(std::move(item));
    }
    return catalog;
}

ProductCatalog ProductCatalog::ReadFile(const std::string &path, std::vector<std::string> &errors) {
    std::string text;
    if (!engine::ReadRegularFile(path, text)) {
        errors.push_back(path + ": cannot read the product catalogue");
        return {};
    }
    return Read(text, path, errors);
}

} // namespace sdk
