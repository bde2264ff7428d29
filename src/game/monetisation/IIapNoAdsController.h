#pragma once
// Placeholder: the no-ads offer. Its owner replaces it.

namespace game {

class IIapNoAdsController {
public:
    virtual ~IIapNoAdsController() = default;
};

} // namespace game
