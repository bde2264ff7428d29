#pragma once
// What the game hands the SDK at start-up.

#include <string>
#include <utility>

namespace sdk {

struct VexoltConfig {
    VexoltConfig(std::string key = {}, std::string version = {})
        : appKey(std::move(key)), buildVersion(std::move(version)) {}

    std::string appKey;       // the application key of this platform; never logged
    std::string buildVersion; // the SDK build this game ships with, as its settings file says
};

// A completed store purchase as the SDK's purchase tracking takes it.
struct VexoltPurchase {
    std::string productId;
    std::string transactionId;
    std::string receipt;
};

} // namespace sdk
