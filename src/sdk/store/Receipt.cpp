/*
 * Writes a purchase receipt as JSON text and reads such text back into typed records. Both
 * directions branch on the store name, which decides the extra fields a record carries, so a
 * change to one branch needs the matching change in the other. The log helpers turn a parsed
 * record into one line and shorten its tokens on the way.
 */
#include "sdk/store/Receipt.h"

#include <nlohmann/json.hpp>

namespace sdk {
namespace {

using nlohmann::json;

std::string Text(const json &object, const char *key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

std::string MakeReceipt(const std::string &store, const std::string &productId, const std::string &token,
                        const std::string &purchaseDate) {
    json record = {{"productId", productId}, {"transactionId", token}, {"purchaseDate", purchaseDate}};
    if (store == kGooglePlayStore)
        record["purchaseToken"] = token;
    else if (store == kAppleAppStore) {
        record["originalTransactionIdentifier"] = token;
        record["quantity"] = 1;
    }
    // json::array keeps the single record wrapped in a list, which ParseReceipt requires. dump
    // throws on text that is not valid UTF-8.
    return json{{"store", store}, {"purchases", json::array({record})}}.dump();
}

// The error text is written only when something is wrong and is not cleared otherwise, so success
// shows in the returned optional, not in an empty error.
std::optional<ParsedReceipt> ParseReceipt(const std::string &text, std::string &error) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("store") || !root["store"].is_string() ||
        !root.contains("purchases") || !root["purchases"].is_array()) {
        error = "not a receipt: expected an object with a text \"store\" and a list \"purchases\"";
        return std::nullopt;
    }
    ParsedReceipt receipt;
    receipt.store = root["store"].get<std::string>();
    for (size_t i = 0; i < root["purchases"].size(); ++i) {
        const json &item = root["purchases"][i];
        // A later bad item overwrites the message of an earlier one, and the good ones are still
        // returned.
        if (!item.is_object()) {
            error = "purchase " + std::to_string(i) + " is not an object; left out";
            continue;
        }
        const std::string productId = Text(item, "productId");
        const std::string transactionId = Text(item, "transactionId");
        const std::string date = Text(item, "purchaseDate");
        if (receipt.store == kGooglePlayStore) {
            receipt.purchases.emplace_back(
                GooglePlayReceipt{productId, Text(item, "purchaseToken"), transactionId, date});
        } else if (receipt.store == kAppleAppStore) {
            // A missing or non-integer quantity counts as 1; 2.0 is parsed as a floating-point
            // number, so it reads as 1 too.
            int quantity =
                item.contains("quantity") && item["quantity"].is_number_integer() ? item["quantity"].get<int>() : 1;
            receipt.purchases.emplace_back(AppleInAppPurchaseReceipt{
                productId, Text(item, "originalTransactionIdentifier"), transactionId, date, quantity});
        } else {
            receipt.purchases.emplace_back(OtherStoreReceipt{productId, transactionId, date});
        }
    }
    return receipt;
}

std::string TokenTail(const std::string &token) {
    if (token.empty())
        return "(none)";
    // Testing the length first keeps size() - 4 from wrapping around: "abcdefgh" gives "...efgh"
    // and "abc" gives "...abc".
    return "..." + (token.size() <= 4 ? token : token.substr(token.size() - 4));
}

std::string DescribeForLog(const PurchaseReceipt &record) {
    // std::visit needs an overload for each alternative, so a record type added to PurchaseReceipt
    // will not compile until it is described here.
    struct Describe {
        std::string operator()(const GooglePlayReceipt &r) const {
            return "GooglePlay productID = " + r.productID + "; purchaseToken = " + TokenTail(r.purchaseToken) +
                   "; transactionID = " + TokenTail(r.transactionID) + "; purchaseDate = " + r.purchaseDate;
        }
        std::string operator()(const AppleInAppPurchaseReceipt &r) const {
            return "AppleAppStore productID = " + r.productID +
                   "; originalTransactionIdentifier = " + TokenTail(r.originalTransactionIdentifier) +
                   "; transactionID = " + TokenTail(r.transactionID) + "; purchaseDate = " + r.purchaseDate +
                   "; quantity = " + std::to_string(r.quantity);
        }
        std::string operator()(const OtherStoreReceipt &r) const {
            return "productID = " + r.productID + "; transactionID = " + TokenTail(r.transactionID) +
                   "; purchaseDate = " + r.purchaseDate;
        }
    };
    return std::visit(Describe{}, record);
}

} // namespace sdk
