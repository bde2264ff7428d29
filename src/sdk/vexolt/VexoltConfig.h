#pragma once
// What the game hands the SDK at start-up.

#include <string>

namespace sdk {

struct VexoltConfig {
    std::string appKey; // the application key of this platform; never logged
};

// A completed store purchase as the SDK's purchase tracking takes it.
struct VexoltPurchase {
    std::string productId;
    std::string transactionId;
    std::string receipt;
};

} // namespace sdk
