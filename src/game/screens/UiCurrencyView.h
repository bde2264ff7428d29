#pragma once
// Placeholder: the counter of one currency in a payment zone, with the
// counts the currency flights keep on it. The screens subsystem replaces it.

#include <cstdint>

namespace game {

class UiCurrencyView {
public:
    virtual ~UiCurrencyView() = default;

    int32_t CompletedLootAnimationCount = 0; // pieces landed
    int32_t ActivatedLootAnimationCount = 0; // pieces started
    int32_t AccumulatedItemCount = 0;        // units sent so far
    int32_t ItemCount = 0;                   // units per piece
};

} // namespace game
