#pragma once
// How the store stand-in behaves: tests set it in code, a run of the
// program reads it from a settings file in its data folder.

#include "sdk/store/StoreTypes.h"

#include <map>
#include <optional>
#include <string>

namespace sdk {

struct StoreScript {
    static constexpr const char *kFileName = "store_script.json";

    struct ProductOutcome {
        std::optional<PurchaseFailureReason> failure; // none: the purchase succeeds
        int delayFrames = 1;                          // frames until the outcome (at least 1)
    };

    int initFrames = 1; // frames from the initialisation call to its outcome (at least 1)
    // How many initialisation attempts fail before one succeeds; negative: all of them.
    int initFailures = 0;
    InitializationFailureReason initFailureReason = InitializationFailureReason::BillingUnavailable;
    std::string initFailureMessage;                 // empty: the failure carries no message
    std::map<std::string, ProductOutcome> products; // products not listed succeed after one frame
    std::string promotedProduct;                    // offered once per data folder after an initialisation
    bool killOnConfirm = false;                     // SIGKILL of the own process on a confirmation call
    std::string storeName = "GooglePlay";           // the store whose receipts purchases carry
    // Purchases complete without the store, as in the engine's editor. Only
    // code sets it: the settings file refuses it.
    bool editor = false;

    const ProductOutcome &OutcomeOf(const std::string &productId) const;

    // Overlays the fields of the JSON file at `path`; a missing file changes
    // nothing, a broken one or a wrong field is logged and skipped.
    void ReadFile(const std::string &path);
};

} // namespace sdk
