#pragma once
// The reward of the rewarded UI offer and chests.

#include "game/monetisation/UiOfferDataChest.h"

#include <cstdint>
#include <string>

namespace game {

class IRwUiOfferProvider {
public:
    virtual ~IRwUiOfferProvider() = default;

    // Smart mode follows the current mission; simple mode walks the table.
    virtual UiOfferDataChest GetUiOfferDataChest() = 0;
    // `value` scaled by the currency's level multiplier, then rounded.
    virtual int32_t GetSmartRewardAmountByPlayerLevel(float value, const std::string &currencyId) = 0;
};

} // namespace game
