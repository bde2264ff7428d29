#pragma once
// What the rewarded UI offer and chest grant: the reward with its caption and icon.

#include "game/config/currencies/CurrencyAmount.h"

#include <string>

namespace engine {
class Sprite;
}

namespace game {

struct UiOfferDataChest {
    CurrencyAmountPtr Reward; // none when nothing can be offered
    std::string Caption;
    const engine::Sprite *IconChest = nullptr;
};

} // namespace game
