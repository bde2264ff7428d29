#pragma once
// The values the store stand-in and its callers share: product kinds, the
// reasons of failed initialisations and purchases, and what a purchase
// handler answers.

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { BillingUnavailable, NoProductsAvailable, AppNotKnown, Other };

enum class PurchaseFailureReason { UserCancelled, PaymentDeclined, ProductUnavailable, Unknown, DuplicateTransaction };

// Pending keeps a purchase with the store until it is confirmed.
enum class PurchaseProcessingResult { Complete, Pending };

std::string_view ProductTypeName(ProductType type);
std::string_view ReasonName(InitializationFailureReason reason);
std::string_view ReasonName(PurchaseFailureReason reason);

// The value of that name; none for any other text.
std::optional<ProductType> ParseProductType(std::string_view name);
std::optional<InitializationFailureReason> ParseInitializationFailureReason(std::string_view name);
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name);

// One store-specific id of a product and the store it belongs to.
struct StoreId {
    std::string id;
    std::string store;

    bool operator==(const StoreId &) const = default;
};

} // namespace sdk
