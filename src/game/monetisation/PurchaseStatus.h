#pragma once
// The records a purchase's outcome travels in: the purchase itself, the
// success and the failure.

#include "sdk/store/Receipt.h"
#include "sdk/store/StorePurchasing.h"

#include <optional>
#include <string>

namespace game {

struct PurchaseStatusData {
    std::string ProductId;
    std::string ReceiptJson;                            // the store receipt as delivered
    std::optional<sdk::PurchaseReceipt> ProductReceipt; // the record it came from; nothing reads it
    sdk::Product *Product = nullptr;                    // none in the editor
    std::string TransactionId;
    std::optional<sdk::PurchaseEventArgs> PurchaseEventArgs; // handed to the SDK; none in the editor
};

struct PurchaseStatus {
    PurchaseStatusData Data;
};

struct PurchaseFailureStatus {
    sdk::PurchaseFailureReason PurchaseFailureReason = sdk::PurchaseFailureReason::Unknown;
};

} // namespace game
