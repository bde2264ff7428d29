/*
 * Overlays scripted store behaviour from a JSON settings file and looks up the outcome of a
 * purchase by product. ReadFile goes through the keys the file contains and changes only their
 * fields, so whatever was set before stays where the file says nothing. A bad value is logged and
 * the remaining keys are still read. The product outcomes it stores are the ones OutcomeOf hands
 * out afterwards.
 */
#include "sdk/store/StoreScript.h"

#include "engine/files/DataFile.h"
#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

namespace sdk {
namespace {

constexpr const char *kOwner = "LocalStore";

using nlohmann::json;

// The range is tested on 64 bits before narrowing to int, and the target changes only on success:
// 0, 2000000 and 2.5 are all refused and leave it as it was.
bool ReadFrames(const json &value, int &target) {
    if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > 1000000)
        return false;
    target = value.get<int>();
    return true;
}

} // namespace

const StoreScript::ProductOutcome &StoreScript::OutcomeOf(const std::string &productId) const {
    // Static because a reference to it is returned and must outlive the call. Its defaults mean no
    // failure and a delay of one frame.
    static const ProductOutcome kSuccess;
    auto found = products.find(productId);
    return found != products.end() ? found->second : kSuccess;
}

void StoreScript::ReadFile(const std::string &path) {
    // Having no script is a normal case and passes without a log line, unlike a file that exists
    // but cannot be read.
    if (engine::InspectDataFile(path) == engine::DataFileKind::Missing)
        return;
    std::string text;
    if (!engine::ReadRegularFile(path, text)) {
        engine::Log::Error(kOwner, path + ": cannot read the store script; the store keeps its defaults");
        return;
    }
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(kOwner, path + ": expected a JSON object; the store keeps its defaults");
        return;
    }
    auto wrong = [&](const std::string &field, const char *expected) {
        engine::Log::Error(kOwner, path + " " + field + ": expected " + expected + "; the setting keeps its value");
    };
    for (const auto &[key, value] : root.items()) {
        if (key == "initFrames") {
            if (!ReadFrames(value, initFrames))
                wrong(key, "a whole number of frames, at least 1");
        } else if (key == "initFailures") {
            // Out-of-range numbers are clamped rather than refused, and before the cast so that it
            // cannot change them: -5 becomes -1, which still means every attempt fails, and
            // 5000000 becomes 1000000.
            if (value.is_number_integer())
                initFailures =
                    static_cast<int>(std::max<int64_t>(-1, std::min<int64_t>(value.get<int64_t>(), 1000000)));
            else
                wrong(key, "a whole number");
        } else if (key == "initFailureReason") {
            auto reason = value.is_string() ? ParseInitializationFailureReason(value.get<std::string>()) : std::nullopt;
            if (reason)
                initFailureReason = *reason;
            else
                wrong(key, "an initialisation failure reason");
        } else if (key == "initFailureMessage") {
            if (value.is_string())
                initFailureMessage = value.get<std::string>();
            else
                wrong(key, "a text");
        } else if (key == "promotedProduct" || key == "storeName") {
            if (value.is_string())
                (key == "storeName" ? storeName : promotedProduct) = value.get<std::string>();
            else
                wrong(key, "a text");
        } else if (key == "killOnConfirm") {
            if (value.is_boolean())
                killOnConfirm = value.get<bool>();
            else
                wrong(key, "true or false");
        } else if (key == "editor") {
            engine::Log::Warning(kOwner, path + " editor: only tests switch the editor path on; ignored");
        } else if (key == "products") {
            if (!value.is_object()) {
                wrong(key, "an object of product id to outcome");
                continue;
            }
            for (const auto &[id, entry] : value.items()) {
                // Each entry starts from the defaults and is stored only once all its fields have
                // passed. A good entry therefore replaces the product's earlier outcome whole:
                // {"delayFrames": 5} also removes a failure set before. A bad one leaves the
                // earlier outcome in place.
                ProductOutcome outcome;
                const std::string field = "products/" + id;
                if (!entry.is_object()) {
                    wrong(field, "an object");
                    continue;
                }
                if (entry.contains("failure")) {
                    auto reason = entry["failure"].is_string()
                                      ? ParsePurchaseFailureReason(entry["failure"].get<std::string>())
                                      : std::nullopt;
                    if (!reason) {
                        wrong(field + "/failure", "a purchase failure reason");
                        continue;
                    }
                    outcome.failure = reason;
                }
                if (entry.contains("delayFrames") && !ReadFrames(entry["delayFrames"], outcome.delayFrames)) {
                    wrong(field + "/delayFrames", "a whole number of frames, at least 1");
                    continue;
                }
                products[id] = outcome;
            }
        } else {
            engine::Log::Warning(kOwner, path + " " + key + ": unknown setting; ignored");
        }
    }
}

} // namespace sdk
