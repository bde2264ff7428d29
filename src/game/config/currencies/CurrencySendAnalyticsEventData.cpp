/*
 * Keeps one group of like currency movements while it grows. HasChangeData tells whether a
 * movement belongs to another group, SetData overwrites the record with a new one, and AddAmount
 * extends it. Reset empties the record.
 */
#include "game/config/currencies/CurrencySendAnalyticsEventData.h"

#include <utility>

namespace game {

const char *ToString(EResourceMovementType movement) {
    switch (movement) {
    case EResourceMovementType::income:
        return "income";
    case EResourceMovementType::outcome:
        return "outcome";
    case EResourceMovementType::none:
        break;
    }
    return "none";
}

bool CurrencySendAnalyticsEventData::HasChangeData(EResourceMovementType movement, const std::string &resource,
                                                   const std::string &source) const {
    // An absent Resource or Source differs from any string, even an empty one, so a reset record
    // always reports a change.
    return Movement != movement || Resource != resource || Source != source;
}

void CurrencySendAnalyticsEventData::SetData(EResourceMovementType movement, std::string resource, int32_t amount,
                                             int32_t total, std::string source) {
    Movement = movement;
    Resource = std::move(resource);
    Amount = amount;
    Total = total;
    Source = std::move(source);
}

void CurrencySendAnalyticsEventData::AddAmount(int32_t value) {
    // Adding as unsigned avoids undefined signed overflow: 2147483647 plus 1 gives -2147483648.
    // Total stays put.
    Amount = static_cast<int32_t>(static_cast<uint32_t>(Amount) + static_cast<uint32_t>(value));
}

bool CurrencySendAnalyticsEventData::HasData() const {
    return Resource.has_value() && !Resource->empty();
}

void CurrencySendAnalyticsEventData::Reset() {
    Movement = EResourceMovementType::none;
    Resource.reset();
    Amount = 0;
    Total = 0;
    Source.reset();
}

} // namespace game
