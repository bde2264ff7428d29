#pragma once
// Purchase receipts: the stand-in writes its own JSON text, and the parser
// turns it into one record per purchase, typed by the store that issued it.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

constexpr const char *kGooglePlayStore = "GooglePlay";
constexpr const char *kAppleAppStore = "AppleAppStore";

struct GooglePlayReceipt {
    std::string productID;
    std::string purchaseToken;
    std::string transactionID;
    std::string purchaseDate;
};

struct AppleInAppPurchaseReceipt {
    std::string productID;
    std::string originalTransactionIdentifier;
    std::string transactionID;
    std::string purchaseDate;
    int quantity = 1;
};

// A record of any other store: it carries no token of its own.
struct OtherStoreReceipt {
    std::string productID;
    std::string transactionID;
    std::string purchaseDate;
};

using PurchaseReceipt = std::variant<GooglePlayReceipt, AppleInAppPurchaseReceipt, OtherStoreReceipt>;

struct ParsedReceipt {
    std::string store;
    std::vector<PurchaseReceipt> purchases;
};

// The receipt text of one purchase of `productId` with `token` in `store`.
std::string MakeReceipt(const std::string &store, const std::string &productId, const std::string &token,
                        const std::string &purchaseDate);

// The receipt's records; none, with the reason in `error`, for text that is
// not a receipt. A record of the wrong shape is left out and named in `error`.
std::optional<ParsedReceipt> ParseReceipt(const std::string &text, std::string &error);

// The record's fields for a log line: the token shortened to its last four characters.
std::string DescribeForLog(const PurchaseReceipt &record);
// "...abcd" for a token, "(none)" for an empty one.
std::string TokenTail(const std::string &token);

} // namespace sdk
