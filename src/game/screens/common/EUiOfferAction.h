#pragma once
// The action of a rewarded offer; its name is the "action_type" of the
// click-through analytics event.

#include <cstdint>

namespace game {

enum class EUiOfferAction : int32_t { show = 0, click = 1, claim = 2, income = 3 };

inline const char *ToString(EUiOfferAction action) {
    switch (action) {
    case EUiOfferAction::show:
        return "show";
    case EUiOfferAction::click:
        return "click";
    case EUiOfferAction::claim:
        return "claim";
    case EUiOfferAction::income:
        return "income";
    }
    return "";
}

} // namespace game
