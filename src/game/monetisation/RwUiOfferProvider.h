#pragma once
// Placeholder: the reward of the rewarded chest and UI offer. Its owner replaces it.

#include "game/monetisation/IRwUiOfferProvider.h"

namespace game {

class RwUiOfferProvider final : public IRwUiOfferProvider {};

} // namespace game
