#pragma once
// One open group of like movements of one currency, waiting to be sent as a
// single analytics event: consecutive credits, or consecutive spends.

#include <cstdint>
#include <optional>
#include <string>

namespace game {

enum class EResourceMovementType : int32_t { none = 0, income = 1, outcome = 2 };

// "none", "income" or "outcome".
const char *ToString(EResourceMovementType movement);

class CurrencySendAnalyticsEventData {
public:
    EResourceMovementType Movement = EResourceMovementType::none;
    std::optional<std::string> Resource; // currency id; absent while the record is empty
    int32_t Amount = 0;                  // units moved in the group
    int32_t Total = 0;                   // balance before the group's first movement
    std::optional<std::string> Source;

    // True when the movement, the resource or the source differs from the record's.
    bool HasChangeData(EResourceMovementType movement, const std::string &resource, const std::string &source) const;
    void SetData(EResourceMovementType movement, std::string resource, int32_t amount, int32_t total,
                 std::string source);
    // Grows the group (32-bit wrap, like the balances).
    void AddAmount(int32_t value);
    // True when the record holds a group: Resource is set and not empty.
    bool HasData() const;
    void Reset();
};

} // namespace game
