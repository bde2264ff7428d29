#pragma once
// Placeholder: the reward of the rewarded chest and UI offer. Its owner replaces it.

namespace game {

class IRwUiOfferProvider {
public:
    virtual ~IRwUiOfferProvider() = default;
};

} // namespace game
