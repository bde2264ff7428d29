/*
 * Translates the store's enums to text and back. One table per enum serves both directions, so a
 * name that is printed also parses to the same value, and a new enumerator needs a row in its
 * table to do either.
 */
#include "sdk/store/StoreTypes.h"

#include <array>
#include <utility>

namespace sdk {
namespace {

// N must equal the number of rows, since spare elements would be zero-initialised pairs with an
// empty name.
template <class E, size_t N> using Names = std::array<std::pair<E, std::string_view>, N>;

constexpr Names<ProductType, 3> kProductTypes{{{ProductType::Consumable, "Consumable"},
                                               {ProductType::NonConsumable, "NonConsumable"},
                                               {ProductType::Subscription, "Subscription"}}};

constexpr Names<InitializationFailureReason, 4> kInitReasons{
    {{InitializationFailureReason::BillingUnavailable, "BillingUnavailable"},
     {InitializationFailureReason::NoProductsAvailable, "NoProductsAvailable"},
     {InitializationFailureReason::AppNotKnown, "AppNotKnown"},
     {InitializationFailureReason::Other, "Other"}}};

// "Unknown" is an ordinary name here and parses to its enumerator, while unrecognised text gives
// no value.
constexpr Names<PurchaseFailureReason, 5> kPurchaseReasons{
    {{PurchaseFailureReason::UserCancelled, "UserCancelled"},
     {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
     {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
     {PurchaseFailureReason::Unknown, "Unknown"},
     {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"}}};

// A value without a row gives "?", which does not parse back. The views point at string literals,
// so they stay valid for the whole run.
template <class E, size_t N> std::string_view NameOf(const Names<E, N> &names, E value) {
    for (const auto &[entry, name] : names) {
        if (entry == value)
            return name;
    }
    return "?";
}

// The match is exact, including case: "Subscription" is found, "subscription" is not.
template <class E, size_t N> std::optional<E> Parse(const Names<E, N> &names, std::string_view text) {
    for (const auto &[entry, name] : names) {
        if (name == text)
            return entry;
    }
    return std::nullopt;
}

} // namespace

std::string_view ProductTypeName(ProductType type) {
    return NameOf(kProductTypes, type);
}
std::string_view ReasonName(InitializationFailureReason reason) {
    return NameOf(kInitReasons, reason);
}
std::string_view ReasonName(PurchaseFailureReason reason) {
    return NameOf(kPurchaseReasons, reason);
}

std::optional<ProductType> ParseProductType(std::string_view name) {
    return Parse(kProductTypes, name);
}
std::optional<InitializationFailureReason> ParseInitializationFailureReason(std::string_view name) {
    return Parse(kInitReasons, name);
}
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name) {
    return Parse(kPurchaseReasons, name);
}

} // namespace sdk
